/*
 * Turns the device details into the login's field text and wraps that text in a LoginUser server
 * request.
 */
#include "app/LoginRequest.h"

#include "app/ServerRequest.h"

std::string LoginRequest::fields(const Device& device)
{
    // The encoded Apple text is a temporary that lives until this whole call ends, so its c_str()
    // stays valid during formatting.
    return ServerRequest::fields("%s::%s::%s::%s::%s::%s::%s::%s::%s", device.deviceId.c_str(),
        device.deviceModel.c_str(), device.osVersion.c_str(), device.language.c_str(),
        device.bundleId.c_str(), ServerRequest::kClientVersion, device.facebookToken.c_str(),
        device.deviceInfo.c_str(), ServerRequest::urlencodedField(device.appleUserInfo).c_str());
}

engine::RefPtr<engine::HttpRequest> LoginRequest::create(const Device& device)
{
    return ServerRequest::create(ServerEndpoint::LoginUser, fields(device));
}
