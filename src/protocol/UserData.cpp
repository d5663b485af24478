/*
 * Turns account data from server replies into the text, bar and picture of the status panel. A
 * valid record goes into playerData, UserDataPanelText::of derives panel_ from it, and
 * showPanelText copies that onto the nodes that buildStatusPanel made once. The picture takes its
 * own path: refreshPicture shows the cached file, or loadImage fetches it, storePicture writes it
 * and showPictureFile puts it on the sprite. The bonus countdown runs off clockMark, which is set
 * to the current time at each count. The Director and its services must be up before the first
 * getInstance, because the constructor reads the clock.
 */
#include "protocol/UserData.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ProgressBar.h"
#include "engine/Services.h"
#include "engine/SheetFrame.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "protocol/UserDataPictureCache.h"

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

// Kept apart from the profile, so an installed opener outlives resetInstance.
UserData::ShopOpener& shopOpener()
{
    static UserData::ShopOpener opener;
    return opener;
}

constexpr const char* kBoldFont = "fonts/NotoSansDisplay-Bold.ttf";
constexpr const char* kDefaultPicture = "images/UserDataImages/nopic_s.png";
constexpr float kDefaultPictureScale = 0.9354839f;
// Applied to the 50 x 50 cut that showPictureFile makes, so the photo covers 58 x 58 units (50 *
// 1.16) of the level strip.
constexpr float kPlayerPictureScale = 1.16f;
// Player and friend pictures are small photos; a larger reply is cut off rather than held whole.
constexpr std::size_t kPictureReplyLimit = 4 * 1024 * 1024;
// The tag on the sprite is the sole record of which picture it shows. showsPlayerPicture reads it
// back, so code that changes the picture must set the tag too.
constexpr int kDefaultPictureTag = 0;
constexpr int kPlayerPictureTag = 1;
constexpr float kLevelFontSize = 24;
constexpr float kMoneyFontSize = 32;

engine::RefPtr<engine::Label> makeLabel(
    const std::string& text, float size, engine::Vec2 anchor, engine::Vec2 at)
{
    auto label = engine::Label::create(text, kBoldFont, size);
    if (label) {
        label->setAnchor(anchor);
        label->setPosition(at);
    }
    return label;
}

// A null child leaves the parent unchanged, so a button or label that could not be made is simply
// left out.
template <typename T> void addTo(engine::Node& parent, const engine::RefPtr<T>& child, const char* name)
{
    if (child) {
        child->setName(name);
        parent.addChild(child);
    }
}

} // namespace

UserData* UserData::getInstance()
{
    std::unique_ptr<UserData>& profile = instance();
    if (!profile) {
        // The profile is stored before its panel is built, so a getInstance call made during the
        // build gets this object instead of starting a second one.
        profile.reset(new UserData());
        profile->buildStatusPanel();
    }
    return profile.get();
}

void UserData::resetInstance()
{
    instance().reset();
}

void UserData::setShopOpener(ShopOpener opener)
{
    shopOpener() = std::move(opener);
}

engine::Services& UserData::services()
{
    return engine::Director::getInstance().services();
}

// Leaves the panel to getInstance, but fills panel_ from the blank record so that the first
// showPanelText has values to show.
UserData::UserData()
    : clockMark(services().clock().nowSeconds())
{
    initRewardData();
    panel_ = UserDataPanelText::of(playerData);
}

void UserData::buildStatusPanel()
{
    statusPan = Common::create();
    // Without the layer, levelBar and pictureImage stay null; showPanelText, refreshPicture and
    // setLevelBarVisible test for that and return early.
    if (!statusPan) {
        engine::Log::line("UserData: the status panel could not be built");
        return;
    }
    statusPan->setName("statusPan");
    // Strip and buttons are placed by their distance from the top edge: with a content height of
    // 640 the buttons sit at y 603 and the strip at y 593.
    const float top = statusPan->contentNode->getContentSize().height;
    buildLevelBar(top);
    auto coins = buildMoneyButton("images/UserDataImages/coin_bg.png", 465, 195, kCoinsTab, coinsLabel);
    addTo(*statusPan->contentNode, coins, "coinsButton");
    auto chips = buildMoneyButton("images/UserDataImages/bingochip_bg.png", 715, 165, kChipsTab, chipsLabel);
    addTo(*statusPan->contentNode, chips, "chipsButton");
    if (coins) {
        coins->setPosition(465, top - 37);
    }
    if (chips) {
        chips->setPosition(715, top - 37);
    }
    showPanelText();
}

