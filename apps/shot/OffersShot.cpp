/*
 * Fills the global state behind the lobby (profile, stored flags, pictures, promotion list), then
 * builds the lobby and opens one popup on it by calling the lobby's own method. The state comes
 * first so that the lobby is built over it; only the event data is set afterwards, just before its
 * popup opens. The scene is returned without being run.
 */
#include "OffersShot.h"

#include "SamplePictures.h"

#include "app/ScreenRegistry.h"
#include "data/StaticVars.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "lobby/MainScene.h"
#include "profile/UserData.h"
#include "protocol/EventData.h"
#include "protocol/ResponsePacket.h"

#include <memory>
#include <vector>

namespace {

// The file names appended to this are the same ones that create() stores in the writable picture
// folder.
constexpr const char* kPictureSite = "https://127.0.0.1:8443/Pellamor/images/";

// A guest of level 12 whose daily bonus counts down, so the lobby opens no popup of its own.
constexpr const char* kSamplePlayer = R"({"result_packet":{"status":0},"user_packet":{"user_id":"1",)"
                                      R"("level":"12","exp":"40","min_exp":"0","max_exp":"100",)"
                                      R"("coins":"12500","chips":"85","bonus_date":"3600"}})";

// create() passes status 1 for the two button entries and 2 for the entry added for the promotion
// popup.
EventData samplePromotion(const char* file, int status)
{
    EventData promotion;
    promotion.picture = std::string(kPictureSite) + file;
    promotion.url = "https://games.example/pellamor-slots";
    promotion.status = status;
    return promotion;
}

EventData sampleEvent()
{
    EventData event;
    event.id = 3;
    event.picture = std::string(kPictureSite) + "event_sample.png";
    // The three lists belong together by index: the first product goes with the button at (230,
    // 70) and its picture btn_event_buy1.png.
    event.productIds = { "com.corvane.pellamor.iap.chips100", "com.corvane.pellamor.iap.chips500" };
    event.buttonPositions = { { 230, 70 }, { 530, 70 } };
    event.buttonNames = { "btn_event_buy1.png", "btn_event_buy2.png" };
    return event;
}

} // namespace

engine::RefPtr<engine::Scene> OffersShot::create(const std::string& mode)
{
    if (auto packet = ResponsePacket::create(kSamplePlayer)) {
        UserData::getInstance()->refreshWithResponsePacket(*packet);
    }
    engine::Director::getInstance().services().keyValueStore().setBool("didTutorial", true);
    StaticVars::tutorialState = 0;
    // The results are ignored, so a failed copy does not stop the shot. The writable path must
    // already be set when this runs.
    storeSamplePicture("images/Samples/event_sample.png", "event_sample.png");
    storeSamplePicture("images/Samples/promotion_sample.png", "promotion_sample.png");
    storeSamplePicture("images/Samples/promotion_button.png", "promotion_button.png");
    StaticVars::promotionDataList = std::make_shared<std::vector<EventData>>(std::vector<EventData> {
        samplePromotion("promotion_button.png", 1), samplePromotion("promotion_button.png", 1) });
    if (mode == "promotion") {
        StaticVars::promotionDataList->push_back(samplePromotion("promotion_sample.png", 2));
    }
    // The arrival's event check asks the server, which a screenshot has not got.
    ScreenRegistry::flows().lobbyEvent = [](Common&) {
    };
    auto scene = MainScene::scene();
    // A null scene gives a null lobby, so the check below covers both failures.
    auto* lobby = scene ? dynamic_cast<MainScene*>(scene->getChildren().front().get()) : nullptr;
    if (!lobby) {
        return nullptr;
    }
    if (mode == "event") {
        StaticVars::eventData = std::make_shared<EventData>(sampleEvent());
        lobby->showEvent();
    } else if (mode == "promotion") {
        lobby->showPromotion();
    } else if (lobby->socialButton) {
        lobby->menuActionSocial(*lobby->socialButton);
    }
    return scene;
}
