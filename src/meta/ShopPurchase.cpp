#include "meta/ShopPurchase.h"

#include "app/Common.h"
#include "app/ReplyCheck.h"
#include "app/RequestSender.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "app/Toast.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/Locale.h"
#include "host/NativeHelper.h"
#include "host/PendingPurchaseReports.h"
#include "meta/PurchaseNote.h"
#include "meta/RoundTallyMerge.h"
#include "meta/ShopProducts.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr const char* kBuySound = "sounds/buy_success.mp3";
// Key packs have the tags after the store packs.
constexpr int kLastItemTag = 16;

} // namespace

ShopPurchase::ShopPurchase(Common& screen, Steps steps)
    : screen_(screen)
    , steps_(std::move(steps))
{
}

ShopPurchase::~ShopPurchase()
{
    stopAnswers();
}

void ShopPurchase::stopAnswers()
{
    // Clearing the pointer covers a callback that has already locked the slot, and dropping the
    // slot makes later locks fail. buyWithIAP makes a new slot if it is called again.
    if (alive_) {
        *alive_ = nullptr;
        alive_.reset();
    }
}

void ShopPurchase::buyWithCoins(int tag)
{
    const auto product = ShopProducts::byTag(tag);
    if (!product || product->payment != ShopPayment::Coins) {
        return;
    }
    const PlayerData& player = UserData::getInstance()->playerData;
    // A balance equal to the price is enough: 700 coins buy the pack with tag 1.
    if (player.coins < product->price) {
        screen_.showAlert(
            "Not Enough Coins", "You do not have enough Coins.\nGo and get some now!",
            [this] {
                if (steps_.notEnoughCoinsClosed) {
                    steps_.notEnoughCoinsClosed();
                }
            },
            true, true);
        return;
    }
    if (steps_.coinPurchaseSent) {
        steps_.coinPurchaseSent();
    }
    // The product id is a string_view, which does not promise a terminator, so it is copied into a
    // string before it is formatted with %s.
    const std::string fields
        = ServerRequest::fields("%d::%s", player.userId, std::string(product->productId).c_str());
    // Tags 17 to 19 go to the key endpoint and 1 to 4 to the item endpoint; store tags were turned
    // away above.
    auto request = ServerRequest::create(
        tag > kLastItemTag ? ServerEndpoint::SetBuyKeys : ServerEndpoint::SetBuyItems, fields);
    RequestSender(engine::Director::getInstance().services().httpClient(), screen_)
        .send(
            request, [this](engine::HttpClient*, engine::HttpResponse* response) { onCoinReply(response); });
}

void ShopPurchase::onCoinReply(const engine::HttpResponse* response)
{
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    if (result.failure == ReplyFailure::Request) {
        showConnectionError();
        screen_.stopIndicator();
        return;
    }
    if (!result) {
        // A coin purchase has no order id: sending it again could buy twice. When the server cannot
        // tell whether it was done, the game asks for the account as the server holds it instead.
        const auto packet = ResponsePacket::create(response->body());
        if (packet && packet->status == ResponsePacket::kOutcomeUnknown) {
            refreshAfterUnknownOutcome();
            return;
        }
        screen_.stopIndicator();
        return;
    }
    // The server names a done purchase in `message`; a refusal (too few coins, an unknown pack) also
    // carries a message, with a non-zero status, and must not count as a purchase.
    if (result.packet->message.empty()) {
        screen_.stopIndicator();
        return;
    }
    takeOver(*result.packet, true);
    screen_.stopIndicator();
}

