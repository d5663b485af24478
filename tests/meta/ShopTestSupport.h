#pragma once

#include "../app/ScreenTestSupport.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "app/ScreenRegistry.h"
#include "app/StatusPanel.h"
#include "engine/ui/Label.h"
#include "host/NativeHelper.h"
#include "meta/ShopLayer.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"
#include "protocol/ResponsePacket.h"

#include <gtest/gtest.h>

#include <string>

namespace shoptest {

/// A reply carrying a player record; `user` holds the record's members after "user_id".
inline std::string reply(
    const std::string& user, const std::string& result = R"({"status":0,"message":"OK"})")
{
    return R"({"result_packet":)" + result + R"(,"user_packet":{"user_id":"7",)" + user + "}}";
}

/// A headless screen with a fresh profile and host bridge, on which the shop opens.
class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProtocolLog::setSink([](const std::string&) {});
        UserData::resetInstance();
        NativeHelper::reset();
        NativeHelper::setServices(&harness.services());
        NativeHelper::setProfileUserIdSource([] { return UserData::getInstance()->playerData.userId; });
        auto scene = makeScene<Common>();
        screen = dynamic_cast<Common*>(scene->getChildren().front().get());
        harness.driver.runScene(scene);
    }

    void TearDown() override
    {
        NativeHelper::reset();
    }

    /// The profile takes over a record.
    void receive(const std::string& user)
    {
        auto packet = ResponsePacket::create(reply(user));
        ASSERT_NE(packet, nullptr);
        UserData::getInstance()->refreshWithResponsePacket(*packet);
    }

    /// Opens the shop on the screen and lets it pop in.
    ShopLayer* open(ShopTab tab, ShopLayer::CloseCallback onClose = {})
    {
        ShopLayer* shop = ShopLayer::open(*screen, tab, std::move(onClose), Common::kPopupZOrder);
        harness.driver.advance(0.5);
        return shop;
    }

    /// A node of the open shop's tab content.
    engine::Node* content(const std::string& path) const
    {
        return harness.driver.find("ShopLayer/content/panel/tabContent/" + path);
    }

    /// The text of a label at a path of the running scene ("" when missing).
    std::string text(const std::string& path) const
    {
        auto* label = dynamic_cast<engine::Label*>(harness.driver.find(path));
        return label ? label->getText() : std::string();
    }

    /// Whether the busy indicator of the shop shows.
    bool busy() const { return harness.driver.find("ShopLayer/content/indicator") != nullptr; }

    screentest::ScreenHarness harness;
    Common* screen = nullptr;
};

} // namespace shoptest
