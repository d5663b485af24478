/*
 * Drives the shop popup through taps, with account figures fed in by the fixture and answers
 * scripted by each test, and checks what it shows, sends and leaves in UserData. Two purchase
 * paths run through it. Packs paid in coins are checked against the balance on the device and then
 * sent to the server, while packs bought in the store wait for the host's answer from the main
 * thread queue and are then reported to the server. A purchase keeps the shop busy until its
 * answer is handled. Loops that open a shop in each pass take the old one away first, by removing
 * it or changing the scene, because lookups go by the name ShopLayer.
 */
#include "ShopTestSupport.h"

#include "app/ServerRequest.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpResponse.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "hosts/desktop/DesktopHost.h"
#include "meta/ShopProducts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shoptest::reply;

class ShopLayerTest : public shoptest::ShopFixture {
protected:
    // Gives null when the path is missing or names something other than a button, so a caller that
    // dereferences the result relies on the node being there.
    engine::Button* button(const std::string& path) const
    {
        return dynamic_cast<engine::Button*>(harness.driver.find("ShopLayer/content/panel/" + path));
    }

    std::string popupTitle() const { return text("ShopLayer/popup/panel/title"); }

    // Counts the plays in the whole audio record, which the tests here do not clear, so a test
    // with several purchases has to compare against an earlier count.
    int effectCount(const std::string& path) const
    {
        int count = 0;
        for (const std::string& played : screentest::effectsPlayed(*harness.audio)) {
            count += played == path ? 1 : 0;
        }
        return count;
    }

    // The popup's one button ("Okay").
    void tapOkay() { ASSERT_TRUE(harness.driver.tap("ShopLayer/popup/panel/yes")); }
};

TEST_F(ShopLayerTest, EachTabShowsItsPacksAndTitlesWithOnlyItsOwnTabButtonDisabled)
{
    const struct {
        ShopTab tab;
        const char* title;
        const char* subtitle;
        std::vector<int> tags;
    } tabs[] = {
        { ShopTab::PowerItems, "Buy Power Items", "", { 1, 2, 3, 4 } },
        { ShopTab::Coins, "Buy Coins", "Buy Coins to Purchase Power Items & Keys", { 5, 6, 7, 8, 9, 10 } },
        { ShopTab::BingoChips, "Buy Bingo Chips", "Buy Bingo Chips to purchase BINGO Cards and more!",
            { 11, 12, 13, 14, 15, 16 } },
        { ShopTab::Keys, "Buy Keys", "Buy more Keys to open more Treasure Chests!", { 17, 18, 19 } },
    };
    receive(R"("keys":"12")");
    // Starts on Keys, the last row of the table, so each tap in the loop moves to a different tab.
    // Starting on the first row's tab would begin with a tap on a disabled button.
    ShopLayer* shop = open(ShopTab::Keys);
    ASSERT_NE(shop, nullptr);
    for (const auto& row : tabs) {
        const int value = static_cast<int>(row.tab);
        SCOPED_TRACE(value);
        ASSERT_TRUE(harness.driver.tap("ShopLayer/content/panel/tab" + std::to_string(value)));
        EXPECT_EQ(shop->currentTab(), row.tab);
        EXPECT_EQ(text("ShopLayer/content/panel/tabContent/title"), row.title);
        EXPECT_EQ(text("ShopLayer/content/panel/tabContent/subtitle"), row.subtitle);
        int shown = 0;
        // Goes through the whole catalogue and not only the expected packs, so a pack shown on a
        // foreign tab is caught too. The tags column serves just for its length: 4, 6, 6 and 3.
        for (const ShopProduct& product : ShopProducts::all()) {
            engine::Node* buy = content("buy" + std::to_string(product.tag));
            const bool onThisTab = product.tab == row.tab;
            EXPECT_EQ(buy != nullptr, onThisTab) << product.tag;
            shown += buy ? 1 : 0;
        }
        EXPECT_EQ(shown, static_cast<int>(row.tags.size()));
        for (int other = 1; other <= 4; ++other) {
            EXPECT_EQ(button("tab" + std::to_string(other))->isEnabled(), other != value) << other;
        }
        EXPECT_EQ(content("inventory") != nullptr, row.tab == ShopTab::PowerItems);
        EXPECT_EQ(
            text("ShopLayer/content/panel/tabContent/keyBox/keyCount"), row.tab == ShopTab::Keys ? "12" : "");
    }
    // Read after the loop, so it covers the images of all four tabs.
    EXPECT_FALSE(harness.logContains("Missing asset"));
}

