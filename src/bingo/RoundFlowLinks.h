#pragma once

/// Connects the round to the screens around it: the banner's hand-over shows the summary (with a
/// bingo) and then the rewards, whose end sends the round report; the lobby button sends the exit
/// report; the shop and the restart go through the screen hand-overs. Card selection's round start
/// uses `GameScene::scene` unless a test installs another factory.
class RoundFlowLinks {
public:
    /// Installs the links into `GameScene` (once at launch; again after a test replaced them).
    static void install();

    RoundFlowLinks() = delete;
};
