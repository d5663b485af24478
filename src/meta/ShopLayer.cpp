/*
 * Draws a four-tab shop and leaves the buying to a ShopPurchase object, which gets its results
 * shown through three steps passed to it. One content node serves all tabs: refreshTab() empties
 * it and rebuilds it for the chosen tab, so pointers to its widgets last only until the next
 * refresh. The power item counts are kept as a snapshot in items_, separate from the profile.
 * After a coin purchase the old snapshot is compared with a new one, and the items that grew are
 * pulsed.
 */
#include "meta/ShopLayer.h"

#include "app/PanelKit.h"
#include "app/Popup.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Hide.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "meta/ShopProducts.h"
#include "meta/ShopPurchase.h"
#include "profile/UserData.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

using panelkit::place;

constexpr const char* kClickSound = "sounds/click.mp3";
constexpr const char* kTabFont = "fonts/NotoSansDisplay-BoldItalic.ttf";
constexpr const char* kTitleFont = "fonts/ProtestStrike-Regular.ttf";
constexpr const char* kCountFont = "fonts/NotoSansDisplay-Bold.ttf";
constexpr const char* kInnerFrame = "images/CommonImages/frame_inner2_scale9.png";
const engine::Rgb kActiveTabColor(237, 100, 0);
const engine::Rgb kWhite(255, 255, 255);
const engine::Rgb kDark(43, 43, 43);
const engine::Rgb kFrameTint(252, 237, 148);
const engine::Rgb kInventoryColor(220, 118, 0);
const engine::Rgb kSubtitleColor(162, 101, 0); // readable on the light panel
// The four arrays from here on run in parallel, one entry per tab in tab order; tabIndex() gives
// the position for a ShopTab.
constexpr float kTabX[] = { 123, 355, 586, 817 };
constexpr const char* kTabTitles[] = { "Power Items", "Coins", "Bingo Chips", "Keys" };
constexpr const char* kPageTitles[] = { "Buy Power Items", "Buy Coins", "Buy Bingo Chips", "Buy Keys" };
constexpr const char* kSubtitles[] = { "", "Buy Coins to Purchase Power Items & Keys",
    "Buy Bingo Chips to purchase BINGO Cards and more!", "Buy more Keys to open more Treasure Chests!" };

// ShopTab values start at 1 and the arrays at 0.
int tabIndex(ShopTab tab)
{
    return static_cast<int>(tab) - 1;
}

// This order is the one used throughout for items_, the inventory buttons, their pictures and the
// item descriptions. Changing it in one place would put counts under the wrong item.
std::array<int, 6> itemCounts(const PlayerData& player)
{
    return { player.itemCoins, player.itemChips, player.itemSingle, player.itemDouble, player.itemInstant,
        player.itemChest };
}

engine::RefPtr<engine::NineSliceSprite> innerFrame(float width, float height)
{
    auto frame = engine::NineSliceSprite::createFromFile(kInnerFrame, engine::Rect(20, 20, 13, 16));
    if (frame) {
        frame->setContentSize(engine::Size(width, height));
        frame->setColor(kFrameTint);
    }
    return frame;
}

// Scale to `peak` times, then 0.8 times, then back, over 0.3 s, 0.3 s and 0.1 s.
void pulse(engine::Node& node, float peak)
{
    // ScaleTo takes absolute targets, so the factors are multiplied by the node's own scale. At
    // scale 1 with a peak of 1.6 the node goes to 1.6, then 0.8, then back to 1.
    const float scale = node.getScale();
    node.stopAllActions();
    node.runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, scale * peak),
        engine::ScaleTo::create(0.3f, scale * 0.8f), engine::ScaleTo::create(0.1f, scale)));
}

std::string countText(int count)
{
    return std::to_string(count);
}

} // namespace

engine::RefPtr<ShopLayer> ShopLayer::create(CloseCallback onClose, ShopTab tab)
{
    engine::RefPtr<ShopLayer> shop(new ShopLayer());
    return shop->initShop(std::move(onClose), tab) ? shop : nullptr;
}

// The parent holds the shop, so the returned pointer is only good while the shop stays in the
// tree. Null means nothing was added and `onClose` will not run.
ShopLayer* ShopLayer::open(engine::Node& parent, ShopTab tab, CloseCallback onClose, int zOrder)
{
    auto shop = create(std::move(onClose), tab);
    if (!shop) {
        engine::Log::line("ShopLayer: the shop could not be built");
        return nullptr;
    }
    parent.addChild(shop, zOrder, "ShopLayer");
    return shop.get();
}

