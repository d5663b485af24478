#include "FrameShot.h"

#include "app/Common.h"
#include "app/ReplyCheck.h"
#include "app/SceneFactory.h"
#include "app/StatusPanel.h"
#include "engine/render/ColorLayer.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

namespace {

// A player in the middle of the game: a Facebook name, level 12 and a part-filled experience bar.
constexpr const char* kSampleReply
    = R"({"result_packet":{"status":0},"user_packet":{"user_id":"42",)"
      R"("facebook_name":"Ann Lee","level":"12","exp":"1460","min_exp":"1200",)"
      R"("max_exp":"1600","coins":"1250000","chips":"340"}})";

} // namespace

engine::RefPtr<engine::Scene> FrameShot::create()
{
    auto scene = makeScene<Common>();
    if (!scene) {
        return nullptr;
    }
    auto* screen = static_cast<Common*>(scene->getChildren().front().get());
    // A backdrop so the dim layer shows: screens are transparent themselves.
    screen->addChild(
        engine::ColorLayer::create(engine::Rgba(46, 110, 178, 255), screen->winWidth, screen->winHeight), -1);

    UserData* profile = UserData::getInstance();
    if (auto packet = ResponsePacket::create(kSampleReply)) {
        profile->refreshWithResponsePacket(*packet);
    }
    screen->addChild(engine::RefPtr<engine::Node>(StatusPanel::shared()), 10);
    screen->showAlert(
        ReplyCheck::kConnectionErrorTitle, ReplyCheck::kConnectionErrorMessage, {}, true, false);
    return scene;
}