void UserData::buildLevelBar(float top)
{
    levelBar = engine::Sprite::createFromFile("images/UserDataImages/lv_bg.png");
    levelBar->setPosition(169, top - 47);
    addTo(*statusPan->contentNode, levelBar, "levelBar");

    pictureImage = engine::Sprite::createFromFile(kDefaultPicture);
    pictureImage->setPosition(70, 36);
    pictureImage->setScale(kDefaultPictureScale);
    pictureImage->setTag(kDefaultPictureTag);
    addTo(*levelBar, pictureImage, "picture");

    levelIcon = engine::Sprite::createFromFile("images/UserDataImages/icon_lv.png");
    levelIcon->setPosition(22, 38);
    addTo(*levelBar, levelIcon, "levelIcon");

    expBar = engine::ProgressBar::createFromFile("images/UserDataImages/exp_bar.png");
    expBar->setKind(engine::ProgressBar::Kind::Bar);
    expBar->setBarOrigin(engine::ProgressBar::BarOrigin::Left);
    expBar->setAnchor(engine::Vec2(0, 0.5f));
    expBar->setPosition(100, 50);
    expBar->setPercentage(100);
    addTo(*levelBar, expBar, "expBar");

    expLabel = makeLabel("", kMoneyFontSize, engine::Vec2(0, 0.5f), engine::Vec2(104, 50));
    addTo(*levelBar, expLabel, "expLabel");

    nameLabel = engine::Label::createSystem("", "DroidSans", 20);
    nameLabel->setAnchor(engine::Vec2(0, 0.5f));
    nameLabel->setPosition(110, 20);
    nameLabel->setTextColor(engine::Rgba(40, 15, 2, 255));
    addTo(*levelBar, nameLabel, "nameLabel");

    levelLabel = makeLabel("", kLevelFontSize, engine::Vec2(0.5f, 0.5f), engine::Vec2(20, 50));
    levelLabel->setTextColor(engine::Rgba(86, 51, 0, 255));
    addTo(*levelBar, levelLabel, "levelLabel");
}

// Hands the amount label back through `label`, where showPanelText finds it later. A button that
// cannot be created returns null and leaves `label` as it was. The caller sets the height, which
// depends on the layer.
engine::RefPtr<engine::Button> UserData::buildMoneyButton(
    const std::string& picture, float x, float labelX, int tab, engine::RefPtr<engine::Label>& label)
{
    auto button = engine::Button::create(picture);
    if (!button) {
        return nullptr;
    }
    button->setPressZoom(-0.05f);
    button->setPositionX(x);
    // Anchored at its right edge, so a longer amount grows to the left from labelX.
    label = makeLabel("0", kMoneyFontSize, engine::Vec2(1, 0.5f), engine::Vec2(labelX, 27));
    addTo(*button, label, "label");
    button->setClickCallback([tab](engine::Button& tapped) {
        Common::playEffectSound("sounds/click.mp3");
        // Climbs from the button to the content node, to the status panel, to the screen holding
        // the panel. This is looked up at each tap because the panel moves between screens; a
        // panel that is in no screen has no parent, and the tap is then only logged.
        engine::Node* panel = tapped.getParent() ? tapped.getParent()->getParent() : nullptr;
        engine::Node* parent = panel ? panel->getParent() : nullptr;
        if (shopOpener() && parent) {
            shopOpener()(*parent, tab);
        } else {
            engine::Log::print("UserData: the shop is not built yet (tab %d)", tab);
        }
    });
    return button;
}

void UserData::showPanelText()
{
    if (!levelBar) {
        return;
    }
    nameLabel->setText(panel_.name);
    // The size test avoids setting the same font again at every refresh.
    if (panel_.smallLevelFont && levelLabel->getFontSize() != UserDataPanelText::kSmallLevelFontSize) {
        levelLabel->setFont(kBoldFont, UserDataPanelText::kSmallLevelFontSize);
    }
    levelLabel->setText(panel_.level);
    expLabel->setText(panel_.exp);
    coinsLabel->setText(panel_.coins);
    chipsLabel->setText(panel_.chips);
    if (panel_.shrinkCoins) {
        coinsLabel->setScale(UserDataPanelText::kShrunkCoinsScale);
    }
    if (panel_.shrinkChips) {
        chipsLabel->setScale(UserDataPanelText::kShrunkChipsScale);
    }
    expBar->setPercentage(panel_.expPercent);
}

UserData::~UserData()
{
    stopDownloads();
}