// Defined here, where ShopPurchase is a complete type, as std::unique_ptr needs in order to delete
// it.
ShopLayer::~ShopLayer() = default;

bool ShopLayer::initShop(CloseCallback onClose, ShopTab tab)
{
    if (!Common::init()) {
        return false;
    }
    setName("ShopLayer");
    contentNode->setName("content");
    onClose_ = std::move(onClose);
    // The purchase object works back on this layer through these steps: switch to the coins tab,
    // take a new snapshot of the item counts, and show a finished purchase. They capture the
    // layer, which owns the object. It is created before any button that could call it.
    purchase_ = std::make_unique<ShopPurchase>(*this,
        ShopPurchase::Steps {
            [this] { refreshTab(ShopTab::Coins); },
            [this] { storeItems(); },
            [this](bool fromCoins) { showPurchase(fromCoins); },
        });
    // In the content area, below the busy indicator, so a purchase on the way blocks every tap.
    if (!buildTabbedPanel(kPanelWidth, kPanelHeight, 37)) {
        return false;
    }
    buildCloseButton(903, 575, [this](engine::Button& tapped) { close(tapped); });
    buildTabButtons(
        { "images/ShopImages/tab_01.png", "images/ShopImages/tab_01_over.png", kTabFont, 28, 469 },
        { std::begin(kTabTitles), std::end(kTabTitles) }, { std::begin(kTabX), std::end(kTabX) },
        [this](int tab) { refreshTab(static_cast<ShopTab>(tab)); });
    buildBubble();
    Popup::openModal(*this, *panel_, Popup::PopIn::FromHalf);
    // The snapshot has to come before the first refresh, because the inventory strip prints its
    // counts from items_.
    storeItems();
    refreshTab(tab);
    return true;
}

void ShopLayer::onExit()
{
    // The steps given to the purchase object point into this layer, so its answers are stopped
    // before the layer leaves the scene.
    purchase_->stopAnswers();
    Common::onExit();
}

void ShopLayer::close(engine::Button& button)
{
    // The callback moves out of the member, which is then cleared explicitly because a moved-from
    // std::function has no defined content. A second close would find it empty, so the owner is
    // told once.
    CloseCallback onClose = std::move(onClose_);
    onClose_ = nullptr;
    engine::Button* tapped = &button;
    closeThen(button, [onClose = std::move(onClose), tapped] {
        if (onClose) {
            onClose(tapped);
        }
    });
}

void ShopLayer::buildBubble()
{
    bubble_ = engine::Sprite::createFromFile("images/ShopImages/msgbox.png");
    if (!bubble_) {
        return;
    }
    // Anchored at the bottom centre, so its position is the point just above the item it explains.
    bubble_->setAnchor(engine::Vec2(0.5f, 0));
    bubble_->setVisible(false);
    // A child of the panel, not of the tab content, so emptying a tab does not destroy it.
    panel_->addChild(bubble_, kBubbleZOrder, "bubble");
}

void ShopLayer::storeItems()
{
    items_ = itemCounts(UserData::getInstance()->playerData);
}

// Also used to redraw the current tab after a purchase. An unknown tab value leaves the content
// empty.
void ShopLayer::refreshTab(ShopTab tab)
{
    tabContent_->removeAllChildren();
    // These members name widgets that were just removed. Resetting them keeps a later pulse from
    // working on widgets that are no longer shown, and tabs without an inventory or a key box
    // leave them null.
    itemButtons_ = {};
    itemCounts_ = {};
    keyCount_ = nullptr;
    if (bubble_) {
        bubble_->stopAllActions();
        bubble_->setVisible(false);
    }
    // Set before the tab buttons are updated, as they read it to find the active one.
    currentTab_ = tab;
    showTabButtons();
    switch (tab) {
    case ShopTab::PowerItems:
        buildPowerItemsTab();
        break;
    case ShopTab::Coins:
    case ShopTab::BingoChips:
        buildStoreTab(tab, 195);
        break;
    case ShopTab::Keys:
        buildKeysTab();
        break;
    default:
        break;
    }
}

void ShopLayer::showTabButtons()
{
    for (int i = 0; i < 4; ++i) {
        if (!tabButtons_[i]) {
            continue;
        }
        const bool current = i == tabIndex(currentTab_);
        // The active tab cannot be tapped, so it is not rebuilt for nothing.
        tabButtons_[i]->setEnabled(!current);
        tabButtons_[i]->setTitleTextColor(current ? kActiveTabColor : kWhite);
    }
}

