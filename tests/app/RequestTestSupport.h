#pragma once

#include "app/RequestScreen.h"
#include "app/ServerUrl.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/PendingRequests.h"
#include "engine/testing/ScriptedHttpTransport.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

/// The base address the request tests send to.
inline constexpr const char* kTestServer = "https://game.test:8443/Pellamor";

/// A screen that records what the envelope asks of it, in order.
class FakeScreen : public RequestScreen {
public:
    /// Called as the indicator starts (to look at the transport at that moment).
    std::function<void()> onStart;

    void startIndicator() override
    {
        events.push_back("start");
        if (onStart) {
            onStart();
        }
    }
    void stopIndicator() override { events.push_back("stop"); }
    engine::RefCounted* showAlert(const std::string& title, const std::string& message,
        std::function<void()> onOkay, bool showIcon, bool closeOnTap) override
    {
        events.push_back("alert");
        alertText = title + "|" + message + "|" + (showIcon ? "icon" : "no icon") + "|"
            + (closeOnTap ? "closes" : "stays");
        alertOkay = std::move(onOkay);
        return nullptr;
    }
    engine::PendingRequests& pendingRequests() override { return pending; }

    std::vector<std::string> events;
    std::string alertText;
    std::function<void()> alertOkay;
    engine::PendingRequests pending;
};

/// An HTTP client on a scripted transport, a recording screen, and every log line of the engine and
/// of the protocol library; the server address is the test one while it lives.
class RequestFixture : public ::testing::Test {
protected:
    RequestFixture()
    {
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        transport = scripted.get();
        client = std::make_unique<engine::HttpClient>(std::move(scripted));
    }

    void SetUp() override
    {
        ServerUrl::set(kTestServer);
        engine::Log::setQuiet(true);
        engine::Log::setSink([](const std::string& line,
                                 void* self) { static_cast<RequestFixture*>(self)->logged.push_back(line); },
            this);
        ProtocolLog::setSink([this](const std::string& line) { logged.push_back("protocol: " + line); });
    }

    void TearDown() override
    {
        ProtocolLog::setSink(nullptr);
        engine::Log::setSink(nullptr, nullptr);
        engine::Log::setQuiet(false);
        ServerUrl::reset();
    }

    /// Whether some log line is exactly this text.
    bool wasLogged(const std::string& text) const
    {
        for (const std::string& line : logged) {
            if (line == text) {
                return true;
            }
        }
        return false;
    }

    engine::ScriptedHttpTransport* transport = nullptr;
    std::unique_ptr<engine::HttpClient> client;
    FakeScreen screen;
    std::vector<std::string> logged;
};

} // namespace apptest