TEST_F(ShopLayerTest, CoinPacksAreSentAtExactlyTheirPriceAndRefusedOneCoinBelowIt)
{
    const struct {
        int tag;
        ShopTab tab;
        const char* address;
    } packs[] = {
        { 1, ShopTab::PowerItems, "/user_new/setBuyItems?buyItemsInfo=" },
        { 4, ShopTab::PowerItems, "/user_new/setBuyItems?buyItemsInfo=" },
        { 17, ShopTab::Keys, "/user_new/setBuyKeys?buyKeysInfo=" },
        { 19, ShopTab::Keys, "/user_new/setBuyKeys?buyKeysInfo=" },
    };
    for (const auto& pack : packs) {
        SCOPED_TRACE(pack.tag);
        const ShopProduct product = *ShopProducts::byTag(pack.tag);
        const std::string buy = "buy" + std::to_string(pack.tag);

        receive("\"coins\":\"" + std::to_string(product.price) + "\"");
        ShopLayer* shop = open(pack.tab);
        // The transport's history runs on through the passes, so requests are counted from this
        // point.
        const std::size_t before = harness.transport->sent().size();
        ASSERT_TRUE(harness.driver.tap(content(buy)));
        ASSERT_EQ(harness.transport->sent().size(), before + 1);
        const std::string expected
            = std::string(pack.address) + ServerRequest::payload("7::" + std::string(product.productId));
        const std::string& url = harness.transport->sent().back().url;
        // Only the end of the URL is compared, which leaves the server's base address out of the
        // test. The payload joins the user id 7 and the product id.
        EXPECT_EQ(url.substr(url.size() - expected.size()), expected);
        EXPECT_TRUE(busy());
        // The busy indicator blocks the shop while the purchase is on the way.
        harness.driver.tap("ShopLayer/content/panel/tab2");
        // tab2 is the Coins tab, which no row starts on, so a tap that got through would show as a
        // change of tab.
        EXPECT_EQ(shop->currentTab(), pack.tab);
        // Ends the pending purchase before its shop is removed, so that no answer is left
        // outstanding for the second half of the pass.
        harness.transport->fail("setBuy", "dropped");
        harness.driver.advanceFrames(1);
        shop->removeFromParent();

        receive("\"coins\":\"" + std::to_string(product.price - 1) + "\"");
        shop = open(pack.tab);
        ASSERT_TRUE(harness.driver.tap(content(buy)));
        // Still only the request from the first half: the refusal is decided on the device,
        // without asking the server.
        EXPECT_EQ(harness.transport->sent().size(), before + 1);
        EXPECT_EQ(popupTitle(), "Not Enough Coins");
        EXPECT_EQ(
            text("ShopLayer/popup/panel/message"), "You do not have enough Coins.\nGo and get some now!");
        EXPECT_NE(harness.driver.find("ShopLayer/popup/panel/icon"), nullptr);
        harness.driver.advance(0.5);
        tapOkay();
        EXPECT_EQ(shop->currentTab(), ShopTab::Coins);
        EXPECT_EQ(harness.driver.find("ShopLayer/popup"), nullptr);
        shop->removeFromParent();
    }
}

