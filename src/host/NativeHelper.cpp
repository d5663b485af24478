/*
 * Carries the game's calls out to the host activity and brings the host's events back to callbacks
 * kept in static members. Outgoing calls pass their status through hostDid(), which logs a
 * method's first failure. Calls that expect a later answer store their callback first, and the
 * matching "on" method finds it there. Purchase and token reports leave through sendReport(). One
 * shared state object holds the host, services and queue; setHost() and setServices() fill it, and
 * until then fallbacks serve, though a report needs services or an injected sender to go out.
 */
#include "host/NativeHelper.h"

#include "app/RequestSender.h"
#include "app/ScreenRegistry.h"
#include "data/Helpers.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Services.h"
#include "engine/core/SystemClock.h"
#include "engine/core/SystemRandomSource.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Locale.h"
#include "host/HostBridge.h"
#include "host/NullHostBridge.h"
#include "host/PendingPurchaseReports.h"
#include "host/PurchaseData.h"
#include "host/PurchaseReport.h"
#include "host/TokenReport.h"
#include "profile/UserData.h"

#include <atomic>
#include <set>

NativeHelper::PurchaseCallback NativeHelper::callback_purchaseProduct;
NativeHelper::LoginCallback NativeHelper::callback_loginFacebook;
NativeHelper::PermissionCallback NativeHelper::callback_notificationPermissionGranted;

namespace {

constexpr const char* kStringResult = "()Ljava/lang/String;";
constexpr const char* kNoArguments = "()V";
constexpr const char* kNotificationSignature = "(IJLjava/lang/String;Ljava/lang/String;)V";
constexpr const char* kPurchaseSignature = "(Ljava/lang/String;I)V";
// The code a purchase callback receives when the host did not run the purchase method at all.
constexpr int kCannotPurchase = 100;

// Everything the helper keeps between calls; touched on the main thread only, except the queue.
struct HelperState {
    // The host pointer falls back to this object and is never null, so host() can dereference it
    // without a test.
    NullHostBridge noHost;
    // A JNI host is installed when Java loads the library, possibly on another thread.
    std::atomic<HostBridge*> host { &noHost };
    // Borrowed, not owned: nothing here deletes it, and the accessors test it for null on each
    // use.
    engine::Services* services = nullptr;
    engine::MainThreadQueue queue;
    std::function<int()> profileUserId;
    NativeHelper::ReportSender reportSender;
    // Methods already logged as unavailable: a host without a method hears of it once.
    std::set<std::string> reportedMethods;
    // Inside a batch of planned notifications: how many so far (the batch logs them in one line).
    int batchDepth = 0;
    int batchCount = 0;
};

HelperState& state()
{
    // Built on first use, and C++ makes that initialisation thread-safe, which matters because a
    // host may be installed from another thread.
    static HelperState s;
    return s;
}

// One line per planned notification, or a count for the batch it is part of.
void notePlanned()
{
    // Inside a batch this only counts; the outermost NotificationBatch writes the total when it
    // ends.
    if (state().batchDepth > 0) {
        ++state().batchCount;
        return;
    }
    engine::Log::line("Call scheduleNotification");
}

engine::RandomSource& randomService()
{
    // Used while no services are set, so a random hour can be drawn before setup or after reset().
    static engine::SystemRandomSource systemRandom;
    return state().services ? state().services->random() : systemRandom;
}

std::string languageCode()
{
    return state().services ? state().services->locale().languageCode() : engine::Locale().languageCode();
}

int profileUserId()
{
    // An installed source wins; otherwise the id comes from the loaded player data, where
    // onPurchaseProduct takes 0 to mean that there is none.
    return state().profileUserId ? state().profileUserId() : UserData::getInstance()->playerData.userId;
}

// The default sender: the envelope's sender for requests no screen owns, on the services' client.
void sendUnowned(
    engine::RefPtr<engine::HttpRequest> request, engine::HttpRequest::Callback onReply, Dispatch dispatch)
{
    // Without services there is no client to send on. The request is dropped here and onReply is
    // not called, so callers must not count on a reply.
    if (!state().services) {
        engine::Log::line("NativeHelper: no HTTP client, report not sent");
        return;
    }
    RequestSender::sendUnowned(
        state().services->httpClient(), std::move(request), std::move(onReply), dispatch);
}

} // namespace

