/*
 * Turns the asynchronous login into a blocking call. The request's callback writes into the locals
 * of ask, which keeps dispatching replies until the callback has run or the time is up.
 */
#include "ServerAccount.h"

#include "app/LoginRequest.h"
#include "app/ReplyCheck.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "host/NativeHelper.h"
#include "protocol/ResponsePacket.h"

#include <chrono>
#include <thread>

std::optional<PlayerData> ServerAccount::ask(engine::HttpClient& client, double seconds, std::string& error)
{
    const LoginRequest::Device device { NativeHelper::getDeviceID(), NativeHelper::getDeviceModel(),
        NativeHelper::getOSVersion(), engine::Director::getInstance().services().locale().languageCode(),
        NativeHelper::getBundleID(), "", NativeHelper::getDeviceInfo(), "" };
    std::optional<PlayerData> account;
    bool answered = false;
    engine::RefPtr<engine::HttpRequest> request = LoginRequest::create(device);
    // The lambda captures the locals by reference, so it is valid only while ask is running.
    request->setCallback([&](engine::HttpClient*, engine::HttpResponse* response) {
        answered = true;
        ReplyCheck::Result result = ReplyCheck::check(response, true, false);
        if (result.packet) {
            account = result.packet->playerData;
        } else {
            error = "the server's login reply was not usable";
        }
    });
    client.send(request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // This thread is blocked here, so the loop has to call dispatchReplies itself. The steady
    // clock keeps the deadline right when the system time is changed.
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        client.dispatchReplies();
    }
    if (!answered) {
        request->detach(); // its callback must not outlive this call
        error = "the server did not answer the login";
    }
    return account;
}