TEST_F(ShopLayerTest, ARefusedOrUnreadableCoinReplyChangesNothing)
{
    // The first two carry status 0 and new balances, but an empty or absent message still makes a
    // coin purchase count as refused. The third has a refusing status and the last cannot be
    // parsed at all.
    const std::string refused[] = {
        reply(R"("coins":"0","item_single":"9")", R"({"status":0,"message":""})"),
        reply(R"("coins":"0","item_single":"9")", R"({"status":0})"),
        R"({"result_packet":{"status":2,"message":"not enough coins"}})",
        "not a document",
    };
    receive(R"("coins":"5000","item_single":"1")");
    // One shop serves all four replies, so each refusal has to free it for the next tap.
    ShopLayer* shop = open(ShopTab::PowerItems);
    for (const std::string& body : refused) {
        SCOPED_TRACE(body);
        ASSERT_TRUE(harness.driver.tap(content("buy1")));
        ASSERT_TRUE(harness.transport->reply("setBuyItems", 200, body));
        harness.driver.advanceFrames(1);
        EXPECT_FALSE(busy());
        EXPECT_EQ(UserData::getInstance()->playerData.coins, 5000);
        EXPECT_EQ(UserData::getInstance()->playerData.itemSingle, 1);
        // Item 2 is the single-cell item, so its label goes with item_single.
        EXPECT_EQ(text("ShopLayer/content/panel/tabContent/inventory/item2/count"), "1");
        EXPECT_EQ(harness.driver.find("ShopLayer/popup"), nullptr);
    }
    EXPECT_EQ(effectCount("sounds/buy_success.mp3"), 0);
    EXPECT_EQ(shop->currentTab(), ShopTab::PowerItems);
}

TEST_F(ShopLayerTest, ACoinPurchaseOfUnknownOutcomeIsNeverSentAgainAndTheAccountIsShownAsTheServerHoldsIt)
{
    receive(R"("coins":"1000","keys":"3")");
    open(ShopTab::Keys);
    ASSERT_TRUE(harness.driver.tap(content("buy17")));
    // Status 10 leaves open whether the server carried the purchase out. Sending it again could
    // charge twice, so the shop asks for the account through getRewardInfo instead.
    ASSERT_TRUE(harness.transport->reply("setBuyKeys", 200,
        R"({"result_packet":{"status":10,"message":"server error, the outcome is unknown"}})"));
    harness.driver.advanceFrames(1);
    int purchases = 0;
    // Looks through everything sent and not just the waiting requests, so a repeat would be
    // counted even if it had already been answered.
    for (const auto& sent : harness.transport->sent()) {
        purchases += sent.url.find("setBuyKeys") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(purchases, 1) << "a coin purchase is never sent again by itself";
    EXPECT_TRUE(busy()) << "asking for the account";
    // The server did it after all: the account shows the keys and the coins it holds.
    ASSERT_TRUE(harness.transport->reply("getRewardInfo", 200, reply(R"("coins":"0","keys":"8")")));
    harness.driver.advanceFrames(1);
    EXPECT_EQ(UserData::getInstance()->playerData.keys, 8);
    EXPECT_EQ(UserData::getInstance()->playerData.coins, 0);
    // The popup appears although the new figures, 8 keys after 3 and no coins after 1000, show
    // that the purchase went through.
    EXPECT_EQ(popupTitle(), "PURCHASE NOT CONFIRMED");
    EXPECT_FALSE(busy());
}

TEST_F(ShopLayerTest, APowerPackPulsesExactlyTheItemsWhoseCountsRose)
{
    receive(R"("coins":"800","item_coins":"2","item_chips":"2","item_single":"2","item_double":"2",)"
            R"("item_instant":"2","item_chest":"2")");
    ShopLayer* shop = open(ShopTab::PowerItems);
    ASSERT_TRUE(harness.driver.tap(content("buy1")));
    ASSERT_TRUE(harness.transport->reply("setBuyItems", 200,
        reply(R"("coins":"100","item_coins":"2","item_chips":"5","item_single":"2","item_double":"3",)"
              R"("item_instant":"2","item_chest":"1")")));
    harness.driver.advanceFrames(1);

    // The items stand in the order coins, chips, single, double, instant, chest, and all start at
    // 2. Chips rise to 5 and double to 3. The chest item falls to 1: its label keeps the 2 and
    // does not pulse, while itemSnapshot() already holds the 1.
    const std::vector<std::string> counts = { "2", "5", "2", "3", "2", "2" };
    const std::vector<bool> rose = { false, true, false, true, false, false };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const std::string item = "inventory/item" + std::to_string(i);
        EXPECT_EQ(text("ShopLayer/content/panel/tabContent/" + item + "/count"), counts[i]);
        // A running action is taken as the sign of a pulse, so an item whose count did not rise
        // must have none.
        EXPECT_EQ(content(item)->getRunningActionCount() > 0, rose[i]);
    }
    EXPECT_EQ(shop->itemSnapshot(), (std::array<int, 6> { 2, 5, 2, 3, 2, 1 }));
    EXPECT_EQ(UserData::getInstance()->playerData.coins, 100);
    EXPECT_EQ(effectCount("sounds/buy_success.mp3"), 1);
    EXPECT_FALSE(busy());
    // One tap bought it: the toast says what came.
    EXPECT_EQ(text("ShopLayer/content/toast/text"), "+3 Power Items");
    // The pulse takes its first step in the frame that delivers the reply.
    harness.driver.advance(0.3 - 1.0 / 60);
    // The peak comes 0.3 seconds in, of which the delivering frame has already used 1/60. By 0.7
    // seconds the scale is back at 1.
    EXPECT_NEAR(content("inventory/item1")->getScale(), 1.6f, 1e-3);
    harness.driver.advance(0.4);
    EXPECT_NEAR(content("inventory/item1")->getScale(), 1.0f, 1e-3);
}

