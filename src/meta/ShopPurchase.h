#pragma once

#include <functional>
#include <memory>

class Common;
class ResponsePacket;

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

/// The shop's purchase flow, apart from its view: a coin-paid pack bought through the game server,
/// a store pack bought through the platform store and reported by the host, and what either reply
/// does to the profile (a purchase during a round keeps the round's pending tallies). It sends and
/// alerts on the shop's screen and tells the view what happened; the view owns it. Main thread only.
class ShopPurchase {
public:
    /// How long a store failure waits before its alert shows.
    static constexpr float kFailureAlertDelay = 0.5f;
    /// The store's code for a purchase the player cancelled: logged, not shown.
    static constexpr int kCancelledCode = 1;

    /// What the view does at each step.
    struct Steps {
        /// A coin pack the player cannot afford: the alert's button was tapped.
        std::function<void()> notEnoughCoinsClosed;
        /// A coin purchase is about to be sent (the view notes the counts it shows).
        std::function<void()> coinPurchaseSent;
        /// The server confirmed a purchase and the profile took it over.
        std::function<void(bool fromCoins)> purchased;
    };

    ShopPurchase(Common& screen, Steps steps);
    /// Answers still on the way then reach nobody.
    ~ShopPurchase();
    ShopPurchase(const ShopPurchase&) = delete;
    ShopPurchase& operator=(const ShopPurchase&) = delete;

    /// Buys a coin-paid pack (tags 1 to 4 and 17 to 19); any other tag does nothing.
    void buyWithCoins(int tag);
    /// The reply of a coin purchase. When the server cannot tell whether it was done ("outcome
    /// unknown"), the purchase is not sent again: the account is asked for and shown as it stands.
    void onCoinReply(const engine::HttpResponse* response);

    /// Buys a store pack (tags 5 to 16); any other tag does nothing.
    void buyWithIAP(int tag);
    /// The store's answer: the purchase report's reply with code 0, or a failure code and nothing else.
    void onPurchaseAnswer(engine::HttpClient* client, const engine::HttpResponse* response, int code);

    /// The shop left the stage: a store answer that comes later does nothing.
    void stopAnswers();

private:
    void takeOver(ResponsePacket& packet, bool fromCoins);
    void showConnectionError();
    void refreshAfterUnknownOutcome();
    void showPurchaseFailed(int code);

    Common& screen_;
    Steps steps_;
    // The store's answer slot outlives the shop; it reaches the flow only while this is set.
    std::shared_ptr<ShopPurchase*> alive_;
};
