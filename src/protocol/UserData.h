#pragma once

#include "app/PendingRequests.h"
#include "protocol/GameConfig.h"
#include "protocol/PlayerData.h"
#include "protocol/ResponsePacket.h"
#include "protocol/RewardData.h"
#include "protocol/RewardDataType.h"
#include "protocol/UserDataPanelText.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Services;
}

/// The player profile: the last account record and round configuration the server sent, the
/// collection pieces, the reward tallies of the round in progress, the picture cache, and (once the
/// widgets exist) the status panel at the top of the screen. Created on first use and kept for the
/// life of the program; every reply handler with a valid player record hands the reply to
/// refreshWithResponsePacket. Main thread only.
///
/// Widget hooks: the status panel (`statusPan`, `levelBar`, the labels, `pictureImage`, `expBar`, the
/// coins and chips buttons that open the shop) is built by the widget work that follows. Until then
/// the operations that draw (refreshNumber, refreshPicture, the picture shown by loadImage,
/// setLevelBarVisible) keep the values the panel is to show in panelText() and draw nothing.
class UserData {
public:
    /// Completed collections each add this many Bingo Chips to the daily bonus, for the first eleven
    /// themes (the in-game text says "+2 extra Daily Bingo Chip Bonus").
    static constexpr int kCollectionBonus = 2;
    static constexpr int kCollectionBonusThemes = 11;
    /// Pieces of a complete collection.
    static constexpr int kCollectionPieces = 16;

    /// The profile, created on the first call with the services set below.
    static UserData* getInstance();

    /// Drops the profile so the next getInstance makes a fresh one (tests); its downloads are detached.
    static void resetInstance();

    /// The platform services the profile uses (clock, writable directory, HTTP client), until the
    /// Director hands them out; applies to the profile created next. Without it the profile makes
    /// default ones of its own.
    static void setServices(engine::Services* services);

    ~UserData();
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    /// Takes over a reply: a player record with a `userId` of 1 or more replaces `playerData` (its
    /// bonus countdown counts from now) and the panel's values; a non-empty collection list replaces
    /// `collectionList`; a configuration with a player count of 1 or more replaces `config`.
    void refreshWithResponsePacket(const ResponsePacket& packet);

    /// Counts the daily-bonus time down to now.
    void updateClock();

    /// Shows the current `playerData` again after a screen changed it locally (level font unchanged).
    /// Widget hook: updates panelText(); the labels and the bar take it once they exist.
    void refreshNumber();

    /// Shows the Facebook picture (from the cache, else downloaded) or the default picture.
    /// Widget hook: decides and downloads; showing the picture is left to the panel's picture sprite.
    void refreshPicture();

    /// Downloads a picture into the cache unless its file is there already. `onStored` (the seam for
    /// "show it on this sprite") gets the cache file's path once a download has written it.
    void loadImage(const std::string& url, std::function<void(const std::string& file)> onStored = {});

    /// Shows or hides the level strip. Widget hook: nothing to show until the panel exists.
    void setLevelBarVisible(bool visible);

    /// What the profile does when its node leaves the stage: every picture download loses its reply
    /// callback and is let go.
    void stopDownloads();

    /// Number of pieces owned in a theme's collection (0 for a theme without an entry).
    int getCollectionCount(int theme) const;

    /// A copy of a theme's pieces; empty for a theme without an entry.
    std::vector<bool> getThemeCollection(int theme) const;

    /// The extra daily Bingo Chip bonus earned by complete collections.
    int getCollectionCompleteCount() const;

    /// Total number of power items owned.
    int getPowerCount() const;

    /// Sets every reward tally to 0.
    void initRewardData() { rewardData.initRewardData(); }
    /// A reward tally's value.
    int getRewardData(RewardDataType type) const { return rewardData.getRewardData(type); }
    /// Adds a signed delta to a reward tally.
    void setRewardChange(RewardDataType type, int delta) { rewardData.setRewardChange(type, delta); }

    /// The values the status panel shows now.
    const UserDataPanelText& panelText() const { return panel_; }

    /// Whether the player's picture shows the downloaded one (the picture sprite's tag 1) rather than
    /// the default.
    bool showsPlayerPicture() const { return showsPlayerPicture_; }

    /// Picture downloads on the way.
    std::size_t downloadsInFlight() const { return imageRequests_.size(); }

    PlayerData playerData; // the last valid record
    GameConfig config; // the last configuration with a player count of 1 or more
    std::vector<std::vector<bool>> collectionList; // per theme, the pieces owned
    RewardData rewardData; // the round's reward tallies
    std::time_t clockMark = 0; // when the bonus countdown was last brought up to date (system seconds)

private:
    explicit UserData(engine::Services& services);

    void countDownBonus();
    void storePicture(const std::string& file, const std::string& body,
        const std::function<void(const std::string& file)>& onStored);

    engine::Services& services_;
    PendingRequests imageRequests_;
    UserDataPanelText panel_;
    bool showsPlayerPicture_ = false;
};