TEST_F(ShopLayerTest, AKeyPackPulsesTheKeyCount)
{
    receive(R"("coins":"1000","keys":"3")");
    open(ShopTab::Keys);
    ASSERT_TRUE(harness.driver.tap(content("buy17")));
    ASSERT_TRUE(harness.transport->reply("setBuyKeys", 200, reply(R"("coins":"0","keys":"8")")));
    harness.driver.advanceFrames(1);
    // Fetched after the reply has been handled and then used through the whole pulse, so the tab
    // must not rebuild its content in the meantime, or the pointer would go stale.
    engine::Node* count = content("keyBox/keyCount");
    EXPECT_EQ(text("ShopLayer/content/panel/tabContent/keyBox/keyCount"), "8");
    EXPECT_EQ(text("ShopLayer/content/toast/text"), "+5 Keys");
    // This pulse has three legs: up to 2.0 at 0.3 seconds, below its resting size to 0.8 at 0.6,
    // and back to 1.0 at 0.7. The first wait is shorter by the frame that delivered the reply.
    harness.driver.advance(0.3 - 1.0 / 60);
    EXPECT_NEAR(count->getScale(), 2.0f, 1e-3);
    harness.driver.advance(0.3);
    EXPECT_NEAR(count->getScale(), 0.8f, 1e-3);
    harness.driver.advance(0.1);
    EXPECT_NEAR(count->getScale(), 1.0f, 1e-3);
}