void NativeHelper::setHost(HostBridge* host)
{
    state().host = host ? host : &state().noHost;
}

HostBridge& NativeHelper::host()
{
    return *state().host;
}

void NativeHelper::setServices(engine::Services* services)
{
    state().services = services;
}

engine::MainThreadQueue& NativeHelper::mainThreadQueue()
{
    return state().queue;
}

void NativeHelper::setProfileUserIdSource(std::function<int()> source)
{
    state().profileUserId = std::move(source);
}

void NativeHelper::setReportSender(ReportSender sender)
{
    state().reportSender = std::move(sender);
}

engine::Clock& NativeHelper::clock()
{
    static engine::SystemClock systemClock;
    return state().services ? state().services->clock() : systemClock;
}

engine::KeyValueStore* NativeHelper::keyValueStore()
{
    // Null while no services are set; callers have to test the result before using it.
    return state().services ? &state().services->keyValueStore() : nullptr;
}

void NativeHelper::reset()
{
    // Cleared so that events or replies arriving after the reset find no callback to run.
    callback_purchaseProduct = nullptr;
    callback_loginFacebook = nullptr;
    callback_notificationPermissionGranted = nullptr;
    setHost(nullptr);
    state().reportedMethods.clear();
    setServices(nullptr);
    setProfileUserIdSource(nullptr);
    setReportSender(nullptr);
    state().queue.clear();
}

// Reduces a call's status to whether the host ran the method. The log is keyed by method name
// alone, so a method first reported as missing is not logged again if it later fails.
bool NativeHelper::hostDid(const char* method, HostCallStatus status)
{
    if (status == HostCallStatus::Done) {
        return true;
    }
    // insert() reports true in `second` only when the name was not in the set yet, which limits
    // the log to one line per method until reset() empties the set.
    if (state().reportedMethods.insert(method).second) {
        engine::Log::print(
            "Host method %s %s", method, status == HostCallStatus::MethodMissing ? "is missing" : "failed");
    }
    return false;
}

std::string NativeHelper::callHostString(const char* method)
{
    const auto result = host().callString(method, kStringResult, {});
    // The value means something only after Done, so other outcomes give an empty string and
    // callers cannot tell them from an empty answer.
    return hostDid(method, result.status) ? result.value : std::string();
}

void NativeHelper::callHostVoid(const char* method, const char* signature)
{
    hostDid(method, host().callVoid(method, signature, {}));
}

std::string NativeHelper::getBundleID()
{
    return callHostString("getBundleID");
}

std::string NativeHelper::getAndroidID()
{
    return callHostString("getAndroidID");
}

std::string NativeHelper::getDeviceID()
{
    return callHostString("getDeviceID");
}

std::string NativeHelper::getDeviceInfo()
{
    return callHostString("getDeviceInfo");
}

std::string NativeHelper::getDeviceModel()
{
    return callHostString("getDeviceModel");
}

std::string NativeHelper::getOSVersion()
{
    return callHostString("getOSVersion");
}

std::string NativeHelper::getNotificationToken()
{
    return callHostString("getNotificationToken");
}

std::string NativeHelper::getFacebookToken()
{
    // The host knows this method as getAccessToken, so that is the name a log line about it shows.
    return callHostString("getAccessToken");
}

bool NativeHelper::isConnected()
{
    const auto result = host().callBool("isConnected", "()Z", {});
    // If the host cannot answer, the device counts as connected, so a missing method does not make
    // the game behave as if offline.
    return hostDid("isConnected", result.status) ? result.value : true;
}

void NativeHelper::sendNotification(
    int id, std::int64_t delaySeconds, const std::string& title, const std::string& body)
{
    // The arguments must follow kNotificationSignature in order and type: int, long, string,
    // string. The id is given as an explicit std::int32_t so that it becomes the "I" alternative
    // of HostArgument.
    hostDid("scheduleNotification",
        host().callVoid("scheduleNotification", kNotificationSignature,
            { std::int32_t { id }, delaySeconds, title, body }));
}

