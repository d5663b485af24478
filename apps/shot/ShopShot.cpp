/*
 * Applies a sample reply to the shared profile and opens the shop over a plain coloured screen;
 * the caller still has to run the returned scene.
 */
#include "ShopShot.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "meta/ShopLayer.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

namespace {

constexpr const char* kSamplePlayer
    = R"({"result_packet":{"status":0},"user_packet":{"user_id":"1",)"
      R"("level":"12","exp":"40","min_exp":"0","max_exp":"100","coins":"12500",)"
      R"("chips":"85","keys":"17","item_coins":"2","item_chips":"1",)"
      R"("item_single":"4","item_double":"3","item_instant":"1","item_chest":"0"}})";

} // namespace

engine::RefPtr<engine::Scene> ShopShot::scene(int tab)
{
    auto scene = makeScene<Common>();
    if (!scene) {
        return nullptr;
    }
    auto* screen = static_cast<Common*>(scene->getChildren().front().get());
    screen->setOpacity(255);
    screen->setColor(engine::Rgb(40, 90, 150));
    UserData* profile = UserData::getInstance();
    if (auto packet = ResponsePacket::create(kSamplePlayer)) {
        profile->refreshWithResponsePacket(*packet);
    }
    // The cast checks no range, so `tab` must already be 1 to 4. The profile is filled before this
    // call, so the shop opens over the sample's coins, keys and items.
    ShopLayer::open(*screen, static_cast<ShopTab>(tab), nullptr, Common::kPopupZOrder);
    return scene;
}