TEST_F(ShopLayerTest, StoreFailuresAreSilentForACancelAndShownWithTheirCodeOtherwise)
{
    const struct {
        int code;
        bool withHost; // without a host the purchase answers code 100 at once
        const char* message;
    } failures[] = {
        { 1, true, nullptr },
        { 7, true, "Purchase has been failed: code #7" },
        { 100, false, "Purchase has been failed: code #100" },
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.code);
        DesktopHost host(harness.services());
        host.config().storeSucceeds = false;
        host.config().storeFailureCode = failure.code;
        NativeHelper::setHost(failure.withHost ? &host : nullptr);
        // The log check below must not match a line that was written before this pass.
        harness.logged.clear();
        receive(R"("coins":"0")");
        ShopLayer* shop = open(ShopTab::Coins);
        ASSERT_TRUE(harness.driver.tap(content("buy5")));
        // The host's answer waits in this queue, and the shop learns of the failure only when it
        // is drained.
        NativeHelper::mainThreadQueue().drain();
        EXPECT_FALSE(busy());
        // The popup is held back: it must be absent after 0.45 seconds and present after 0.55.
        harness.driver.advance(0.45);
        EXPECT_EQ(harness.driver.find("ShopLayer/popup"), nullptr);
        harness.driver.advance(0.1);
        if (failure.message) {
            EXPECT_EQ(popupTitle(), "PURCHASE FAILED");
            EXPECT_EQ(text("ShopLayer/popup/panel/message"), failure.message);
        } else {
            // A cancel shows no popup at all, so another full second passes before its absence
            // counts. What it leaves behind is a log line.
            harness.driver.advance(1);
            EXPECT_EQ(harness.driver.find("ShopLayer/popup"), nullptr);
            EXPECT_TRUE(harness.logContains("Error 1 in request"));
        }
        // The host lives for one pass, so NativeHelper has to let go of it before it goes out of
        // scope; otherwise it would keep a pointer to a destroyed object.
        NativeHelper::setHost(nullptr);
        shop->removeFromParent();
    }
}

TEST_F(ShopLayerTest, AStorePurchaseTakesOverTheReportsReplyUnlessItIsRefused)
{
    // For the report of a store purchase, status 0 is enough even with an empty message, unlike
    // the reply to a coin purchase. Both rows are answered with 60 chips in the account, so
    // staying at 10 shows that a refused reply is ignored.
    const struct {
        const char* result;
        int chips;
    } replies[] = {
        { R"({"status":0,"message":""})", 60 },
        { R"({"status":4,"message":"refused"})", 10 },
    };
    DesktopHost host(harness.services());
    NativeHelper::setHost(&host);
    for (const auto& row : replies) {
        SCOPED_TRACE(row.result);
        receive(R"("chips":"10")");
        ShopLayer* shop = open(ShopTab::BingoChips);
        // Sounds add up over both passes, so each one compares with its own starting count.
        const int sounds = effectCount("sounds/buy_success.mp3");
        ASSERT_TRUE(harness.driver.tap(content("buy12")));
        EXPECT_TRUE(busy());
        // The store's success reaches the shop here, and the shop then sends the setPaylog report
        // that the next step answers. Without the drain there would be no such request to reply
        // to.
        NativeHelper::mainThreadQueue().drain();
        ASSERT_TRUE(
            harness.transport->reply("/user_new/setPaylog", 200, reply(R"("chips":"60")", row.result)));
        harness.driver.advanceFrames(1);
        EXPECT_FALSE(busy());
        EXPECT_EQ(UserData::getInstance()->playerData.chips, row.chips);
        // The panel's text is checked beside the number, since the player sees the text and both
        // have to follow the reply.
        EXPECT_EQ(UserData::getInstance()->panelText().chips, std::to_string(row.chips));
        EXPECT_EQ(effectCount("sounds/buy_success.mp3"), sounds + (row.chips == 60 ? 1 : 0));
        shop->removeFromParent();
    }
    NativeHelper::setHost(nullptr);
}