void NativeHelper::scheduleNotification(
    int id, std::int64_t delaySeconds, const std::string& title, const std::string& body)
{
    notePlanned();
    sendNotification(id, delaySeconds, title, body);
}

void NativeHelper::scheduleNotification(
    int id, int year, int month, int day, const std::string& title, const std::string& body)
{
    notePlanned();
    // One clock reading serves both the date conversion and the delay, so the two cannot disagree
    // if a second passes in between.
    const std::int64_t now = clock().nowSeconds();
    // Picks a full hour from 10 to 21: a remainder of 5 gives 15:00.
    const int hour = static_cast<int>(randomService().next() % 12) + 10;
    const std::int64_t target = getDateTime(year, month, day, hour, 0, 0, now);
    if (target == -1) {
        // The calendar cannot hold the date: a delay from it would be meaningless.
        engine::Log::print("Notification %d: no such date %d-%d-%d", id, year, month, day);
        return;
    }
    sendNotification(id, target - now, title, body);
}

NativeHelper::NotificationBatch::NotificationBatch()
{
    // Batches may nest. Only the outermost one resets the count, so an inner batch adds to the
    // same total.
    if (state().batchDepth++ == 0) {
        state().batchCount = 0;
    }
}

NativeHelper::NotificationBatch::~NotificationBatch()
{
    // Only the end of the outermost batch logs: with two nested batches the depth goes 2, 1, 0,
    // and the line appears at 0. An empty batch logs nothing.
    if (--state().batchDepth == 0 && state().batchCount > 0) {
        engine::Log::print("Call scheduleNotification: %d notifications planned", state().batchCount);
    }
}

void NativeHelper::unscheduleAllNotifications()
{
    callHostVoid("unscheduleAllNotifications", kNoArguments);
}

void NativeHelper::requestNotificationPermission(PermissionCallback callback)
{
    // Stored before the host is called, so that an answer arriving during the call already finds
    // it.
    callback_notificationPermissionGranted = callback;
    // When the host cannot ask, the callback runs at once, so the caller is not left waiting for
    // an event that will not come.
    if (!hostDid("requestNotificationPermission",
            host().callVoid("requestNotificationPermission", kNoArguments, {}))
        && callback) {
        callback();
    }
}

void NativeHelper::purchaseProduct(const std::string& productId, int userId, PurchaseCallback callback)
{
    // Replaces the callback of any earlier purchase; replies that arrive from now on go to this
    // one.
    callback_purchaseProduct = callback;
    // If the host did not run the method, no purchase event will follow, so the caller gets its
    // answer here, with null client and response and kCannotPurchase.
    if (!hostDid("purchaseProduct",
            host().callVoid("purchaseProduct", kPurchaseSignature, { productId, std::int32_t { userId } }))
        && callback) {
        callback(nullptr, nullptr, kCannotPurchase);
    }
}

void NativeHelper::restoreProduct(PurchaseCallback)
{
}

void NativeHelper::loginFacebook(LoginCallback callback)
{
    // Stored before the call so an answer during it finds it; put back when the host cannot log in.
    LoginCallback previous = std::move(callback_loginFacebook);
    callback_loginFacebook = std::move(callback);
    // Unlike a purchase, a failed start does not run the new callback; the caller gets no answer
    // from here.
    if (!hostDid("loginFacebook", host().callVoid("loginFacebook", kNoArguments, {}))) {
        callback_loginFacebook = std::move(previous);
    }
}

void NativeHelper::logoutFacebook()
{
    callHostVoid("logoutFacebook", kNoArguments);
}

void NativeHelper::showShareLink(const std::string& link)
{
    hostDid("showShareLink", host().callVoid("showShareLink", "(Ljava/lang/String;)V", { link }));
}

std::string NativeHelper::getAppleUserInfo()
{
    return {};
}

void NativeHelper::loginApple(LoginCallback)
{
}

void NativeHelper::logoutApple()
{
}

void NativeHelper::sendReport(
    engine::RefPtr<engine::HttpRequest> request, engine::HttpRequest::Callback onReply, Dispatch dispatch)
{
    // An injected sender takes over completely, so reports can go out without services being set.
    if (state().reportSender) {
        state().reportSender(std::move(request), std::move(onReply), dispatch);
    } else {
        sendUnowned(std::move(request), std::move(onReply), dispatch);
    }
}