void ShopPurchase::refreshAfterUnknownOutcome()
{
    engine::Services& services = engine::Director::getInstance().services();
    RequestSender(services.httpClient(), screen_)
        .send(ServerRequest::createRewardInfo(
                  UserData::getInstance()->playerData.userId, services.locale().languageCode()),
            [this](engine::HttpClient*, engine::HttpResponse* reply) {
                ReplyCheck::Result account = ReplyCheck::check(reply, true, false);
                if (account) {
                    UserData::getInstance()->refreshWithResponsePacket(*account.packet);
                    UserData::getInstance()->refreshNumber();
                    if (steps_.purchased) {
                        steps_.purchased(true);
                    }
                }
                screen_.showAlert("PURCHASE NOT CONFIRMED",
                    "The server could not confirm the purchase.\nYour balance shows what it holds.", nullptr,
                    true, true);
                screen_.stopIndicator();
            });
}

void ShopPurchase::buyWithIAP(int tag)
{
    const auto product = ShopProducts::byTag(tag);
    if (!product || product->payment != ShopPayment::Store) {
        return;
    }
    if (!alive_) {
        alive_ = std::make_shared<ShopPurchase*>(this);
    }
    screen_.startIndicator();
    // Purchases the server has not answered yet go first, so an earlier charge is granted before the
    // player pays again. The store's answer may come after the shop is gone (a scene change): it then
    // does nothing.
    std::weak_ptr<ShopPurchase*> flow = alive_;
    // The callbacks may run after this call has returned, so they hold their own copy of the id
    // and a weak reference to the slot.
    std::string productId(product->productId);
    PendingPurchaseReports::sendThen(screen_, [flow, productId] {
        NativeHelper::purchaseProduct(productId, UserData::getInstance()->playerData.userId,
            [flow](engine::HttpClient* client, engine::HttpResponse* response, int code) {
                const auto alive = flow.lock();
                if (alive && *alive) {
                    (*alive)->onPurchaseAnswer(client, response, code);
                }
            });
    });
}

void ShopPurchase::onPurchaseAnswer(
    engine::HttpClient* client, const engine::HttpResponse* response, int code)
{
    if (!client && !response && code >= 1) {
        if (code == kCancelledCode) {
            engine::Log::print("Error %d in request", code);
        } else {
            showPurchaseFailed(code);
        }
        screen_.stopIndicator();
        return;
    }
    if (!response) {
        screen_.stopIndicator();
        return;
    }
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    if (result) {
        takeOver(*result.packet, false);
    } else if (result.failure == ReplyFailure::Request) {
        showConnectionError();
    } else if (const auto packet = ResponsePacket::create(response->body());
               !packet || !packet->isSettled()) {
        // The store has charged and the server did not book it: the report is kept and goes again,
        // and the player knows the purchase is not lost.
        ReplyCheck::showPurchasePending(screen_);
    }
    screen_.stopIndicator();
}

void ShopPurchase::takeOver(ResponsePacket& packet, bool fromCoins)
{
    UserData* profile = UserData::getInstance();
    const PlayerData before = profile->playerData;
    if (ScreenRegistry::roundInProgress()) {
        mergeRoundTallies(packet.playerData, profile->rewardData);
    }
    profile->refreshWithResponsePacket(packet);
    if (!fromCoins) {
        profile->refreshNumber();
    }
    Common::playEffectSound(kBuySound);
    // The player sees what the tap bought: a purchase is over in one tap.
    const std::string note = PurchaseNote::of(before, profile->playerData);
    if (!note.empty() && screen_.contentNode) {
        Toast::show(*screen_.contentNode, note);
    }
    if (steps_.purchased) {
        steps_.purchased(fromCoins);
    }
}

void ShopPurchase::showConnectionError()
{
    ReplyCheck::showConnectionAlert(screen_, [] { ScreenRegistry::restartStartUp(); });
}

void ShopPurchase::showPurchaseFailed(int code)
{
    screen_.scheduleOnce(
        [this, code](float) {
            // The fixed text has 32 characters and an int needs at most 11, so 64 bytes hold any
            // code.
            char message[64];
            std::snprintf(message, sizeof message, "Purchase has been failed: code #%d", code);
            screen_.showAlert("PURCHASE FAILED", message, nullptr, true, true);
        },
        kFailureAlertDelay, "purchaseFailed");
}
