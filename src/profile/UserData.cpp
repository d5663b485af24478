#include "profile/UserData.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileSystem.h"
#include "profile/UserDataPictureCache.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<UserData>& instance()
{
    static std::unique_ptr<UserData> profile;
    return profile;
}

// Player and friend pictures are small photos; a larger reply is cut off rather than held whole.
constexpr std::size_t kPictureReplyLimit = 4 * 1024 * 1024;
} // namespace

UserData* UserData::getInstance()
{
    std::unique_ptr<UserData>& profile = instance();
    if (!profile) {
        profile.reset(new UserData());
    }
    return profile.get();
}

void UserData::resetInstance()
{
    instance().reset();
}

engine::Services& UserData::services()
{
    return engine::Director::getInstance().services();
}

UserData::UserData()
    : clockMark(services().clock().nowSeconds())
{
    initRewardData();
    panel_ = UserDataPanelText::of(playerData);
}

UserData::~UserData()
{
    stopDownloads();
}

void UserData::refreshWithResponsePacket(const ResponsePacket& packet)
{
    if (packet.playerData.userId >= 1) {
        playerData = packet.playerData;
        // The server's countdown is as of this reply: it counts from now, rather than losing the time
        // since the last update (a whole round, after a round report).
        clockMark = services().clock().nowSeconds();
        countDownBonus();
        panel_ = UserDataPanelText::of(playerData);
        ++panelRevision_;
    }
    if (!packet.collectionList.empty()) {
        collectionList = packet.collectionList;
    }
    if (packet.config.playerCount >= 1) {
        config = packet.config;
        // A purchase (a round number) deals the next round; the report's reply that follows carries
        // no round and keeps the seed, which the round's chests still draw from.
        if (packet.config.round >= 1) {
            roundSeed = packet.config.seed;
        }
    }
}

void UserData::updateClock()
{
    countDownBonus();
}

void UserData::countDownBonus()
{
    const std::time_t now = services().clock().nowSeconds();
    // A clock set back must not make the countdown grow.
    const double elapsed = std::max<double>(static_cast<double>(now - clockMark), 0.0);
    playerData.bonusDate = static_cast<float>(std::max(playerData.bonusDate - elapsed, 0.0));
    clockMark = now;
}

void UserData::refreshNumber()
{
    const bool smallLevelFont = panel_.smallLevelFont;
    panel_ = UserDataPanelText::of(playerData);
    panel_.smallLevelFont = smallLevelFont;
    ++panelRevision_;
}

void UserData::setPendingPurchases(int count)
{
    if (count != pendingPurchases_) {
        pendingPurchases_ = count;
        ++panelRevision_;
    }
}

void UserData::notePurchaseGranted()
{
    ++grantedPurchases_;
    ++panelRevision_;
}

void UserData::loadImage(const std::string& url, std::function<void(const std::string& file)> onStored)
{
    const std::string folder = services().fileSystem().writablePath() + UserDataPictureCache::kFolder;
    const std::string file = UserDataPictureCache::path(services().fileSystem().writablePath(), url);
    if (file.empty() || engine::FileSystem::exists(file)) {
        return;
    }
    if (!engine::FileSystem::createDirectories(folder)) {
        engine::Log::print("UserData: cannot create %s", folder.c_str());
        return;
    }
    auto request = engine::makeRef<engine::HttpRequest>();
    request->setUrl(url);
    request->setReplyLimit(kPictureReplyLimit);
    request->setCallback(
        [this, file, onStored = std::move(onStored)](engine::HttpClient*, engine::HttpResponse* response) {
            if (response && response->statusCode() == 200) {
                storePicture(file, response->body(), onStored);
            }
        });
    services().httpClient().send(request);
    imageRequests_.add(request);
}

void UserData::storePicture(const std::string& file, const std::string& body,
    const std::function<void(const std::string& file)>& onStored)
{
    if (engine::FileSystem::writeFile(file, body) && onStored) {
        onStored(file);
    }
}

void UserData::stopDownloads()
{
    imageRequests_.detachAll();
}

int UserData::getCollectionCount(int theme) const
{
    const std::vector<bool> pieces = getThemeCollection(theme);
    return static_cast<int>(std::count(pieces.begin(), pieces.end(), true));
}

std::vector<bool> UserData::getThemeCollection(int theme) const
{
    if (theme < 0 || static_cast<size_t>(theme) >= collectionList.size()) {
        return {};
    }
    return collectionList[static_cast<size_t>(theme)];
}

int UserData::getCollectionCompleteCount() const
{
    int bonus = 0;
    for (int theme = 0; theme < kCollectionBonusThemes; ++theme) {
        if (getCollectionCount(theme) == kCollectionPieces) {
            bonus += kCollectionBonus;
        }
    }
    return bonus;
}

int UserData::getPowerCount() const
{
    const PlayerData& p = playerData;
    // Summed wide: counts come from the server, and six of them near the limit must not overflow.
    const long long total = static_cast<long long>(p.itemCoins) + p.itemChips + p.itemSingle + p.itemDouble
        + p.itemInstant + p.itemChest;
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}
