/*
 * Puts one popup of the round's end over a round background, with the profile prepared so that the
 * popup has something to show. The sample reply is applied first, then the round's gains are
 * booked, and only then is the popup created, because the popups receive few of these numbers as
 * arguments. The collection popup also gets a scripted server answer. The caller runs the returned
 * scene for the time that settleSeconds() gives.
 */
#include "RoundFlowShot.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "bingo/SummaryLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/render/Sprite.h"
#include "engine/testing/ScriptedHttpTransport.h"
#include "meta/CollectionDetailLayer.h"
#include "meta/LevelupLayer.h"
#include "meta/RewardLayer.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

#include <algorithm>
#include <optional>

namespace {

// With 80 of 100 experience points, the 36 booked by bookSampleRound() make 116, enough to pass
// level 4.
constexpr const char* kSampleReply = R"({"result_packet":{"status":0},"user_packet":{"user_id":"42",)"
                                     R"("facebook_name":"Ann Lee","level":"4","exp":"80","min_exp":"0",)"
                                     R"("max_exp":"100","coins":"12500","chips":"340","keys":"5"}})";

// The collection award's reply: hotel 2 (index 1) complete.
constexpr const char* kCompleteReply = R"({"result_packet":{"status":0},"user_packet":{"user_id":"42"},)"
                                       R"("collection_packet":[[1,0,1],[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]]})";

void bookSampleRound(UserData& profile)
{
    // Comes first so that the five changes below land in a freshly initialised set.
    profile.initRewardData();
    profile.setRewardChange(RewardDataType::XP, 36);
    profile.setRewardChange(RewardDataType::CHIP, 6);
    profile.setRewardChange(RewardDataType::COIN, 240);
    profile.setRewardChange(RewardDataType::KEYS, 1);
    profile.setRewardChange(RewardDataType::CHEST, 3);
}

engine::RefPtr<engine::Node> popupFor(const std::string& mode, engine::ScriptedHttpTransport& transport)
{
    UserData& profile = *UserData::getInstance();
    if (mode == "summary") {
        // Second place with three bingos.
        return SummaryLayer::create({}, 2, 3, false);
    }
    if (mode == "levelup") {
        return LevelupLayer::create({});
    }
    if (mode == "rewards") {
        auto rewards = RewardLayer::create({}, 1);
        if (rewards) {
            // Pressed before the popup joins the scene, so the opening plays during the settling
            // time.
            rewards->menuActionOpenAll(nullptr);
        }
        return rewards;
    }
    // Reached by "collection" and by any mode not handled above. Piece 6 of the second hotel is
    // the only one still missing; the scripted reply then reports that hotel's row as all ones.
    std::vector<bool> pieces(16, true);
    pieces[6] = false;
    profile.collectionList = { { true, false, true }, pieces };
    // Set before the layer is created, so a request sent during its creation is answered too.
    // Every request gets the same reply, whatever it asks.
    transport.setResponder([](const engine::HttpTransfer&) {
        return std::optional<engine::ScriptedHttpTransport::Answer>({ 200, kCompleteReply });
    });
    return CollectionDetailLayer::create({}, 1, true);
}

} // namespace

double RoundFlowShot::settleSeconds(const std::string& mode)
{
    if (mode == "rewards") {
        return 1.2; // the chest rewards lined up above the chest
    }
    return mode == "collection" ? 3.0 : 2.2;
}

engine::RefPtr<engine::Scene> RoundFlowShot::create(
    const std::string& mode, engine::ScriptedHttpTransport& transport)
{
    auto scene = makeScene<Common>();
    if (!scene) {
        return nullptr;
    }
    auto* screen = static_cast<Common*>(scene->getChildren().front().get());
    if (auto background = engine::Sprite::createFromFile("images/BackgroundImages/game_bg02.jpg")) {
        background->setPosition(screen->winWidth / 2, screen->winHeight / 2);
        // Scaled to cover the window at any shape, as the round scales its own.
        const engine::Size size = background->getContentSize();
        // Guards the divisions below against a picture without a size.
        if (size.width > 0 && size.height > 0) {
            // The larger ratio covers both directions: a 1024x768 picture in a 1136x640 window is
            // scaled by about 1.11 to 1136x852, and the extra height falls outside.
            background->setScale(std::max(screen->winWidth / size.width, screen->winHeight / size.height));
        }
        screen->addChild(background, -1);
    }
    UserData& profile = *UserData::getInstance();
    if (auto packet = ResponsePacket::create(kSampleReply)) {
        profile.refreshWithResponsePacket(*packet);
    }
    bookSampleRound(profile);
    auto popup = popupFor(mode, transport);
    if (!popup) {
        return nullptr;
    }
    screen->addChild(popup, Common::kPopupZOrder);
    return scene;
}
