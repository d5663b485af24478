/*
 * Builds a three-tab social popup on which the player sends gifts and requests to friends, invites
 * new ones and answers inbox messages. Tapping a tab goes through refreshTab, which either asks
 * the server for the list or builds rows from the list already held; the reply handler stores the
 * list and calls refreshTab again to draw it. Row buttons carry the index of their entry, so the
 * rows and the stored list have to stay in step, and the reply handlers check the index and id
 * again before changing anything. Granted chips, items and the message count go straight into the
 * shared player profile.
 */
#include "meta/SocialLayer.h"

#include "app/Modal.h"
#include "app/PanelKit.h"
#include "app/Popup.h"
#include "app/ReplyCheck.h"
#include "app/ServerRequest.h"
#include "app/StatusPanel.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/SheetFrame.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "host/NativeHelper.h"
#include "meta/SocialAnswer.h"
#include "profile/UserData.h"
#include "profile/UserDataPictureCache.h"
#include "protocol/ResponsePacket.h"

#include <algorithm>
#include <utility>

namespace {

using panelkit::place;

constexpr const char* kClickSound = "sounds/click.mp3";
constexpr const char* kItalicFont = "fonts/NotoSansDisplay-BoldItalic.ttf";
constexpr const char* kBoldFont = "fonts/NotoSansDisplay-Bold.ttf";
constexpr const char* kRowFrame = "images/CommonImages/frame_inner1_scale9.png";
constexpr const char* kNoPicture = "images/UserDataImages/nopic.png";
const engine::Rect kRowSlice(20, 20, 60, 60);
const engine::Size kRowSize(690, 90);
const engine::Rgb kActiveTabColor(237, 100, 0);
const engine::Rgb kWhite(255, 255, 255);
const engine::Rgb kDark(43, 43, 43);
const engine::Rgb kLevelColor(106, 93, 9);
const engine::Rgb kAddFriendsColor(140, 135, 93);
const engine::Rgb kPressedGrey(166, 166, 166);
// Positions and titles share one order: entry i belongs to the tab with value i + 1, which is how
// showTab matches buttons to tabs. Reordering one array means reordering the other and the tab
// values.
constexpr float kTabX[] = { 128, 370, 612 };
constexpr const char* kTabTitles[] = { "Friends", "Invite Friends", "Inbox" };
// A cached picture shows at this scale; a downloaded one fills the default picture less its border.
constexpr float kCachedPictureScale = 1.36f;
// Nominal side of a profile picture, also the fallback when a picture reports no size. Together
// with the scale above it fixes the shown size: 50 x 1.36 = 68 points.
constexpr float kPictureSide = 50;

// One kind of inbox message: what its row says, its button and the action the button sends.
struct InboxKind {
    // Compared with the message's type, and also sent to the server as the action when the row's
    // accept button is tapped, so it must keep the server's spelling.
    const char* type;
    const char* text;
    const char* button;
};

constexpr InboxKind kInboxKinds[] = {
    { "gift", "1 Bingo Chip Gift", "images/SocialImages/btn_receive.png" },
    { "request", "1 Power Item Request", "images/SocialImages/btn_accept.png" },
    { "response", "Gift : 1 Power Item", "images/SocialImages/btn_receive_item.png" },
};

// Linear search of the table above. The result points into that static table, so it stays valid;
// an unknown type gives null, which addInboxRow takes as the sign to stop listing.
const InboxKind* inboxKind(const std::string& type)
{
    for (const InboxKind& kind : kInboxKinds) {
        if (type == kind.type) {
            return &kind;
        }
    }
    return nullptr;
}

engine::RefPtr<engine::Label> makeLabel(
    const std::string& text, const char* font, float size, const engine::Rgb& color)
{
    auto label = engine::Label::create(text, font, size);
    if (label) {
        label->setTextColor(engine::Rgba(color, 255));
    }
    return label;
}

// A text starting at x, centred on y.
void placeLeft(engine::Node& parent, const engine::RefPtr<engine::Label>& label, float x, float y,
    const std::string& name)
{
    if (label) {
        label->setAnchor(engine::Vec2(0, 0.5f));
    }
    place(parent, label, x, y, name, 1);
}

engine::RefPtr<engine::NineSliceSprite> rowFrame()
{
    auto frame = engine::NineSliceSprite::createFromFile(kRowFrame, kRowSlice);
    if (frame) {
        frame->setContentSize(kRowSize);
    }
    return frame;
}

// Null when the button cannot be created, so callers test it before setting tags. The click sound
// plays before the action, because the action may replace the tab that holds the button.
engine::RefPtr<engine::Button> rowButton(const char* picture, std::function<void()> action)
{
    auto button = engine::Button::create(picture);
    if (!button) {
        return nullptr;
    }
    button->setPressZoom(-0.1f);
    button->setClickCallback([action = std::move(action)](engine::Button&) {
        Common::playEffectSound(kClickSound);
        action();
    });
    return button;
}

std::string friendName(const FriendData& friendData)
{
    return friendData.firstName + " " + friendData.lastName;
}

// A level of 0 or less gives an empty text, so the row shows no "Level 0".
std::string levelText(const FriendData& friendData)
{
    return friendData.level > 0 ? "Level " + std::to_string(friendData.level) : std::string();
}

// The power item an answered request grants, by the number the server sends: the profile count it
// raises and the picture that pops.
int* grantedItem(PlayerData& player, int item)
{
    switch (item) {
    case 0:
        return &player.itemChest;
    case 1:
        return &player.itemCoins;
    case 2:
        return &player.itemChips;
    case 3:
        return &player.itemSingle;
    case 4:
        return &player.itemDouble;
    case 5:
        return &player.itemInstant;
    default:
        return nullptr;
    }
}

// There is no range check here: the caller has already passed the number through grantedItem,
// which leaves 0 to 5. Item 3 gives inbox_item3.png and item 0 gives inbox_item6.png.
std::string itemPicture(int item)
{
    // The chest (0) is the sixth picture; items 1 to 5 carry their own number.
    return "images/SocialImages/inbox_item" + std::to_string(item == 0 ? 6 : item) + ".png";
}

engine::Services& services()
{
    return engine::Director::getInstance().services();
}

// The side of a picture's top-left square: a profile picture is square, 50 pixels on Facebook; a
// larger or oblong one is shown whole across, not cut to its corner.
float squareSide(const engine::Sprite& picture)
{
    const engine::Size size = picture.getContentSize();
    const float side = std::min(size.width, size.height);
    // Callers divide by this side, so an empty picture must not give 0. A 200 by 120 picture gives
    // 120.
    return side > 0 ? side : kPictureSide;
}

// Shows a stored picture file on the sprite: its top-left square, filling the sprite's own picture
// less its 2-point border. A file that is not a picture leaves the sprite as it was.
void showDownloadedPicture(engine::Sprite& sprite, const std::string& file)
{
    engine::RefPtr<engine::Texture> texture = engine::TextureCache::shared().load(file);
    if (!texture) {
        return;
    }
    // Read before the frame is swapped, since the target size comes from the picture being
    // replaced. If that one were 72 wide and the file 200 by 200, the scale would be (72 - 4) /
    // 200 = 0.34.
    const float width = sprite.getContentSize().width;
    sprite.setFrame(engine::SheetFrame::wholePicture(file, texture));
    const float side = squareSide(sprite);
    sprite.showTextureRect(engine::Rect(0, 0, side, side));
    sprite.setScale((width - 4) / side);
}

} // namespace