TEST_F(ShopLayerTest, AFailedRequestShowsTheConnectionErrorAndRestartsAtTheLoadingScene)
{
    // The first two ways fail a coin purchase, one with an HTTP error and one without any reply;
    // the third hands a 502 straight to the handler for store purchases.
    enum class Way { CoinReply500, CoinNoReply, StoreReply502 };
    for (Way way : { Way::CoinReply500, Way::CoinNoReply, Way::StoreReply502 }) {
        SCOPED_TRACE(static_cast<int>(way));
        // Okay replaces the running scene, so each pass needs a new one, and the fixture's screen
        // pointer has to move along with it.
        auto scene = makeScene<Common>();
        screen = dynamic_cast<Common*>(scene->getChildren().front().get());
        harness.driver.runScene(scene);
        int built = 0;
        engine::RefPtr<engine::Scene> loading = makeScene<Common>();
        // The factory refers to this pass's built and loading, so it has to be installed anew in
        // each pass, before Okay can call for it.
        ScreenRegistry::scenes().loading = [&](bool startUp) {
            EXPECT_TRUE(startUp);
            ++built;
            return loading;
        };
        harness.logged.clear();
        receive(R"("coins":"5000")");
        ShopLayer* shop = open(ShopTab::PowerItems);
        if (way == Way::StoreReply502) {
            // Makes the shop busy by hand, as a tapped purchase would, so that the busy() check
            // below has a state to see end.
            shop->startIndicator();
            auto response = engine::makeRef<engine::HttpResponse>(nullptr, false, 502, "", "");
            shop->onPurchaseAnswer(nullptr, response.get(), 0);
        } else {
            ASSERT_TRUE(harness.driver.tap(content("buy1")));
            if (way == Way::CoinReply500) {
                harness.transport->reply("setBuyItems", 500, "");
            } else {
                harness.transport->fail("setBuyItems", "refused");
            }
            harness.driver.advanceFrames(1);
        }
        EXPECT_FALSE(busy());
        EXPECT_EQ(popupTitle(), "Connection Error!");
        EXPECT_TRUE(harness.logContains(way == Way::CoinReply500 ? "Error 500 in request"
                : way == Way::CoinNoReply                        ? "Error 0 in request"
                                                                 : "Error 502 in request"));
        harness.driver.advance(0.5);
        tapOkay();
        // The new scene takes over with a frame, so the driver's scene is compared only after one
        // has run.
        harness.driver.advanceFrames(1);
        EXPECT_EQ(built, 1);
        EXPECT_EQ(harness.driver.scene(), loading.get());
    }
}

