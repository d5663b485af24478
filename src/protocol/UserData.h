#pragma once

#include "app/Common.h"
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
class Button;
class Label;
class Node;
class ProgressBar;
class Services;
class Sprite;
} // namespace engine

/// The player profile: the last account record and round configuration the server sent, the
/// collection pieces, the reward tallies of the round in progress, the picture cache, and the status
/// panel at the top of the screen (level strip with picture, level, experience bar and name; the coins
/// and Bingo Chips buttons). Created on first use and kept for the life of the program; every reply
/// handler with a valid player record hands the reply to refreshWithResponsePacket. Screens move
/// `getStatusPan()` into themselves when they appear. Services (clock, writable directory, HTTP client)
/// come from the Director. Main thread only.
class UserData {
public:
    /// Completed collections each add this many Bingo Chips to the daily bonus, for the first eleven
    /// themes (the in-game text says "+2 extra Daily Bingo Chip Bonus").
    static constexpr int kCollectionBonus = 2;
    static constexpr int kCollectionBonusThemes = 11;
    /// Pieces of a complete collection.
    static constexpr int kCollectionPieces = 16;

    /// The profile, created on the first call (with its status panel) and kept until reset.
    static UserData* getInstance();

    /// Drops the profile so the next getInstance makes a fresh one (tests, a Director started anew);
    /// its downloads are detached.
    static void resetInstance();

    /// Opens the shop on a tab (`ShopTab` 2 coins, 3 Bingo Chips) above `parent` at z-order 1000 with
    /// no close callback; installed by the shop once it exists. Until then the buttons only log.
    using ShopOpener = std::function<void(engine::Node& parent, int tab)>;
    static void setShopOpener(ShopOpener opener);

    /// The shop tabs the panel's buttons open.
    static constexpr int kCoinsTab = 2;
    static constexpr int kChipsTab = 3;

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
    void refreshNumber();

    /// Shows the Facebook picture (from the cache, else downloaded) or the default picture; once the
    /// downloaded picture shows, a second call does nothing.
    void refreshPicture();

    /// Downloads a picture into the cache unless its file is there already. `onStored` gets the cache
    /// file's path once a download has written it.
    void loadImage(const std::string& url, std::function<void(const std::string& file)> onStored = {});

    /// Downloads a picture into the cache and, once written, shows it on `sprite` (its top-left 50 x 50
    /// pixels at scale 1.16, tag 1). The download keeps the sprite until its reply.
    void loadImage(const std::string& url, engine::Sprite* sprite);

    /// Shows or hides the level strip and each of its children.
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

    /// Whether the player's picture shows the downloaded one (tag 1) rather than the default (tag 0).
    bool showsPlayerPicture() const;

    /// Picture downloads on the way.
    std::size_t downloadsInFlight() const { return imageRequests_.size(); }

    /// The layer carrying the status panel.
    Common* getStatusPan() const { return statusPan.get(); }
    /// Replaces the layer carrying the status panel.
    void setStatusPan(Common* layer) { statusPan = engine::RefPtr<Common>(layer); }

    // Fields, in the order the panel knows them.
    engine::RefPtr<Common> statusPan;
    engine::RefPtr<engine::Sprite> levelBar;
    PlayerData playerData; // the last valid record
    GameConfig config; // the last configuration with a player count of 1 or more
    engine::RefPtr<engine::Label> levelLabel;
    engine::RefPtr<engine::Label> expLabel;
    engine::RefPtr<engine::Label> coinsLabel;
    engine::RefPtr<engine::Label> chipsLabel;
    std::time_t clockMark = 0; // when the bonus countdown was last brought up to date (system seconds)
    engine::RefPtr<engine::Sprite> pictureImage; // tag 0: the default picture, 1: the downloaded one
    engine::RefPtr<engine::Sprite> levelIcon;
    engine::RefPtr<engine::ProgressBar> expBar;
    engine::RefPtr<engine::Label> nameLabel;
    RewardData rewardData; // the round's reward tallies
    std::vector<std::vector<bool>> collectionList; // per theme, the pieces owned

private:
    UserData();

    static engine::Services& services();
    void buildStatusPanel();
    void buildLevelBar(float top);
    engine::RefPtr<engine::Button> buildMoneyButton(
        const std::string& picture, float x, float labelX, int tab, engine::RefPtr<engine::Label>& label);
    void showPanelText();
    void showDefaultPicture();
    static bool showPictureFile(engine::Sprite& sprite, const std::string& file);
    void countDownBonus();
    void storePicture(const std::string& file, const std::string& body,
        const std::function<void(const std::string& file)>& onStored);

    PendingRequests imageRequests_;
    UserDataPanelText panel_;
};