// Each row takes 100 points, and the extra 110 hold the "Add Friends" row and a margin of 10.
// Three friends need 410: the rows are centred at 355, 255 and 155 and the last one at 55. A short
// list still fills the visible height, so its rows start at the top.
float SocialLayer::friendsHeight(std::size_t friends)
{
    return std::max(kListHeight, 100.0f * static_cast<float>(friends) + 110);
}

// As for friends but without the extra row: three messages need 310, with centres at 255, 155 and
// 55. The 55 used when placing rows is half the 90-point row plus the 10-point margin.
float SocialLayer::inboxHeight(std::size_t messages)
{
    return std::max(kListHeight, 100.0f * static_cast<float>(messages) + 10);
}

engine::RefPtr<SocialLayer> SocialLayer::create(Callback onClose, Callback onMessageCount)
{
    engine::RefPtr<SocialLayer> layer(new SocialLayer());
    return layer->initSocial(std::move(onClose), std::move(onMessageCount)) ? layer : nullptr;
}

// Gives an empty list until a reply has filled the optional, so callers can loop and check ranges
// without testing for it. The reference is to the stored list itself and must not be kept across a
// new reply.
const std::vector<FriendData>& SocialLayer::friends() const
{
    static const std::vector<FriendData> none;
    return friends_ ? *friends_ : none;
}

