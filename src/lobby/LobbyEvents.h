#pragma once

#include "engine/core/RefPtr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Common;

namespace engine {
class Button;
class HttpClient;
class HttpResponse;
} // namespace engine

/// The lobby's offers and its social entry: the event check
/// ("/notice/checkEvent") with the promotion and event popups it opens, the event purchase through the
/// host's store, and the social button (the social popup for a connected Facebook player, a sign-in
/// offer otherwise). The lobby owns one and calls it from its buttons:
///
///     events_ = std::make_unique<LobbyEvents>(*this);
///     events_->getEventData();                                    // the event button
///     events_->menuActionSocial(*socialButton, [this] { refreshMessageCount(); });
///
/// Its requests sit in the lobby's pending list, so they end with the lobby. Main thread only.
class LobbyEvents {
public:
    /// Z-orders on the lobby: promotion popups and the connect popup, the event popup.
    static constexpr int kPromotionZOrder = 100;
    static constexpr int kEventZOrder = 1000;

    /// Works on `lobby`, which must outlive it.
    explicit LobbyEvents(Common& lobby);
    ~LobbyEvents();
    LobbyEvents(const LobbyEvents&) = delete;
    LobbyEvents& operator=(const LobbyEvents&) = delete;

    /// Asks the server for the current event (busy indicator on); the reply shows the promotion
    /// popups and, when there is an event whose picture is on the device, the event popup.
    void getEventData();

    /// The event check's reply.
    void onHttpRequestCompleted_CheckEvent(engine::HttpClient* client, engine::HttpResponse* response);

    /// Opens one popup per promotion shown as a popup whose picture is on the device, later ones on top.
    void showPromotion();

    /// Opens the event popup when there is an event and its picture is on the device.
    void showEvent();

    /// Downloads an event picture into the device's picture folder unless it is there (or its URL names
    /// no safe file).
    void loadEventImage(const std::string& url);

    /// Buys an event's store product through the host.
    void buyEventProduct(const std::string& productId);

    /// The store's answer to an event purchase.
    void onPurchaseAnswer(engine::HttpClient* client, engine::HttpResponse* response, int code);

    /// The social button's action: `onSocialClose` runs when the social popup closes.
    void menuActionSocial(engine::Button& button, std::function<void()> onSocialClose);

private:
    void showFacebookConnect();
    void askToReconnect(engine::Button& button);

    Common& lobby_;
    // The store's answer slot outlives the lobby; it reaches this object only while this is set.
    std::shared_ptr<LobbyEvents*> alive_;
};
