#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Size.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <vector>

/// The round's player panel: bingos still to be won, players in the round, and one row per bingo
/// won so far, oldest first, the player's own rows marked "ME!". Its row number is the bingo's place.
class PlayerStatusLayer : public engine::ColorLayer {
public:
    /// The panel at this size (positioned at its centre); null when the layer cannot be set up.
    static engine::RefPtr<PlayerStatusLayer> create(const engine::Size& size);

    /// Shows the bingos left; `half` says they have just fallen to half of those available, which
    /// starts a red blink.
    void setBingosLeftCount(int left, bool half);

    /// Shows the number of players.
    void setPlayerCount(int count);

    /// Builds the rows of a round with `count` bingos ahead, so that adding them builds nothing.
    void prepareRows(int count);

    /// Adds a winner row (kind 10000: the player's own) and returns the rows now in the list.
    int addPlayer(int rowKind);

    engine::Label* getBingosLeftLabel() const { return bingosLeft_.get(); }
    engine::Label* getPlayerCountLabel() const { return playerCount_.get(); }
    engine::ListView* getWinnersList() const { return winners_.get(); }

protected:
    PlayerStatusLayer() = default;

private:
    // One winner row; the player's own shows the other background, a smaller figure and "ME!".
    struct Row {
        engine::RefPtr<engine::Layout> layout;
        engine::RefPtr<engine::Sprite> background;
        engine::RefPtr<engine::Sprite> mineBackground;
        engine::RefPtr<engine::Sprite> man;
        engine::RefPtr<engine::Label> me;
    };

    static Row makeRow(int place);
    static void dress(Row& row, bool mine);
    bool initPanel(const engine::Size& size);
    void addUpperFrame(float w, float h);
    void addLowerFrame(float w, float h);

    engine::RefPtr<engine::Label> bingosLeft_;
    engine::RefPtr<engine::Label> playerCount_;
    engine::RefPtr<engine::ListView> winners_;
    engine::RefPtr<engine::Label> noWinners_; // in the empty list until its first row
    engine::RefPtr<engine::Action> pulse_; // the bingos left grow and shrink back at each bingo
    engine::RefPtr<engine::Action> blink_; // and blink red once half of them are won
    std::vector<Row> spareRows_; // by place, 1 first
};