const std::vector<InboxData>& SocialLayer::inbox() const
{
    static const std::vector<InboxData> none;
    return inbox_ ? *inbox_ : none;
}

// The order matters: the base set-up provides the content node, the panel must exist before
// buttons and tab content go on it, and the first refreshTab comes last because it sends a request
// whose reply draws into the finished panel.
bool SocialLayer::initSocial(Callback onClose, Callback onMessageCount)
{
    if (!Common::init()) {
        return false;
    }
    setName("SocialLayer");
    contentNode->setName("content");
    setOpacity(127);
    modalLayer(this);
    onClose_ = std::move(onClose);
    onMessageCount_ = std::move(onMessageCount);
    // In the content area, below the busy indicator, so a request on the way blocks every tap.
    if (!buildTabbedPanel(kPanelWidth, kPanelHeight, 30)) {
        return false;
    }
    buildCloseButton(780, 525, [this](engine::Button& tapped) { close(tapped); });
    buildTabButtons(
        { "images/SocialImages/tab_02.png", "images/SocialImages/tab_02_over.png", kItalicFont, 28, 490 },
        { std::begin(kTabTitles), std::end(kTabTitles) }, { std::begin(kTabX), std::end(kTabX) },
        [this](int tab) { refreshTab(static_cast<SocialTab>(tab)); });
    popIn();
    refreshTab(SocialTab::Friends);
    return true;
}

void SocialLayer::close(engine::Button& button)
{
    // The callback is moved to a local and the member emptied explicitly, because a moved-from
    // function is left in an unspecified state. A second call would then pass on an empty callback
    // instead of running the first one twice.
    Callback onClose = std::move(onClose_);
    onClose_ = nullptr;
    closeThen(button, std::move(onClose));
}

void SocialLayer::popIn()
{
    // The panel starts at half size, overshoots to 1.1, dips to 0.95 and settles at 1.0, 0.35
    // seconds in all.
    panel_->setScale(0.5f);
    panel_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.1f),
        engine::ScaleTo::create(0.1f, 0.95f), engine::ScaleTo::create(0.1f, 1.0f)));
}

// Friends and Inbox work in two passes. Coming from another tab, the first call only marks the tab
// as current and sends the request, so the old content stays until the reply. The reply handler
// calls again, finds the tab already current and builds it. Returning to either tab later
// therefore fetches its list anew, while the invite tab needs no server data and is built at once.
void SocialLayer::refreshTab(SocialTab tab)
{
    switch (tab) {
    case SocialTab::Friends:
        if (currentTab_ != SocialTab::Friends) {
            // Must be set before the request goes out: the reply handler's refreshTab would
            // otherwise see a change of tab again and send another request instead of drawing.
            currentTab_ = SocialTab::Friends;
            getFriendList();
        } else {
            showTab(tab);
            buildFriendsTab();
        }
        break;
    case SocialTab::Invite:
        currentTab_ = SocialTab::Invite;
        showTab(tab);
        buildInviteTab();
        break;
    case SocialTab::Inbox:
        if (currentTab_ != SocialTab::Inbox) {
            currentTab_ = SocialTab::Inbox;
            getInbox();
        } else {
            showTab(tab);
            buildInboxTab();
        }
        break;
    default:
        break;
    }
}

// Clears the old content and the row list together, since rows_ is indexed by the entries of the
// tab on show and must not keep rows of the previous one. The chosen tab's button is disabled, so
// tapping the current tab does nothing.
void SocialLayer::showTab(SocialTab tab)
{
    tabContent_->removeAllChildren();
    rows_.clear();
    for (std::size_t i = 0; i < tabButtons_.size(); ++i) {
        if (!tabButtons_[i]) {
            continue;
        }
        const bool chosen = static_cast<int>(i) + 1 == static_cast<int>(tab);
        tabButtons_[i]->setEnabled(!chosen);
        tabButtons_[i]->setTitleTextColor(chosen ? kActiveTabColor : kWhite);
    }
}