TEST_F(ShopLayerTest, TheCloseCallbackRunsOnceAfterTheShopIsGone)
{
    int calls = 0;
    engine::Node* closeButton = nullptr;
    // The lambda refers to shop and closeButton before either holds its final value. This works
    // because it runs only on a later tap; a call from inside open() would read shop
    // uninitialised.
    ShopLayer* shop = open(ShopTab::Keys, [&](engine::Node* pressed) {
        ++calls;
        EXPECT_EQ(pressed, closeButton);
        // The shop has left the screen but must still exist while its callback runs, since
        // getParent() is called on it.
        EXPECT_EQ(shop->getParent(), nullptr);
        EXPECT_EQ(harness.driver.find("ShopLayer"), nullptr);
    });
    closeButton = harness.driver.find("ShopLayer/content/panel/closeButton");
    ASSERT_NE(closeButton, nullptr);
    // Keeps the position and not the node: the first tap takes the button away with the shop, and
    // the second has to press the same spot without touching the old pointer.
    const engine::Vec2 at = closeButton->localToWorld(closeButton->getAnchorInPoints());
    ASSERT_TRUE(harness.driver.tap(at));
    harness.driver.tap(at);
    harness.driver.advance(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(effectCount("sounds/click.mp3"), 1);
}

TEST_F(ShopLayerTest, TheInfoBubbleShowsTheTappedItemForFiveSecondsFromTheLastTap)
{
    open(ShopTab::PowerItems);
    engine::Node* bubble = harness.driver.find("ShopLayer/content/panel/bubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isVisible());

    ASSERT_TRUE(harness.driver.tap(content("inventory/item2")));
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(text("ShopLayer/content/panel/bubble/name"), "Single Cell");
    const engine::Vec2 item = content("inventory/item2")->getPosition();
    // The bubble sits at a fixed offset from its item: an item at (100, 50) puts it at (141.5,
    // 118.5).
    EXPECT_EQ(bubble->getPosition(), engine::Vec2(item.x + 41.5f, item.y + 68.5f));
    harness.driver.advance(3);
    ASSERT_TRUE(harness.driver.tap(content("inventory/item4")));
    EXPECT_EQ(text("ShopLayer/content/panel/bubble/name"), "Instant Bingo");
    EXPECT_EQ(
        text("ShopLayer/content/panel/bubble/description"), "Instant bingo if you\ndaub on selected cell");
    // The two children are the name and the description: a second tap has to replace the first
    // item's texts and not add to them.
    EXPECT_EQ(bubble->getChildCount(), 2u);
    // This is 7.9 seconds after the first tap but 4.9 after the second, so a timer left over from
    // the first would already have hidden the bubble. The next step reaches 5.1.
    harness.driver.advance(4.9);
    EXPECT_TRUE(bubble->isVisible());
    harness.driver.advance(0.2);
    EXPECT_FALSE(bubble->isVisible());

    ASSERT_TRUE(harness.driver.tap(content("inventory/item0")));
    // Changing the tab hides the bubble at once, without waiting for the five seconds.
    ASSERT_TRUE(harness.driver.tap("ShopLayer/content/panel/tab4"));
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(ShopLayerTest, APurchaseDuringARoundAddsTheRoundsPendingTallies)
{
    UserData* profile = UserData::getInstance();
    // In a round the pending sums are added to the server's figures: chips 50 - 4 - 2 = 44, single
    // 5 - 1 = 4, chest 6 - 3 = 3. Outside a round the figures are taken as they come. The double
    // item has no tally and ends at 1 either way.
    profile->setRewardChange(RewardDataType::COST, -4);
    profile->setRewardChange(RewardDataType::CHIP_CHANGED, -2);
    profile->setRewardChange(RewardDataType::ITEM_SINGLE, -1);
    profile->setRewardChange(RewardDataType::ITEM_CHEST, -3);
    profile->setRewardChange(RewardDataType::COIN, 500); // not merged: the round report sends it
    // The tallies are set once for both passes, so the purchase outside a round, which goes first,
    // must leave them untouched for the second.
    for (bool inRound : { false, true }) {
        SCOPED_TRACE(inRound);
        ScreenRegistry::setRoundCheck([inRound] { return inRound; });
        receive(R"("coins":"700")");
        ShopLayer* shop = open(ShopTab::PowerItems);
        ASSERT_TRUE(harness.driver.tap(content("buy1")));
        harness.transport->reply("setBuyItems", 200,
            reply(R"("coins":"0","chips":"50","item_single":"5","item_chest":"6","item_double":"1")"));
        harness.driver.advanceFrames(1);
        const PlayerData& player = profile->playerData;
        EXPECT_EQ(player.chips, inRound ? 44 : 50);
        EXPECT_EQ(player.itemSingle, inRound ? 4 : 5);
        EXPECT_EQ(player.itemChest, inRound ? 3 : 6);
        EXPECT_EQ(player.itemDouble, 1);
        EXPECT_EQ(player.coins, 0);
        shop->removeFromParent();
    }
}

TEST_F(ShopLayerTest, TheStatusPanelsMoneyButtonsOpenTheShopOnTheirTabs)
{
    // The panel is shared, not created by the screen, so it has to be put on this screen by hand
    // before its buttons can be tapped.
    screen->addChild(engine::RefPtr<engine::Node>(StatusPanel::shared()), 10);
    const struct {
        const char* button;
        ShopTab tab;
    } buttons[] = { { "coinsButton", ShopTab::Coins }, { "chipsButton", ShopTab::BingoChips } };
    for (const auto& row : buttons) {
        SCOPED_TRACE(row.button);
        ASSERT_TRUE(harness.driver.tap(row.button));
        auto* shop = dynamic_cast<ShopLayer*>(screen->childNamed("ShopLayer"));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->currentTab(), row.tab);
        EXPECT_EQ(shop->getZOrder(), Common::kPopupZOrder);
        // With the old shop gone, the next lookup by name can only find the one that its own
        // button opened.
        shop->removeFromParent();
    }
}

} // namespace
