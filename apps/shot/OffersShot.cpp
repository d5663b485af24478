#include "OffersShot.h"

#include "SamplePictures.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "data/StaticVars.h"
#include "engine/Button.h"
#include "lobby/LobbyEvents.h"
#include "protocol/EventData.h"
#include "protocol/ResponsePacket.h"
#include "protocol/UserData.h"

#include <memory>
#include <vector>

namespace {

constexpr const char* kPictureSite = "https://127.0.0.1:8443/Pellamor/images/";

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
    event.productIds = { "com.corvane.pellamor.iap.chips100", "com.corvane.pellamor.iap.chips500" };
    event.buttonPositions = { { 230, 70 }, { 530, 70 } };
    event.buttonNames = { "btn_event_buy1.png", "btn_event_buy2.png" };
    return event;
}

// A screen that stands for the lobby: the offers live as long as it does.
class OffersScreen : public Common {
public:
    static engine::RefPtr<OffersScreen> create()
    {
        engine::RefPtr<OffersScreen> screen(new OffersScreen());
        return screen->init() ? screen : nullptr;
    }

    std::unique_ptr<LobbyEvents> events;

protected:
    OffersScreen() = default;
};

} // namespace

bool OffersShot::isMode(const std::string& mode)
{
    return mode == "event" || mode == "promotion" || mode == "connect";
}

engine::RefPtr<engine::Scene> OffersShot::create(const std::string& mode)
{
    auto scene = makeScene<OffersScreen>();
    if (!scene) {
        return nullptr;
    }
    auto* screen = static_cast<OffersScreen*>(scene->getChildren().front().get());
    screen->setOpacity(255);
    screen->setColor(engine::Rgb(40, 90, 150));
    storeSamplePicture("images/Samples/event_sample.png", "event_sample.png");
    storeSamplePicture("images/Samples/promotion_sample.png", "promotion_sample.png");
    StaticVars::promotionDataList = std::make_shared<std::vector<EventData>>();
    screen->events = std::make_unique<LobbyEvents>(*screen);
    if (mode == "event") {
        StaticVars::eventData = std::make_shared<EventData>(sampleEvent());
        screen->events->showEvent();
    } else if (mode == "promotion") {
        StaticVars::promotionDataList->push_back(samplePromotion("promotion_sample.png", 2));
        screen->events->showPromotion();
    } else {
        auto social = engine::Button::create("images/CommonImages/btn_close.png");
        screen->events->menuActionSocial(*social, nullptr);
    }
    return scene;
}