void SocialLayer::send(
    ServerEndpoint endpoint, const std::string& fields, engine::HttpRequest::Callback onReply)
{
    sendRequest(ServerRequest::create(endpoint, fields), std::move(onReply));
}

void SocialLayer::getFriendList()
{
    const std::string fields = ServerRequest::fields("%s::%s", NativeHelper::getFacebookToken().c_str(),
        UserData::getInstance()->playerData.facebookId.c_str());
    send(ServerEndpoint::GetPlayingFriendList, fields,
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted_GetFriendList(client, response);
        });
}

void SocialLayer::getInbox()
{
    send(ServerEndpoint::GetInbox, UserData::getInstance()->playerData.facebookId,
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted_GetInbox(client, response);
        });
}

void SocialLayer::onHttpRequestCompleted_GetFriendList(engine::HttpClient*, engine::HttpResponse* response)
{
    // A reply that came back counts as the list, empty when the server refused it; none at all
    // leaves the tab to fetch again.
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    // On a failed request the list from an earlier reply, if there is one, is left untouched and
    // drawn again below.
    if (result.failure != ReplyFailure::Request) {
        friends_.emplace();
        if (result) {
            *friends_ = std::move(result.packet->friendList);
        }
    }
    stopIndicator();
    // The tab is already marked as current, so this draws the list and does not fetch.
    refreshTab(SocialTab::Friends);
}

void SocialLayer::onHttpRequestCompleted_GetInbox(engine::HttpClient*, engine::HttpResponse* response)
{
    // A reply that came back counts as the list, empty when the server refused it; none at all
    // leaves the tab to fetch again.
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    if (result.failure != ReplyFailure::Request) {
        inbox_.emplace();
        if (result) {
            *inbox_ = std::move(result.packet->inboxList);
        }
    }
    stopIndicator();
    refreshTab(SocialTab::Inbox);
}

// Returns a plain pointer to a list that is held by the tab content, so it is good only until
// showTab clears that content. The container size is set before scrolling to the top, because the
// top depends on it.
engine::ScrollView* SocialLayer::addList(float height)
{
    auto list = engine::ScrollView::create(engine::Size(710, kListHeight));
    if (!list) {
        return nullptr;
    }
    list->setAnchor(engine::Vec2(0.5f, 0.5f));
    list->setBounces(true);
    list->setContainerSize(engine::Size(710, height));
    list->showTop();
    place(*tabContent_, list, 370, 249, "list");
    return list.get();
}

void SocialLayer::buildFriendsTab()
{
    const std::vector<FriendData>& list = friends();
    const float height = friendsHeight(list.size());
    engine::ScrollView* view = addList(height);
    if (!view) {
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto row = friendRow(static_cast<int>(i), height - 55 - 100.0f * static_cast<float>(i));
        // Pushed even when the row could not be made, so that rows_[i] still belongs to friend i;
        // the send reply looks its row up by that index.
        rows_.push_back(row);
        if (row) {
            view->addContent(row);
        }
    }
    addFriendsRow(*view, height - 55 - 100.0f * static_cast<float>(list.size()));
}

engine::RefPtr<engine::Node> SocialLayer::friendRow(int index, float y)
{
    const FriendData& friendData = friends()[static_cast<std::size_t>(index)];
    auto row = rowFrame();
    if (!row) {
        return nullptr;
    }
    row->setTag(index);
    row->setName("friend" + std::to_string(index));
    row->setPosition(355, y);
    addPicture(*row, friendData.pictureUrl);
    // The game's own lettering, as on every other panel.
    placeLeft(*row, makeLabel(friendName(friendData), kItalicFont, 25, kDark), 118, 58, "name");
    placeLeft(*row, makeLabel(levelText(friendData), kBoldFont, 22, kLevelColor), 118, 26, "level");
    // A friend already sent something since the list came keeps both buttons off.
    const bool sent = friendData.flags[kSentFlag] != 0;
    auto request
        = rowButton("images/SocialImages/btn_request.png", [this, index] { sendToFriend("request", index); });
    auto gift = rowButton("images/SocialImages/btn_gift.png", [this, index] { sendToFriend("gift", index); });
    if (request) {
        request->setTag(kRequestTag);
        request->setEnabled(!sent);
    }
    if (gift) {
        gift->setTag(kGiftTag);
        gift->setEnabled(!sent);
    }
    place(*row, request, 543, 45, "request", 2);
    place(*row, gift, 637, 45, "gift", 2);
    return row;
}

