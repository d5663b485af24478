#pragma once

#include "host/NativeHelper.h"

#include <string>

namespace hosttest {

/// An operation of NativeHelper that reads a string from its host method.
struct HostStringOperation {
    std::string (*read)();
    const char* method;
};

/// Every such operation with the Java method it calls.
inline constexpr HostStringOperation kHostStringOperations[] = {
    { NativeHelper::getBundleID, "getBundleID" },
    { NativeHelper::getAndroidID, "getAndroidID" },
    { NativeHelper::getDeviceID, "getDeviceID" },
    { NativeHelper::getDeviceInfo, "getDeviceInfo" },
    { NativeHelper::getDeviceModel, "getDeviceModel" },
    { NativeHelper::getOSVersion, "getOSVersion" },
    { NativeHelper::getNotificationToken, "getNotificationToken" },
    { NativeHelper::getFacebookToken, "getAccessToken" },
};

} // namespace hosttest
