#pragma once

#include "host/HostBridge.h"
#include "hosts/desktop/DesktopHostConfig.h"
#include "hosts/desktop/DesktopNotification.h"
#include "hosts/desktop/DesktopNotificationBook.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Services;
} // namespace engine

/// The host for the Linux desktop, in-process: it offers the host activity's methods by the same
/// names and signatures, answers device values from the machine and the key-value store, records local
/// notifications in a book in the writable directory, and plays the store and Facebook with sandboxes.
/// Answers that the Android host gives later (purchase, login, permission) are posted to NativeHelper's
/// main-thread queue, so they arrive at the next frame as they would on a phone.
class DesktopHost : public HostBridge {
public:
    /// Uses these services (not owned) for the key-value store, clock, random and entropy.
    explicit DesktopHost(engine::Services& services);

    HostCallStatus callVoid(const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments) override;
    Result<std::string> callString(const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments) override;
    Result<bool> callBool(const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments) override;

    /// How the sandboxes answer.
    DesktopHostConfig& config() { return config_; }

    /// The notifications planned and not cancelled, by id.
    const std::map<int, DesktopNotification>& notifications() { return notificationBook().notifications(); }
    /// The book of planned notifications, opened on first use from the writable directory as it is then.
    DesktopNotificationBook& notificationBook();
    /// Every link the game asked to share, oldest first.
    const std::vector<std::string>& sharedLinks() const { return sharedLinks_; }
    /// How many times the game asked for a restart.
    int restarts() const { return restarts_; }

    /// The package id the desktop host reports.
    static constexpr const char* kBundleId = "com.corvane.Pellamor";
    /// Key-value store entries of the stable device id and Android ID.
    static constexpr const char* kDeviceIdKey = "hostDeviceId";
    static constexpr const char* kAndroidIdKey = "hostAndroidId";
    /// Key-value store entry of the Facebook session's token, kept across launches.
    static constexpr const char* kFacebookTokenKey = "hostFacebookToken";

private:
    using Arguments = std::vector<HostArgument>;
    using Key = std::pair<std::string, std::string>;

    void schedule(const Arguments& arguments);
    void purchase(const Arguments& arguments);
    void loginFacebook();
    void keepFacebookToken(const std::string& token);
    void restart();
    std::string storedId(const char* key, int words);
    std::string purchaseJson(const std::string& productId);

    engine::Services& services_;
    DesktopHostConfig config_;
    std::map<Key, std::function<void(const Arguments&)>> voids_;
    std::map<Key, std::function<std::string()>> strings_;
    std::optional<DesktopNotificationBook> notificationBook_;
    std::vector<std::string> sharedLinks_;
    int restarts_ = 0;
    int purchases_ = 0;
};