void SocialLayer::addFriendsRow(engine::ScrollView& list, float y)
{
    auto button = engine::Button::create(kRowFrame);
    if (!button) {
        return;
    }
    button->setNineSlice(true, kRowSlice);
    button->setSizeFromPicture(false);
    button->setContentSize(kRowSize);
    // Lets the grey of a press reach the label and picture inside the button, not just its frame.
    button->setColorCascades(true);
    button->setPosition(355, y);
    button->setName("addFriends");
    auto label = makeLabel("+ Add Friends", kItalicFont, 27, kAddFriendsColor);
    if (label) {
        label->setAnchor(engine::Vec2(1, 0.5f));
    }
    place(*button, label, 670, 45, "label", 1);
    place(*button, engine::Sprite::createFromFile(kNoPicture), 56, 45, "picture", 1);
    button->setTouchCallback([this](engine::Button& pressed, engine::Button::TouchPhase phase) {
        switch (phase) {
        case engine::Button::TouchPhase::Began:
            pressed.setColor(kPressedGrey);
            break;
        case engine::Button::TouchPhase::Ended:
            // The colour is restored before the tab changes, because refreshTab removes the list
            // this button sits in.
            pressed.setColor(kWhite);
            refreshTab(SocialTab::Invite);
            break;
        case engine::Button::TouchPhase::Cancelled:
            pressed.setColor(kWhite);
            break;
        default:
            break;
        }
    });
    list.addContent(button);
}

void SocialLayer::buildInviteTab()
{
    auto button
        = rowButton("images/SocialImages/btn_invite.png", [] { NativeHelper::showShareLink(kInviteText); });
    place(*tabContent_, button, 370, 249, "invite");
}

void SocialLayer::buildInboxTab()
{
    const std::vector<InboxData>& messages = inbox();
    if (messages.empty()) {
        auto frame = rowFrame();
        if (!frame) {
            return;
        }
        place(*tabContent_, frame, 370, 249, "empty");
        place(*frame, makeLabel("You have no message.", kItalicFont, 27, kDark), 345, 45, "text", 1);
        return;
    }
    // The list just received is the better source, so its size replaces the count held in the
    // profile and the listener is told.
    changeMessageCount(static_cast<int>(messages.size()));
    const float height = inboxHeight(messages.size());
    engine::ScrollView* view = addList(height);
    if (!view) {
        return;
    }
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (!addInboxRow(*view, static_cast<int>(i), height - 55 - 100.0f * static_cast<float>(i))) {
            break;
        }
    }
}

// Adds one message and returns whether the caller should go on. The row joins rows_ and the list
// before its type is looked up, so a message of an unknown type is still seen, with its "Undefined
// inbox type" text but without buttons.
bool SocialLayer::addInboxRow(engine::ScrollView& list, int index, float y)
{
    const InboxData& message = inbox()[static_cast<std::size_t>(index)];
    auto row = rowFrame();
    if (!row) {
        return false;
    }
    row->setTag(index);
    row->setName("message" + std::to_string(index));
    row->setPosition(355, y);
    rows_.push_back(row);
    list.addContent(row);
    addPicture(*row, message.facebookPic);
    placeLeft(*row, makeLabel(message.facebookName, kItalicFont, 25, kDark), 118, 58, "name");
    const InboxKind* kind = inboxKind(message.type);
    placeLeft(
        *row, makeLabel(kind ? kind->text : "Undefined inbox type", kItalicFont, 24, kDark), 118, 26, "text");
    if (!kind) {
        // The rows after a message of a kind this game does not know are not shown.
        return false;
    }
    // The accept button sends the kind's own type as the action, the delete button sends "delete".
    // For a "response" message with id 42 the fields are "response::42" or "delete::42".
    const std::string action = kind->type;
    place(*row, rowButton(kind->button, [this, action, index] { allowInbox(action, index); }), 574, 45,
        "accept", 2);
    place(*row, rowButton("images/SocialImages/btn_del.png", [this, index] { allowInbox("delete", index); }),
        667.5f, 67.5f, "delete", 2);
    return true;
}

