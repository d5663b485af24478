#pragma once

#include "app/RequestSender.h"
#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include "host/HostCallStatus.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Clock;
class HttpClient;
class KeyValueStore;
class HttpResponse;
class MainThreadQueue;
class Services;
} // namespace engine

class HostBridge;

/// The game's side of the host bridge: every operation the game asks of its host (device values,
/// notifications, store, Facebook), the three callback slots the host's answers go to, and the
/// callbacks themselves. Everything here runs on the main thread; hosts that answer on other threads
/// post their answers to mainThreadQueue().
class NativeHelper {
public:
    /// The purchase answer: the client and reply of the purchase report with code 0, or no client,
    /// no reply and the host's failure code (100: the host cannot buy at all).
    using PurchaseCallback = std::function<void(engine::HttpClient*, engine::HttpResponse*, int)>;
    /// The Facebook login answer: the access token.
    using LoginCallback = std::function<void(const std::string&)>;
    /// The notification permission answer.
    using PermissionCallback = std::function<void()>;
    /// A server reply handed on unchanged.
    using ReplyCallback = std::function<void(engine::HttpClient*, engine::HttpResponse*)>;
    /// Sends one report request, built by the request envelope, and hands its reply to the callback.
    using ReportSender
        = std::function<void(engine::RefPtr<engine::HttpRequest>, engine::HttpRequest::Callback, Dispatch)>;

    /// Answered by the purchase report's reply and by onPurchaseFailed; filled by purchaseProduct.
    static PurchaseCallback callback_purchaseProduct;
    /// Answered by onLoginFacebook; filled by loginFacebook.
    static LoginCallback callback_loginFacebook;
    /// Answered by onNotificationPermissionGranted; filled by requestNotificationPermission.
    static PermissionCallback callback_notificationPermissionGranted;

    // Seams the application frame connects at start-up.

    /// Installs the host (not owned; it must outlive its use); null goes back to a host without methods.
    /// The only seam that may be set from another thread (Java loading the library).
    static void setHost(HostBridge* host);
    /// The installed host.
    static HostBridge& host();
    /// The engine services (clock, random, locale, HTTP client; not owned); null: system clock and
    /// random, the environment's locale, and no HTTP client.
    static void setServices(engine::Services* services);
    /// The queue host answers from other threads wait in; the frame drains it on the main thread.
    static engine::MainThreadQueue& mainThreadQueue();
    /// The profile's user id, read when a purchase is reported (empty: UserData's player record).
    static void setProfileUserIdSource(std::function<int()> source);
    /// Replaces how reports are sent (empty: RequestSender::sendUnowned on the services' HTTP client).
    static void setReportSender(ReportSender sender);
    /// The clock service (the system clock until services are set).
    static engine::Clock& clock();
    /// The key-value store of the services; null until services are set.
    static engine::KeyValueStore* keyValueStore();
    /// Empties the three slots and restores every seam to its default (tests, restarts).
    static void reset();

    // Operations the game asks of the host.

    /// The package id.
    static std::string getBundleID();
    /// The Android ID.
    static std::string getAndroidID();
    /// The device id.
    static std::string getDeviceID();
    /// A description of the device.
    static std::string getDeviceInfo();
    /// The device model.
    static std::string getDeviceModel();
    /// The operating-system version.
    static std::string getOSVersion();
    /// The push-notification token.
    static std::string getNotificationToken();
    /// The Facebook access token ("" when there is none).
    static std::string getFacebookToken();
    /// Whether the device has a network connection (true when the host cannot tell).
    static bool isConnected();
    /// Plans a local notification this many seconds from now.
    static void scheduleNotification(
        int id, std::int64_t delaySeconds, const std::string& title, const std::string& body);
    /// Plans a local notification on a calendar date at a random full hour from 10:00 to 21:00.
    static void scheduleNotification(
        int id, int year, int month, int day, const std::string& title, const std::string& body);
    /// While one lives, the notifications planned are logged as one line with their count, when the
    /// last batch ends, rather than a line each.
    class NotificationBatch {
    public:
        NotificationBatch();
        ~NotificationBatch();
        NotificationBatch(const NotificationBatch&) = delete;
        NotificationBatch& operator=(const NotificationBatch&) = delete;
    };
    /// Cancels every planned local notification.
    static void unscheduleAllNotifications();
    /// Asks the player for the notification permission; without host support the answer is at once.
    static void requestNotificationPermission(PermissionCallback callback);
    /// Starts a store purchase for the player; without host support the answer is code 100 at once.
    static void purchaseProduct(const std::string& productId, int userId, PurchaseCallback callback);
    /// Restores purchases (nothing to do on Android).
    static void restoreProduct(PurchaseCallback callback);
    /// Starts the Facebook login; the callback is kept only when the host can log in.
    static void loginFacebook(LoginCallback callback);
    /// Logs out of Facebook.
    static void logoutFacebook();
    /// Opens the host's share dialog for a link.
    static void showShareLink(const std::string& link);
    /// The Apple account (none on Android).
    static std::string getAppleUserInfo();
    /// Signs in with Apple (nothing to do on Android).
    static void loginApple(LoginCallback callback);
    /// Signs out of Apple (nothing to do on Android).
    static void logoutApple();
    /// Sends the token report, with the push-notification token when `withToken` is true; the reply,
    /// whatever it is, goes to the callback.
    static void sendTokenToServer(bool withToken, ReplyCallback callback);

    // Callbacks from the host, run on the main thread.

    /// A purchase succeeded: keeps its report until the server answers it (PendingPurchaseReports) and
    /// sends it; whatever comes back answers the purchase slot with code 0.
    static void onPurchaseProduct(const std::string& purchaseJson, const std::string& signature, int userId);
    /// A purchase failed: answers the purchase slot once with the code and empties it.
    static void onPurchaseFailed(int code);
    /// Store product details (not used by the game).
    static void onUpdateProductDetail(const std::string& first, const std::string& second);
    /// The player granted the notification permission.
    static void onNotificationPermissionGranted();
    /// The device turned: restarts the application unless a round is being played
    /// (`ScreenRegistry::roundInProgress()`, the question the shop asks too).
    static void onOrientationChanged();
    /// The Facebook login finished with this token.
    static void onLoginFacebook(const std::string& token);
    /// The messaging service has a new token (the game sends it at its next start).
    static void onChangeToken();

private:
    static std::string callHostString(const char* method);
    static void callHostVoid(const char* method, const char* signature);
    static bool hostDid(const char* method, HostCallStatus status);
    static void sendNotification(
        int id, std::int64_t delaySeconds, const std::string& title, const std::string& body);
    static void sendReport(engine::RefPtr<engine::HttpRequest> request, engine::HttpRequest::Callback onReply,
        Dispatch dispatch);
};
