#pragma once

#include "app/Common.h"
#include "engine/core/RefPtr.h"

#include <cstdint>

namespace engine {
class Button;
class Label;
class ProgressBar;
class Sprite;
} // namespace engine
class UserData;

/// The status panel along the top of the screen: the level strip (player picture, level, experience
/// bar and name) and the coins and Bingo Chips buttons, which open the shop on their tab above the
/// panel's parent. One panel serves the whole game: screens move `shared()` into themselves when
/// they appear. It shows the profile (`UserData`): at once on `refreshNumber`, and by the next frame
/// after any other change of the profile's panel values (a reply, `UserData::refreshNumber`).
/// Main thread only.
class StatusPanel : public Common {
public:
    /// The shop tabs the money buttons open.
    static constexpr int kCoinsTab = 2;
    static constexpr int kChipsTab = 3;

    /// The game's panel, built on first use and kept until resetShared (null if it cannot be built).
    static StatusPanel* shared();
    /// Drops the game's panel (tests, the end of the program); the next shared() builds a new one.
    static void resetShared();

    /// Shows the profile's current `playerData` now, after a screen changed it locally.
    void refreshNumber();

    /// Shows the Facebook picture (from the cache, else downloaded) or the default picture; once the
    /// downloaded picture shows, a second call does nothing.
    void refreshPicture();

    /// Shows or hides the level strip and each of its children.
    void setLevelBarVisible(bool visible);

    /// Brings the panel down over a screen while the shop is open there: moved into `screen` at
    /// z-order 100 with its level strip hidden and its numbers refreshed, it slides from (-70, 100) to
    /// (-70, 90) in 0.3 s and on to (-70, 0) in 0.1 s.
    void comeDownOver(engine::Node& screen);
    /// Slides the panel back up to (-70, 100) in 0.3 s, after the shop closed.
    void goBackUp();

    /// Whether the picture shows the downloaded one (tag 1) rather than the default (tag 0).
    bool showsPlayerPicture() const;

    void onEnter() override;

    // The panel's parts, in the order the panel knows them.
    engine::RefPtr<engine::Sprite> levelBar;
    engine::RefPtr<engine::Label> levelLabel;
    engine::RefPtr<engine::Label> expLabel;
    engine::RefPtr<engine::Label> coinsLabel;
    engine::RefPtr<engine::Label> chipsLabel;
    engine::RefPtr<engine::Sprite> pictureImage; // tag 0: the default picture, 1: the downloaded one
    engine::RefPtr<engine::Sprite> levelIcon;
    engine::RefPtr<engine::ProgressBar> expBar;
    engine::RefPtr<engine::Label> nameLabel;
    /// Below the coins: "Purchase on its way..." while a charged store purchase waits for the
    /// server's grant, then "Purchase added!" for a few seconds.
    engine::RefPtr<engine::Label> purchaseNote;

private:
    StatusPanel() = default;
    bool build();
    void buildLevelBar(float top);
    engine::RefPtr<engine::Button> buildMoneyButton(
        const std::string& picture, float labelX, int tab, engine::RefPtr<engine::Label>& label);
    void showProfile();
    void showPurchaseNote(const UserData& profile);
    void showDefaultPicture();
    static bool showPictureFile(engine::Sprite& sprite, const std::string& file);

    std::uint64_t shownRevision_ = 0;
    int shownGrants_ = 0;
    bool arrivalOnShow_ = false;
};
