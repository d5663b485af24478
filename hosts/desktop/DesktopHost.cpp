/*
 * Answers the game's host calls on a Linux desktop. The constructor fills two tables, one for
 * calls without a result and one for calls returning text, keyed by method name and signature;
 * callVoid and callString look a handler up, check the arguments and run it, while callBool knows
 * a single method. Handlers read config_ at the moment of the call, so a changed setting counts
 * from the next call on. Ids and the Facebook token live in the key-value store and outlast the
 * process, whereas the purchase and restart counters begin at zero with each host.
 */
#include "hosts/desktop/DesktopHost.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Services.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "host/HostSignature.h"
#include "host/NativeHelper.h"
#include "hosts/desktop/SandboxStoreSigner.h"

#include <chrono>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/utsname.h>

namespace {

// These are JNI descriptors and form half of a table key, so they must match the caller's
// signature character for character.
constexpr const char* kStringResult = "()Ljava/lang/String;";
constexpr const char* kNoArguments = "()V";
constexpr const char* kSandboxSignature = "SANDBOX-SIGNATURE";

// One uname field, "" when uname fails.
std::string systemName(std::string (*pick)(const utsname&))
{
    utsname names {};
    // The fields are picked only after uname succeeds; callers get an empty string otherwise.
    return uname(&names) == 0 ? pick(names) : std::string();
}

// The first line of a small system file without its trailing blanks; "" when it cannot be read.
std::string firstLine(const char* path)
{
    const std::optional<std::string> text = engine::FileSystem::readFile(path);
    if (!text) {
        return {};
    }
    // Without a newline, find returns npos and substr takes the whole text. A line of nothing but
    // blanks ends up empty, which deviceModel treats like an unreadable file.
    std::string line = text->substr(0, text->find('\n'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

// The machine's product name as its firmware reports it, else the processor architecture.
std::string deviceModel()
{
    const std::string product = firstLine("/sys/devices/virtual/dmi/id/product_name");
    // Some firmware leaves these filler texts in place of a real name; they would say nothing
    // about the machine, so the fallback gives something like "Desktop x86_64" instead.
    if (!product.empty() && product != "System Product Name" && product != "To be filled by O.E.M.") {
        return product;
    }
    return systemName([](const utsname& n) { return "Desktop " + std::string(n.machine); });
}

// The distribution's own name and version ("Debian GNU/Linux 12 (bookworm)"), else the kernel's.
std::string osVersion()
{
    const std::optional<std::string> release = engine::FileSystem::readFile("/etc/os-release");
    const std::string key = "PRETTY_NAME=";
    const std::string::size_type at = release ? release->find(key) : std::string::npos;
    // The key has to start the file or a line, so that a longer key merely ending in the same
    // letters is not taken for it.
    if (at != std::string::npos && (at == 0 || (*release)[at - 1] == '\n')) {
        std::string value = release->substr(at + key.size());
        value = value.substr(0, value.find('\n'));
        // The length test comes first: front and back need a non-empty string, and a lone quote
        // must not count as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (!value.empty()) {
            return value;
        }
    }
    return systemName([](const utsname& n) { return std::string(n.sysname) + " " + n.release; });
}

// Lower-case hexadecimal of `words` 32-bit values from a source.
template <typename Next> std::string hexWords(int words, Next&& next)
{
    std::string text;
    for (int k = 0; k < words; ++k) {
        // Padding to eight digits keeps the length fixed: 0x1f becomes "0000001f", and four words
        // always give 32 characters.
        text += engine::format("%08x", static_cast<unsigned>(next()));
    }
    return text;
}

} // namespace

DesktopHost::DesktopHost(engine::Services& services)
    : services_(services)
{
    // Several handlers capture this, so the host must stay at its address for as long as they can
    // be called.
    strings_[{ "getBundleID", kStringResult }] = [] {
        return std::string(kBundleId);
    };
    strings_[{ "getDeviceID", kStringResult }] = [this] {
        // Four words make a 32-digit id; the Android ID below takes two words, giving 16 digits.
        return storedId(kDeviceIdKey, 4);
    };
    strings_[{ "getAndroidID", kStringResult }] = [this] {
        return storedId(kAndroidIdKey, 2);
    };
    strings_[{ "getDeviceInfo", kStringResult }] = [] {
        return systemName([](const utsname& n) {
            return std::string(n.sysname) + " " + n.release + " " + n.version + " " + n.machine;
        });
    };
    strings_[{ "getDeviceModel", kStringResult }] = [] {
        return deviceModel();
    };
    strings_[{ "getOSVersion", kStringResult }] = [] {
        return osVersion();
    };
    strings_[{ "getNotificationToken", kStringResult }] = [this] {
        return config_.notificationToken;
    };
    strings_[{ "getAccessToken", kStringResult }] = [this] {
        return services_.keyValueStore().getString(kFacebookTokenKey);
    };

    voids_[{ "scheduleNotification", "(IJLjava/lang/String;Ljava/lang/String;)V" }]
        = [this](const Arguments& arguments) {
              schedule(arguments);
          };
    voids_[{ "unscheduleAllNotifications", kNoArguments }] = [this](const Arguments&) {
        notificationBook().clear();
    };
    voids_[{ "requestNotificationPermission", kNoArguments }] = [this](const Arguments&) {
        // A refusal posts nothing, so the game gets no callback for it.
        if (config_.grantsNotificationPermission) {
            NativeHelper::mainThreadQueue().post([] { NativeHelper::onNotificationPermissionGranted(); });
        }
    };
    voids_[{ "purchaseProduct", "(Ljava/lang/String;I)V" }] = [this](const Arguments& arguments) {
        purchase(arguments);
    };
    voids_[{ "loginFacebook", kNoArguments }] = [this](const Arguments&) {
        loginFacebook();
    };
    voids_[{ "logoutFacebook", kNoArguments }] = [this](const Arguments&) {
        keepFacebookToken("");
    };
    voids_[{ "showShareLink", "(Ljava/lang/String;)V" }] = [this](const Arguments& arguments) {
        // A desktop has no share sheet: the link is logged for the player to copy.
        sharedLinks_.push_back(std::get<std::string>(arguments[0]));
        // The link is passed as an argument, not as the format, so percent signs in it are printed
        // as they are.
        engine::Log::print("Share link: %s", sharedLinks_.back().c_str());
    };
    voids_[{ "restartApplication", kNoArguments }] = [this](const Arguments&) {
        restart();
    };
}

HostCallStatus DesktopHost::callVoid(
    const std::string& method, const std::string& signature, const std::vector<HostArgument>& arguments)
{
    // Name and signature are looked up together: a known name with another signature counts as
    // missing.
    const auto found = voids_.find({ method, signature });
    if (found == voids_.end()) {
        return HostCallStatus::MethodMissing;
    }
    // Handlers index the arguments and call std::get without checks of their own, so a mismatched
    // call has to stop here.
    if (!HostSignature::fits(signature, arguments, HostSignature::ResultType::Void)) {
        return HostCallStatus::Failed;
    }
    found->second(arguments);
    // Done means the handler ran, not that its request succeeded: a purchase set to fail also
    // returns it, and the failure comes through the queue.
    return HostCallStatus::Done;
}

HostBridge::Result<std::string> DesktopHost::callString(
    const std::string& method, const std::string& signature, const std::vector<HostArgument>& arguments)
{
    const auto found = strings_.find({ method, signature });
    if (found == strings_.end()) {
        return {};
    }
    if (!HostSignature::fits(signature, arguments, HostSignature::ResultType::String)) {
        return { HostCallStatus::Failed, {} };
    }
    return { HostCallStatus::Done, found->second() };
}

HostBridge::Result<bool> DesktopHost::callBool(
    const std::string& method, const std::string& signature, const std::vector<HostArgument>& arguments)
{
    if (method != "isConnected" || signature != "()Z") {
        return {};
    }
    if (!arguments.empty()) {
        return { HostCallStatus::Failed, false };
    }
    return { HostCallStatus::Done, config_.connected };
}

std::string DesktopHost::storedId(const char* key, int words)
{
    engine::KeyValueStore& store = services_.keyValueStore();
    std::string id = store.getString(key);
    if (id.empty()) {
        // Drawn once and flushed at once, so later calls and launches return the same id. If the
        // stored entry is lost, the next call makes a new one.
        id = hexWords(words, [this] { return services_.entropy().read32(); });
        store.setString(key, id);
        store.flush();
    }
    return id;
}

void DesktopHost::schedule(const Arguments& arguments)
{
    DesktopNotification notification;
    notification.id = std::get<std::int32_t>(arguments[0]);
    notification.delaySeconds = std::get<std::int64_t>(arguments[1]);
    // The relative delay becomes an absolute time: at clock second 1,000, a delay of 60 gives
    // 1,060.
    notification.fireAt = services_.clock().nowSeconds() + notification.delaySeconds;
    notification.title = std::get<std::string>(arguments[2]);
    notification.body = std::get<std::string>(arguments[3]);
    // As on a phone, a notification with the id of a planned one replaces it.
    notificationBook().schedule(notification);
}

DesktopNotificationBook& DesktopHost::notificationBook()
{
    if (!notificationBook_) {
        // The file name is appended directly, so the writable path must end with a separator.
        notificationBook_.emplace(services_.fileSystem().writablePath() + DesktopNotificationBook::kFileName);
    }
    return *notificationBook_;
}

std::string DesktopHost::purchaseJson(const std::string& productId)
{
    // Counted before use, so the first order starts with "SANDBOX.1-". The count begins again with
    // each host; the random word after it tells orders of different runs apart.
    ++purchases_;
    const std::string orderId = engine::format("SANDBOX.%d-", purchases_)
        + hexWords(1, [this] { return services_.random().next(); });
    const auto millis
        = std::chrono::duration_cast<std::chrono::milliseconds>(services_.clock().now().time_since_epoch());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key("orderId");
    json.String(orderId.c_str());
    json.Key("packageName");
    json.String(kBundleId);
    json.Key("productId");
    // The id comes from the caller, so it is written with its explicit length, and the writer
    // escapes whatever JSON requires.
    json.String(productId.c_str(), static_cast<rapidjson::SizeType>(productId.size()));
    json.Key("purchaseTime");
    json.Int64(millis.count());
    json.Key("purchaseState");
    json.Int(0);
    json.Key("purchaseToken");
    // The writer copies the characters into the buffer during the call, so the temporary string
    // may end with this statement.
    json.String(("sandbox." + hexWords(4, [this] { return services_.random().next(); })).c_str());
    json.Key("quantity");
    json.Int(1);
    json.EndObject();
    return buffer.GetString();
}

void DesktopHost::purchase(const Arguments& arguments)
{
    // The user id is not part of the purchase JSON; it travels beside it to the callback.
    const int userId = std::get<std::int32_t>(arguments[1]);
    if (!config_.storeSucceeds) {
        // The code is captured by value, so changing the config before the queue runs does not
        // alter this answer.
        NativeHelper::mainThreadQueue().post(
            [code = config_.storeFailureCode] { NativeHelper::onPurchaseFailed(code); });
        return;
    }
    std::string json = purchaseJson(std::get<std::string>(arguments[0]));
    // The signature covers exactly this text, so the JSON must reach the callback unchanged.
    // Signing also has to come before the move below, which empties the string.
    std::string signature = config_.storeSigningKeyFile.empty()
        ? std::string(kSandboxSignature)
        : SandboxStoreSigner::sign(config_.storeSigningKeyFile, json);
    NativeHelper::mainThreadQueue().post([json = std::move(json), signature = std::move(signature), userId] {
        NativeHelper::onPurchaseProduct(json, signature, userId);
    });
}

void DesktopHost::loginFacebook()
{
    // A cancelled sign-in answers too, with an empty token, as the phone's Facebook does: the screen
    // that asked gives its buttons back instead of waiting for ever.
    const std::string token = config_.facebookToken;
    // The token is stored before the answer is posted, so getAccessToken already returns it when
    // the callback runs. A cancelled login leaves a token kept earlier untouched.
    if (!token.empty()) {
        keepFacebookToken(token);
    }
    NativeHelper::mainThreadQueue().post([token] { NativeHelper::onLoginFacebook(token); });
}

void DesktopHost::keepFacebookToken(const std::string& token)
{
    // Kept in the player's own key-value store (a file only its owner can read), as a phone keeps its
    // Facebook session, so the next launch logs in by itself. A secret: never logged.
    engine::KeyValueStore& store = services_.keyValueStore();
    // An empty token means logout and removes the entry. The flush below serves both cases, so a
    // logout lasts across launches just as a login does.
    if (token.empty()) {
        store.remove(kFacebookTokenKey);
    } else {
        store.setString(kFacebookTokenKey, token);
    }
    store.flush();
}

void DesktopHost::restart()
{
    // Counted first, so a callback that reads restarts() sees this request included. The callback
    // runs inside the game's own call, not through the queue.
    ++restarts_;
    if (config_.onRestart) {
        config_.onRestart();
    }
}