void ShopLayer::addTitle(ShopTab tab)
{
    const int index = tabIndex(tab);
    auto plate = engine::NineSliceSprite::createFromFile(
        "images/CommonImages/label_title.png", engine::Rect(60, 0, 7, 70));
    if (plate) {
        plate->setContentSize(engine::Size(500, 60));
    }
    place(*tabContent_, plate, 470, 423, "titlePlate");
    place(*tabContent_, panelkit::label(kPageTitles[index], kTitleFont, 37, engine::Rgba(kWhite, 255)), 470,
        428, "title", 1);
    if (index > 0) {
        place(*tabContent_,
            panelkit::label(kSubtitles[index], kTabFont, 27, engine::Rgba(kSubtitleColor, 255)), 470, 380,
            "subtitle", 1);
    }
}

// Returns null when the tag has no product or its picture cannot be loaded, and that place then
// stays blank.
engine::RefPtr<engine::Button> ShopLayer::addBuyButton(int tag, float x, float y)
{
    const auto product = ShopProducts::byTag(tag);
    auto button = product ? engine::Button::create(ShopProducts::buttonPicture(*product)) : nullptr;
    if (!button) {
        return nullptr;
    }
    button->setPressZoom(0.05f);
    button->setTag(tag);
    // The payment kind is fixed when the button is built and copied into the handler, since
    // `product` is gone by the time of a tap.
    const bool withCoins = product->payment == ShopPayment::Coins;
    button->setClickCallback([this, tag, withCoins](engine::Button&) {
        playEffectSound(kClickSound);
        if (withCoins) {
            buyWithCoins(tag);
        } else {
            buyWithIAP(tag);
        }
    });
    place(*tabContent_, button, x, y, "buy" + std::to_string(tag), 2);
    return button;
}

void ShopLayer::buildPowerItemsTab()
{
    addTitle(ShopTab::PowerItems);
    // Tags 1 to 4, at x 145, 363, 581 and 799. The other tabs carry on the numbering, ending at 19
    // with the keys.
    for (int i = 0; i < 4; ++i) {
        addBuyButton(1 + i, 145 + 218.0f * i, 255);
    }
    buildInventory();
}

// Shows the six counts from the snapshot rather than the live profile. That lets a rebuild after a
// purchase start from the old numbers before pulseChanges() puts in the new ones.
void ShopLayer::buildInventory()
{
    auto strip = innerFrame(857, 87);
    if (!strip) {
        return;
    }
    place(*tabContent_, strip, 470, 68.5f, "inventory", 1);
    place(*strip, panelkit::label("Current", kTabFont, 32, engine::Rgba(kInventoryColor, 255)), 102, 62,
        "current");
    place(*strip, panelkit::label("Inventory", kTabFont, 32, engine::Rgba(kInventoryColor, 255)), 102, 30,
        "inventoryLabel");
    place(*strip, engine::Sprite::createFromFile("images/CommonImages/arrow_1.png"), 208.5f, 46, "arrow");
    for (int i = 0; i < 6; ++i) {
        char picture[64];
        // The picture numbers start at 01, so index 0 uses shop_item_b01.png.
        std::snprintf(picture, sizeof picture, "images/ShopImages/shop_item_b%02d.png", i + 1);
        auto button = engine::Button::create(picture);
        if (!button) {
            continue;
        }
        button->setPressZoom(-0.05f);
        button->setClickCallback([this, i](engine::Button& tapped) {
            playEffectSound(kClickSound);
            showPowerItemInfo(&tapped, i);
        });
        place(*strip, button, 280 + 100.0f * i, 46, "item" + std::to_string(i));
        place(*button, engine::Sprite::createFromFile("images/CommonImages/label_count.png"), 64, 18, "badge",
            1);
        auto count = panelkit::label(countText(items_[i]), kCountFont, 25, engine::Rgba(kDark, 255));
        place(*button, count, 64, 18, "count", 2);
        // Kept for pulseChanges(), which needs the button to pulse and the label to update.
        itemButtons_[i] = button;
        itemCounts_[i] = count;
    }
}