void SocialLayer::addPicture(engine::Node& row, const std::string& url)
{
    place(row, engine::Sprite::createFromFile("images/SocialImages/border_2px.png"), 56, 45, "border");
    const std::string file = UserDataPictureCache::path(services().fileSystem().writablePath(), url);
    if (!file.empty() && engine::FileSystem::exists(file)) {
        auto picture = engine::Sprite::createFromFile(file);
        // A cached file that cannot be read as a picture falls through to the default picture
        // below.
        if (picture && !picture->isPlaceholder()) {
            const float side = squareSide(*picture);
            picture->showTextureRect(engine::Rect(0, 0, side, side));
            // Scales any source to the same 68 points: a side of 50 gives 1.36, a side of 200
            // gives 0.34.
            picture->setScale(kCachedPictureScale * kPictureSide / side);
            place(row, picture, 56, 45, "picture", 1);
            return;
        }
    }
    auto picture = engine::Sprite::createFromFile(kNoPicture);
    place(row, picture, 56, 45, "picture", 1);
    if (picture) {
        loadImage(url, picture.get());
    }
}

void SocialLayer::loadImage(const std::string& url, engine::Sprite* sprite)
{
    // Only a URL whose last piece is a safe file name has a cache file (UserDataPictureCache), so a
    // hostile address cannot write outside the picture folder; GIF pictures are never fetched.
    if (!sprite || UserDataPictureCache::fileName(url).empty() || UserDataPictureCache::isGif(url)) {
        return;
    }
    const std::string file = UserDataPictureCache::path(services().fileSystem().writablePath(), url);
    // Reached with an existing file when addPicture could not use it or when it has appeared
    // since; the file is tried and no new download starts.
    if (engine::FileSystem::exists(file)) {
        showDownloadedPicture(*sprite, file);
        return;
    }
    // The profile keeps the download, so the cache file is written even when the row is gone.
    UserData::getInstance()->loadImage(
        url, [shown = engine::RefPtr<engine::Sprite>(sprite)](const std::string& stored) {
            showDownloadedPicture(*shown, stored);
        });
}

void SocialLayer::sendToFriend(const std::string& kind, int index)
{
    // The index was captured when the row was built, so it is checked against the list as it
    // stands now.
    if (index < 0 || static_cast<std::size_t>(index) >= friends().size()) {
        return;
    }
    const std::string fields
        = ServerRequest::fields("%s::%s::%s", UserData::getInstance()->playerData.facebookId.c_str(),
            friends()[static_cast<std::size_t>(index)].friendId.c_str(), kind.c_str());
    send(ServerEndpoint::SendGift, fields,
        [this, kind, index](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted_SendToFriend(client, response, kind, index);
        });
}

void SocialLayer::onHttpRequestCompleted_SendToFriend(
    engine::HttpClient*, engine::HttpResponse* response, const std::string& kind, int index)
{
    (void)kind;
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    if (!result) {
        stopIndicator();
        return;
    }
    const SocialAnswer::SendResult answer = SocialAnswer::readSend(result.packet->message);
    switch (answer.outcome) {
    case SocialAnswer::Send::RequestLimit:
        showLimit("requests");
        break;
    case SocialAnswer::Send::GiftLimit:
        showLimit("gifts");
        break;
    case SocialAnswer::Send::RequestSent:
    case SocialAnswer::Send::GiftSent: {
        if (!friends_ || index < 0 || static_cast<std::size_t>(index) >= friends_->size()) {
            break;
        }
        FriendData& friendData = (*friends_)[static_cast<std::size_t>(index)];
        // The index alone is not enough, as the list may have been replaced while the request was
        // on its way. Only the friend the server names is marked.
        if (friendData.friendId != answer.friendId) {
            break;
        }
        friendData.flags[kSentFlag] = 1;
        // rows_ holds the rows of whichever tab is showing, so the same index could mean an inbox
        // message; the flag above is set in either case, and the button is touched only on the
        // Friends tab.
        if (currentTab_ == SocialTab::Friends && static_cast<std::size_t>(index) < rows_.size()
            && rows_[static_cast<std::size_t>(index)]) {
            const int tag = answer.outcome == SocialAnswer::Send::RequestSent ? kRequestTag : kGiftTag;
            // The cast also gives null when the row has no such button, for instance because its
            // picture could not be loaded.
            if (auto* button
                = dynamic_cast<engine::Button*>(rows_[static_cast<std::size_t>(index)]->childWithTag(tag))) {
                button->setEnabled(false);
            }
        }
        break;
    }
    case SocialAnswer::Send::Nothing:
        break;
    }
    stopIndicator();
}

