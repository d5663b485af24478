#pragma once

#include "app/TabbedPopup.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "meta/ShopTab.h"

#include <array>
#include <functional>
#include <memory>

class ShopPurchase;

namespace engine {
class Button;
class HttpClient;
class HttpResponse;
class Label;
class NineSliceSprite;
class Sprite;
} // namespace engine

/// The shop popup: power-item and key packs paid with coins through the game server, coin and Bingo
/// Chip packs paid through the platform store, on four tabs. Callers add it on top of their screen
/// (z-order 1000, 2000 over a popup) on a chosen tab; the close button removes it and then calls the
/// close callback. This is the view; its `ShopPurchase` runs the purchases, and every purchase the
/// server confirms refreshes the player profile and the tab on show. Main thread only.
class ShopLayer : public TabbedPopup {
public:
    /// Called once after the shop has been removed, with the pressed close button.
    using CloseCallback = std::function<void(engine::Node*)>;

    /// The panel's size.
    static constexpr float kPanelWidth = 940;
    static constexpr float kPanelHeight = 535;
    /// Z-order of the info bubble in the panel.
    static constexpr int kBubbleZOrder = 100;
    /// How long the info bubble shows.
    static constexpr float kBubbleSeconds = 5;

    /// A shop showing `tab`; null if the base popup cannot be set up.
    static engine::RefPtr<ShopLayer> create(CloseCallback onClose, ShopTab tab);

    /// Adds a shop on `tab` to `parent` at `zOrder` and returns it (null when it could not be built).
    static ShopLayer* open(engine::Node& parent, ShopTab tab, CloseCallback onClose, int zOrder);

    ~ShopLayer() override;

    /// Switches to a tab and rebuilds its content; the info bubble hides.
    void refreshTab(ShopTab tab);

    /// Copies the six item counts from the profile into the snapshot the Power Items tab shows.
    void storeItems();

    /// Shows the info bubble of inventory item `index` above its button for 5 s.
    void showPowerItemInfo(engine::Node* node, int index);

    /// Buys a coin-paid pack (tags 1 to 4 and 17 to 19); any other tag does nothing.
    void buyWithCoins(int tag);

    /// Buys a store pack (tags 5 to 16); any other tag does nothing.
    void buyWithIAP(int tag);

    /// The reply of a coin purchase.
    void onHttpRequestCompleted_SetBuyWithCoins(engine::HttpClient* client, engine::HttpResponse* response);

    /// The store's answer: the purchase report's reply with code 0, or a failure code and nothing else.
    void onPurchaseAnswer(engine::HttpClient* client, engine::HttpResponse* response, int code);

    /// The tab last shown.
    ShopTab currentTab() const { return currentTab_; }
    /// The item counts the Power Items tab shows.
    const std::array<int, 6>& itemSnapshot() const { return items_; }

    /// Leaves the stage: answers still on the way then do nothing.
    void onExit() override;

protected:
    ShopLayer() = default;
    bool initShop(CloseCallback onClose, ShopTab tab);

private:
    void buildBubble();
    void close(engine::Button& button);
    void showTabButtons();
    void addTitle(ShopTab tab);
    void buildPowerItemsTab();
    void buildInventory();
    void buildStoreTab(ShopTab tab, float y);
    void buildKeysTab();
    engine::RefPtr<engine::Button> addBuyButton(int tag, float x, float y);
    void showPurchase(bool fromCoins);
    void pulseChanges(const std::array<int, 6>& before);

    CloseCallback onClose_;
    ShopTab currentTab_ = ShopTab::None;
    std::array<int, 6> items_ {};
    engine::RefPtr<engine::Sprite> bubble_;
    std::array<engine::RefPtr<engine::Button>, 6> itemButtons_;
    std::array<engine::RefPtr<engine::Label>, 6> itemCounts_;
    engine::RefPtr<engine::Label> keyCount_;
    std::unique_ptr<ShopPurchase> purchase_;
};
