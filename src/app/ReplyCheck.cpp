/*
 * Turns a raw HTTP reply into either a usable packet or a reason for failure, and drives the
 * screen accordingly. handle() is the full path: check() tests the HTTP status, then the document,
 * then the player record if required, stopping at the first failure; fail() or the success handler
 * follows, and the busy indicator is dealt with last. settles() and takeOwnRecord() stand apart:
 * they parse the body themselves, write no log line and touch no screen.
 */
#include "app/ReplyCheck.h"

#include "app/RequestScreen.h"
#include "engine/core/Log.h"
#include "engine/net/HttpResponse.h"
#include "profile/UserData.h"

#include <string>

namespace {

// The request's path, without the server and without its query (the payload stays out of the log).
std::string pathOf(const engine::HttpResponse& response)
{
    if (!response.request()) {
        return {};
    }
    std::string url = response.request()->url();
    if (const std::size_t query = url.find('?'); query != std::string::npos) {
        url.resize(query);
    }
    if (const std::size_t scheme = url.find("://"); scheme != std::string::npos) {
        // Skipping the three characters of "://" keeps its own slashes from being taken for the
        // start of the path.
        const std::size_t path = url.find('/', scheme + 3);
        url = path == std::string::npos ? std::string() : url.substr(path);
    }
    return url;
}

} // namespace

// "Error in response", with what is needed to find the fault: which request, and what came back.
std::string ReplyCheck::responseError(const engine::HttpResponse& response, const ResponsePacket* packet)
{
    std::string text = "Error in response";
    const std::string path = pathOf(response);
    if (!path.empty()) {
        text += " from " + path;
    }
    if (!packet) {
        return text + ": not a reply document";
    }
    text += ": status " + std::to_string(packet->status);
    return packet->message.empty() ? text : text + " (" + packet->message + ")";
}

ReplyCheck::Result ReplyCheck::check(
    const engine::HttpResponse* response, bool requireUser, bool logInvalidUser)
{
    Result result;
    // A null response becomes status 0 and leaves at the test below, so the later lines can
    // dereference it.
    result.statusCode = response ? response->statusCode() : 0;
    if (result.statusCode != 200) {
        const std::string text = "Error " + std::to_string(result.statusCode) + " in request";
        engine::Log::print("%s", text.c_str());
        result.failure = ReplyFailure::Request;
        return result;
    }
    std::unique_ptr<ResponsePacket> packet = ResponsePacket::create(response->body());
    if (!packet || packet->status != 0) {
        engine::Log::print("%s", responseError(*response, packet.get()).c_str());
        result.failure = ReplyFailure::Response;
        return result;
    }
    if (requireUser && packet->playerData.userId < 1) {
        if (logInvalidUser) {
            engine::Log::print("%s", "Invalid user_packet");
        }
        result.failure = ReplyFailure::InvalidUser;
        return result;
    }
    // Handed over last, so a failed result carries no packet even when the body was parsed.
    result.packet = std::move(packet);
    return result;
}

void ReplyCheck::showConnectionAlert(RequestScreen& screen, std::function<void()> onOkay)
{
    screen.showAlert(kConnectionErrorTitle, kConnectionErrorMessage, std::move(onOkay), true, false);
}

bool ReplyCheck::settles(const engine::HttpResponse* response)
{
    if (!response || response->statusCode() != 200) {
        return false;
    }
    std::unique_ptr<ResponsePacket> packet = ResponsePacket::create(response->body());
    return packet && packet->isSettled();
}

bool ReplyCheck::takeOwnRecord(const engine::HttpResponse& response)
{
    std::unique_ptr<ResponsePacket> packet = ResponsePacket::create(response.body());
    UserData* profile = UserData::getInstance();
    // The test for ids below 1 is needed besides the comparison: a packet id of 0 would equal a
    // profile id of 0 and pass as the player's own record.
    if (!packet || packet->status != 0 || packet->playerData.userId < 1
        || packet->playerData.userId != profile->playerData.userId) {
        return false;
    }
    profile->refreshWithResponsePacket(*packet);
    return true;
}

void ReplyCheck::showPurchasePending(RequestScreen& screen)
{
    screen.showAlert("PURCHASE PENDING",
        "Your purchase is safe. It will be added\nas soon as the server confirms it.", nullptr, true, true);
}

void ReplyCheck::fail(RequestScreen& screen, const ReplyPolicy& policy)
{
    if (policy.failure == FailureAlert::ConnectionAlert) {
        showConnectionAlert(screen, policy.onAlertOkay);
    }
    screen.stopIndicator();
}

bool ReplyCheck::handle(RequestScreen& screen, const engine::HttpResponse* response,
    const ReplyPolicy& policy, const SuccessHandler& onSuccess)
{
    Result result = check(response, policy.requireUser, policy.logInvalidUser);
    if (!result) {
        fail(screen, policy);
        return false;
    }
    // The packet belongs to the local result, so a handler that needs its data after returning
    // must copy or move it out. An empty handler counts as StopIndicator.
    const AfterSuccess after = onSuccess ? onSuccess(*result.packet) : AfterSuccess::StopIndicator;
    // After KeepIndicator the screen is not touched again, since the handler may have replaced it.
    if (after == AfterSuccess::StopIndicator) {
        screen.stopIndicator();
    }
    return true;
}