void ShopLayer::buildStoreTab(ShopTab tab, float y)
{
    addTitle(tab);
    // Coins take tags 5 to 10 and Bingo Chips 11 to 16, six products each.
    const int firstTag = tab == ShopTab::Coins ? 5 : 11;
    for (int i = 0; i < 6; ++i) {
        addBuyButton(firstTag + i, 110 + 145.0f * i, y);
    }
}

void ShopLayer::buildKeysTab()
{
    addTitle(ShopTab::Keys);
    for (int i = 0; i < 3; ++i) {
        addBuyButton(17 + i, 180 + 291.0f * i, 198);
    }
    auto box = innerFrame(135, 60);
    if (!box) {
        return;
    }
    place(*tabContent_, box, 830.5f, 426.5f, "keyBox", 1);
    auto key = engine::Sprite::createFromFile("images/ShopImages/shop_icon_key.png");
    if (key) {
        key->setScale(0.3f);
    }
    place(*box, key, 34, 30, "key");
    // Read from the live profile, so a rebuilt tab shows the new count at once. The label is kept
    // so that showPurchase() can pulse it.
    keyCount_ = panelkit::label(
        countText(UserData::getInstance()->playerData.keys), kCountFont, 27, engine::Rgba(kDark, 255));
    place(*box, keyCount_, 86, 31, "keyCount", 1);
}

void ShopLayer::showPowerItemInfo(engine::Node* node, int index)
{
    if (!bubble_ || !node || index < 0 || index >= 6) {
        return;
    }
    bubble_->removeAllChildren();
    // Cancels the hide still pending from an earlier tap, which would otherwise close the new text
    // too soon.
    bubble_->stopAllActions();
    const engine::Vec2 at = node->getPosition();
    // The button's position is relative to the inventory strip, whose left edge lies at 470 - 857
    // / 2 = 41.5. Item 0 at 280, 46 therefore puts the bubble at 321.5, 114.5.
    bubble_->setPosition(at.x + 41.5f, at.y + 68.5f);
    const float half = bubble_->getContentSize().width / 2;
    const ShopPowerItem& item = ShopProducts::powerItems()[static_cast<std::size_t>(index)];
    place(*bubble_, panelkit::label(std::string(item.name), kTabFont, 21, engine::Rgba(kWhite, 255)), half,
        86, "name");
    auto description
        = panelkit::paragraph(std::string(item.description), kTabFont, 18, engine::Rgba(kDark, 255));
    if (description) {
        // Anchored at the top, so a longer text grows downwards and stays clear of the name.
        description->setAnchor(engine::Vec2(0.5f, 1));
        description->setLineGap(-5);
    }
    place(*bubble_, description, half, 72, "description");
    bubble_->setVisible(true);
    bubble_->runAction(
        engine::Sequence::create(engine::Delay::create(kBubbleSeconds), engine::Hide::create()));
}

void ShopLayer::buyWithCoins(int tag)
{
    purchase_->buyWithCoins(tag);
}

void ShopLayer::onHttpRequestCompleted_SetBuyWithCoins(engine::HttpClient*, engine::HttpResponse* response)
{
    purchase_->onCoinReply(response);
}

void ShopLayer::buyWithIAP(int tag)
{
    purchase_->buyWithIAP(tag);
}

void ShopLayer::onPurchaseAnswer(engine::HttpClient* client, engine::HttpResponse* response, int code)
{
    purchase_->onPurchaseAnswer(client, response, code);
}

void ShopLayer::showPurchase(bool fromCoins)
{
    // The redraw comes first because it replaces the widgets; pulsing before it would animate ones
    // about to be removed. A purchase not made with coins gets the redraw alone.
    refreshTab(currentTab_);
    if (!fromCoins) {
        return;
    }
    if (currentTab_ == ShopTab::Keys && keyCount_) {
        pulse(*keyCount_, 2);
    }
    if (currentTab_ == ShopTab::PowerItems) {
        // The old snapshot is copied before storeItems() overwrites it, as the comparison needs
        // both.
        const std::array<int, 6> before = items_;
        storeItems();
        pulseChanges(before);
    }
}

// Only growth counts: an item going from 2 to 5 pulses and its label changes to 5, while one that
// stayed equal or fell is passed over. A missing button skips its item as well.
void ShopLayer::pulseChanges(const std::array<int, 6>& before)
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] <= before[i] || !itemButtons_[i]) {
            continue;
        }
        pulse(*itemButtons_[i], 1.6f);
        if (itemCounts_[i]) {
            itemCounts_[i]->setText(countText(items_[i]));
        }
    }
}
