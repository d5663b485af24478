#pragma once

#include "engine/net/PendingRequests.h"
#include "profile/UserDataPanelText.h"
#include "protocol/GameConfig.h"
#include "protocol/PlayerData.h"
#include "protocol/ResponsePacket.h"
#include "protocol/RewardData.h"
#include "protocol/RewardDataType.h"

#include <cstdint>
#include <optional>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Services;
} // namespace engine

/// The player profile: the last account record and round configuration the server sent, the
/// collection pieces, the reward tallies of the round in progress, the picture cache, and the values
/// the status panel (`StatusPanel`) shows. Created on first use and kept for the life of the program;
/// every reply handler with a valid player record hands the reply to refreshWithResponsePacket.
/// Services (clock, writable directory, HTTP client) come from the Director. Main thread only.
class UserData {
public:
    /// Completed collections each add this many Bingo Chips to the daily bonus, for the first eleven
    /// themes (the in-game text says "+2 extra Daily Bingo Chip Bonus").
    static constexpr int kCollectionBonus = 2;
    static constexpr int kCollectionBonusThemes = 11;
    /// Pieces of a complete collection.
    static constexpr int kCollectionPieces = 16;

    /// The profile, created on the first call and kept until reset.
    static UserData* getInstance();

    /// Drops the profile so the next getInstance makes a fresh one (tests, a Director started anew);
    /// its downloads are detached.
    static void resetInstance();

    ~UserData();
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    /// Takes over a reply: a player record with a `userId` of 1 or more replaces `playerData` (its
    /// bonus countdown counts from now) and the panel's values; a non-empty collection list replaces
    /// `collectionList`; a configuration with a player count of 1 or more replaces `config`.
    void refreshWithResponsePacket(const ResponsePacket& packet);

    /// Counts the daily-bonus time down to now.
    void updateClock();

    /// Takes the current `playerData` into the panel values after a screen changed it locally (level
    /// font unchanged); the status panel shows them by the next frame (`StatusPanel::refreshNumber`
    /// at once).
    void refreshNumber();

    /// Downloads a picture into the cache unless its file is there already. `onStored` gets the cache
    /// file's path once a download has written it.
    void loadImage(const std::string& url, std::function<void(const std::string& file)> onStored = {});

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

    /// The values the status panel shows.
    const UserDataPanelText& panelText() const { return panel_; }
    /// Grows each time the panel values are taken anew (a reply with a player record, refreshNumber).
    std::uint64_t panelRevision() const { return panelRevision_; }

    /// Store purchases charged and kept on the device that the server has not granted yet; the status
    /// panel says that they are on their way.
    int pendingPurchases() const { return pendingPurchases_; }
    /// How many kept purchases the server has granted since the game started; the status panel says
    /// so once for each new one.
    int grantedPurchases() const { return grantedPurchases_; }
    /// Sets the number of purchases kept, as the kept reports count them.
    void setPendingPurchases(int count);
    /// Counts a kept purchase that the server has now granted.
    void notePurchaseGranted();

    /// Picture downloads on the way.
    std::size_t downloadsInFlight() const { return imageRequests_.size(); }

    PlayerData playerData; // the last valid record
    GameConfig config; // the last configuration with a player count of 1 or more
    std::optional<std::uint64_t> roundSeed; // the seed of the last round bought, if its server dealt it
    std::time_t clockMark = 0; // when the bonus countdown was last brought up to date (system seconds)
    RewardData rewardData; // the round's reward tallies
    std::vector<std::vector<bool>> collectionList; // per theme, the pieces owned

private:
    UserData();

    static engine::Services& services();
    void countDownBonus();
    void storePicture(const std::string& file, const std::string& body,
        const std::function<void(const std::string& file)>& onStored);

    engine::PendingRequests imageRequests_;
    UserDataPanelText panel_;
    std::uint64_t panelRevision_ = 0;
    int pendingPurchases_ = 0;
    int grantedPurchases_ = 0;
};