void NativeHelper::sendTokenToServer(bool withToken, ReplyCallback callback)
{
    // The host is asked for the notification token only when withToken is set; otherwise the
    // report carries an empty one.
    const TokenReport report({ getDeviceID(), getAndroidID(),
        withToken ? getNotificationToken() : std::string(), getBundleID(), languageCode() });
    sendReport(
        report.request(),
        [callback = std::move(callback)](engine::HttpClient* client, engine::HttpResponse* response) {
            if (callback) {
                callback(client, response);
            }
        },
        Dispatch::Queue);
}

// Runs once the store has completed a purchase: builds the report, keeps it on the device, sends
// it, then settles the kept copy and answers the buying screen when the reply arrives.
void NativeHelper::onPurchaseProduct(
    const std::string& purchaseJson, const std::string& signature, int userId)
{
    const int profileId = profileUserId();
    // The profile's user id takes precedence and the one passed in is the fallback: profile 0 with
    // userId 42 reports 42.
    const PurchaseReport report(
        { purchaseJson, signature, profileId != 0 ? profileId : userId, getBundleID(), getAndroidID() });
    // The store has charged the player: the report is kept on the device before it leaves, and goes
    // again later (PendingPurchaseReports) until the server has answered it.
    std::string orderId = PurchaseData::parse(purchaseJson).orderId;
    // Keeping must come before sending, because settle() in the reply looks the report up by the
    // same order id. With no store the report is still sent, but not kept.
    if (engine::KeyValueStore* store = keyValueStore()) {
        PendingPurchaseReports::keep(*store, orderId, report);
    }
    sendReport(
        report.request(),
        [orderId = std::move(orderId)](engine::HttpClient* client, engine::HttpResponse* response) {
            // The store is looked up again rather than captured, since the services may have been
            // replaced or removed while the request was under way.
            if (engine::KeyValueStore* store = keyValueStore()) {
                PendingPurchaseReports::settle(*store, orderId, response);
            }
            // The callback is read when the reply arrives, not when the report was sent, so after
            // reset() the report is still settled here but nobody is answered.
            if (!callback_purchaseProduct) {
                return;
            }
            // Answered whatever came back, so the buying screen never waits for ever: a failed report
            // reaches it as a reply with a status other than 200 (0 when nothing came back), which it
            // shows as the connection error. A copy: the screen may start the next purchase from
            // inside its answer.
            PurchaseCallback answer = callback_purchaseProduct;
            // A reply passes code 0 and leaves success to be read from the response;
            // onPurchaseFailed passes null pointers and the host's code instead.
            answer(client, response, 0);
        },
        Dispatch::Now);
}

void NativeHelper::onPurchaseFailed(int code)
{
    if (!callback_purchaseProduct) {
        return;
    }
    // Emptied before the call, so a purchase started from inside the answer keeps its own callback.
    PurchaseCallback answer = std::move(callback_purchaseProduct);
    // A moved-from callback is not guaranteed to be empty, so it is cleared explicitly; a second
    // failure event then returns at the test above.
    callback_purchaseProduct = nullptr;
    answer(nullptr, nullptr, code);
}

void NativeHelper::onUpdateProductDetail(const std::string&, const std::string&)
{
}

void NativeHelper::onNotificationPermissionGranted()
{
    if (callback_notificationPermissionGranted) {
        // Runs a copy, so the answer may replace the stored callback without destroying the one
        // being run. The stored one stays, and a further grant event answers again.
        PermissionCallback answer = callback_notificationPermissionGranted;
        answer();
    }
}

void NativeHelper::onOrientationChanged()
{
    // A restart would cut off a round being played, so the change is ignored then; this method
    // does not make up for it afterwards.
    if (ScreenRegistry::roundInProgress()) {
        return;
    }
    callHostVoid("restartApplication", kNoArguments);
}

void NativeHelper::onLoginFacebook(const std::string& token)
{
    if (callback_loginFacebook) {
        // Copied because the answer may start another login, which overwrites the stored callback
        // while this one is still running.
        LoginCallback answer = callback_loginFacebook;
        answer(token);
    }
}

void NativeHelper::onChangeToken()
{
}