void SocialLayer::showLimit(const char* what)
{
    showAlert("Limit Reached!",
        std::string("We are sorry but you have reached\nyour daily limit of ") + what
            + ".\nTry again tomorrow!",
        nullptr, false, true);
}

void SocialLayer::allowInbox(const std::string& action, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= inbox().size()) {
        return;
    }
    const std::string fields
        = ServerRequest::fields("%s::%d", action.c_str(), inbox()[static_cast<std::size_t>(index)].id);
    send(ServerEndpoint::AllowInbox, fields,
        [this, action, index](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted_AllowInbox(client, response, action, index);
        });
}

void SocialLayer::onHttpRequestCompleted_AllowInbox(
    engine::HttpClient*, engine::HttpResponse* response, const std::string& action, int index)
{
    (void)action;
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    if (!result) {
        stopIndicator();
        return;
    }
    const SocialAnswer::AllowResult answer = SocialAnswer::readAllow(result.packet->message);
    if (!answer.accepted) {
        stopIndicator();
        return;
    }
    UserData* profile = UserData::getInstance();
    // Needed for the last message: with one left the count goes from 1 to 0 here, and the rebuild
    // of an empty inbox does not set it. With three left it becomes 2, and the rebuild sets 2
    // again from the list.
    changeMessageCount(profile->playerData.msgCount - 1);
    // The profile and the list change only if the entry at this index still carries the id the
    // server confirmed. A reply for a message no longer at that place gives nothing and removes
    // nothing.
    const bool ours = inbox_ && index >= 0 && static_cast<std::size_t>(index) < inbox_->size()
        && answer.messageId && (*inbox_)[static_cast<std::size_t>(index)].id == *answer.messageId;
    if (ours) {
        // Goes by the action the server confirms, not the one sent. "allow_ok?response?42?0"
        // raises itemChest by one and pops inbox_item6.png. A deleted message matches neither
        // branch and is simply removed.
        if (answer.action == "response") {
            int* count = answer.item ? grantedItem(profile->playerData, *answer.item) : nullptr;
            if (!count) {
                // An item this game does not know: nothing granted, the message stays.
                stopIndicator();
                return;
            }
            *count += 1;
            popItem(*answer.item);
        } else if (answer.action == "gift") {
            // The chip is added locally so the new total shows at once; the status panel is
            // refreshed only if one exists.
            profile->playerData.chips += 1;
            profile->refreshNumber();
            if (StatusPanel* panel = StatusPanel::shared()) {
                panel->refreshNumber();
            }
        }
        // Erasing moves the later messages down by one while their buttons still carry the old
        // indices, so the tab has to be rebuilt straight after.
        inbox_->erase(inbox_->begin() + index);
        refreshTab(SocialTab::Inbox);
    }
    stopIndicator();
}

void SocialLayer::changeMessageCount(int count)
{
    // Stored before the callback runs: the callback receives no argument, so a listener that wants
    // the new count has to find it in the profile.
    UserData::getInstance()->playerData.msgCount = count;
    if (onMessageCount_) {
        onMessageCount_();
    }
}

void SocialLayer::popItem(int item)
{
    auto picture = engine::Sprite::createFromFile(itemPicture(item));
    if (!picture) {
        return;
    }
    picture->setScale(3);
    picture->setOpacity(0);
    // Placed on the panel and not in the tab content, because the inbox is rebuilt right after and
    // would take the picture with it. It fades in and out in 0.6 seconds and then removes itself.
    place(*panel_, picture, kPanelWidth / 2, kPanelHeight / 2, "grantedItem", 999999);
    picture->runAction(engine::Sequence::create(
        engine::FadeIn::create(0.3f), engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
}
