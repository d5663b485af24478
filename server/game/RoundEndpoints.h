#pragma once

#include "server/game/GameService.h"

#include <string>
#include <vector>

/// Buying a round, reporting it and the collection piece a round may award.
class RoundEndpoints {
public:
    /// "/user_new/getGameInfo": user id, cards (1-4), hotel (index + 1), client version.
    static std::string open(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/finishGame": the thirteen fields of a round, exit or tutorial report.
    static std::string finish(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/setCollectionInfo": user id, hotel index, piece.
    static std::string awardPiece(GameService& s, const std::vector<std::string>& f);
};