// The three parts are judged separately, so a reply with nothing but a collection list leaves the
// record and the configuration alone. The picture is not touched here; that takes a call to
// refreshPicture.
void UserData::refreshWithResponsePacket(const ResponsePacket& packet)
{
    if (packet.playerData.userId >= 1) {
        playerData = packet.playerData;
        // The server's countdown is as of this reply: it counts from now, rather than losing the time
        // since the last update (a whole round, after a round report).
        clockMark = services().clock().nowSeconds();
        // The mark was set just now, so no time is taken off; the call only lifts a negative
        // countdown to 0.
        countDownBonus();
        panel_ = UserDataPanelText::of(playerData);
        showPanelText();
    }
    if (!packet.collectionList.empty()) {
        collectionList = packet.collectionList;
    }
    if (packet.config.playerCount >= 1) {
        config = packet.config;
    }
}

void UserData::updateClock()
{
    countDownBonus();
}

// Takes the seconds since clockMark off the countdown, stopping at 0, then moves the mark so that
// no second is taken twice. With 100 left, a mark of 1000 and a clock at 1030, 70 are left and the
// mark becomes 1030. After a clock was set back, nothing is taken off and counting goes on from
// the earlier time.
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
    // The assignment below replaces the whole of panel_, so the flag is saved first and put back
    // afterwards.
    const bool smallLevelFont = panel_.smallLevelFont;
    panel_ = UserDataPanelText::of(playerData);
    panel_.smallLevelFont = smallLevelFont;
    showPanelText();
}

// A player counts as a Facebook player only with both a picture address and a Facebook name.
// Without them a photo left from an earlier record gives way to the default picture.
void UserData::refreshPicture()
{
    if (!pictureImage) {
        return;
    }
    const std::string& url = playerData.facebookPic;
    const bool facebookPlayer = !url.empty() && !playerData.facebookName.empty();
    if (!facebookPlayer) {
        if (showsPlayerPicture()) {
            showDefaultPicture();
        }
        return;
    }
    if (showsPlayerPicture()) {
        return;
    }
    const std::string file = UserDataPictureCache::path(services().fileSystem().writablePath(), url);
    if (file.empty()) {
        return;
    }
    if (engine::FileSystem::exists(file)) {
        showPictureFile(*pictureImage, file);
        return;
    }
    // A GIF address is not downloaded here, so without a cached file the present picture stays.
    if (!UserDataPictureCache::isGif(url)) {
        loadImage(url, pictureImage.get());
    }
}

bool UserData::showsPlayerPicture() const
{
    return pictureImage && pictureImage->getTag() == kPlayerPictureTag;
}

void UserData::showDefaultPicture()
{
    pictureImage->setPictureFile(kDefaultPicture);
    pictureImage->setScale(kDefaultPictureScale);
    pictureImage->setTag(kDefaultPictureTag);
}

bool UserData::showPictureFile(engine::Sprite& sprite, const std::string& file)
{
    // A file that is not a picture (a failed download stored as it came) leaves the sprite as it was.
    engine::RefPtr<engine::Texture> texture = engine::TextureCache::shared().load(file);
    if (!texture) {
        return false;
    }
    sprite.setFrame(engine::SheetFrame::wholePicture(file, texture));
    // The frame covers the whole file; this narrows it to the 50 x 50 corner that
    // kPlayerPictureScale is meant for.
    sprite.showTextureRect(engine::Rect(0, 0, 50, 50));
    sprite.setScale(kPlayerPictureScale);
    sprite.setTag(kPlayerPictureTag);
    return true;
}

void UserData::loadImage(const std::string& url, engine::Sprite* sprite)
{
    // The call with one argument picks the overload taking a function, with an empty one, so the
    // picture is cached and shown nowhere.
    if (!sprite) {
        loadImage(url);
        return;
    }
    loadImage(url, [shown = engine::RefPtr<engine::Sprite>(sprite)](const std::string& file) {
        showPictureFile(*shown, file);
    });
}

// Returns without calling `onStored` when the file is already cached, so a caller that wants the
// picture shown must look for the file first, as refreshPicture does.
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
    // The callback uses `this`, which is why the destructor detaches the requests still on the
    // way. A missing response or a status other than 200 writes no file, so a later call can try
    // again.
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
    // The write comes first because `onStored` may load the file from disk, as the sprite overload
    // does. An empty function is skipped, since calling one would throw.
    if (engine::FileSystem::writeFile(file, body) && onStored) {
        onStored(file);
    }
}

void UserData::setLevelBarVisible(bool visible)
{
    if (!levelBar) {
        return;
    }
    levelBar->setVisible(visible);
    for (const auto& child : levelBar->getChildren()) {
        child->setVisible(visible);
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

// Returns extra Bingo Chips, not a number of collections: three complete themes give 6, and all
// eleven give 22. A theme with 15 of its 16 pieces adds nothing.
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
    // Two counts of 2,000,000,000 add up to 4,000,000,000 and are returned as INT_MAX,
    // 2,147,483,647.
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}
