/*
 * Builds the social popup over a plain background and fills it without a network. A sample player
 * goes into the shared UserData and two friend pictures are stored before the popup is created and
 * added to the screen. Canned JSON, wrapped as completed HTTP responses, is then passed straight
 * to the popup's own completion handlers. The friend list is delivered for every tab, the inbox
 * only for tab 3.
 */
#include "SocialShot.h"

#include "SamplePictures.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "engine/net/HttpResponse.h"
#include "meta/SocialLayer.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

namespace {

constexpr const char* kSamplePlayer = R"({"result_packet":{"status":0},"user_packet":{"user_id":"1",)"
                                      R"("facebook_id":"9001","facebook_name":"Ada Player","level":"12",)"
                                      R"("coins":"12500","chips":"85","msg_count":"3"}})";

constexpr const char* kFriends = R"({"result_packet":{"status":0,"message":""},"friend_packet":[
    {"facebook_id":"9101","first_name":"Maya","last_name":"Lindqvist","level":"7",
     "picture":"https://127.0.0.1:8443/Pellamor/images/fb9101.png"},
    {"facebook_id":"9102","first_name":"Omar","last_name":"Haddad","level":"12",
     "picture":"https://127.0.0.1:8443/Pellamor/images/fb9102.png"},
    {"facebook_id":"9103","first_name":"June","last_name":"Park","level":"3","picture":""},
    {"facebook_id":"9002","first_name":"Ben","last_name":"Player","level":"1","picture":""}]})";

// The senders repeat ids 9101 to 9103 and their names from the friend list, so the two texts have
// to change together.
constexpr const char* kInbox = R"({"result_packet":{"status":0,"message":""},"inbox_packet":[
    {"id":"11","from":"9101","type":"gift","facebook_name":"Maya Lindqvist",
     "facebook_pic":"https://127.0.0.1:8443/Pellamor/images/fb9101.png"},
    {"id":"12","from":"9102","type":"request","facebook_name":"Omar Haddad",
     "facebook_pic":"https://127.0.0.1:8443/Pellamor/images/fb9102.png"},
    {"id":"13","from":"9103","type":"response","facebook_name":"June Park","facebook_pic":""}]})";

void answer(SocialLayer& layer, const char* body, bool inbox)
{
    // This local reference keeps the response alive until the handler, which gets a bare pointer,
    // has returned.
    auto response = engine::makeRef<engine::HttpResponse>(nullptr, true, 200, body, "");
    if (inbox) {
        layer.onHttpRequestCompleted_GetInbox(nullptr, response.get());
    } else {
        layer.onHttpRequestCompleted_GetFriendList(nullptr, response.get());
    }
}

} // namespace

engine::RefPtr<engine::Scene> SocialShot::scene(int tab)
{
    auto scene = makeScene<Common>();
    if (!scene) {
        return nullptr;
    }
    auto* screen = static_cast<Common*>(scene->getChildren().front().get());
    screen->setOpacity(255);
    screen->setColor(engine::Rgb(40, 90, 150));
    if (auto packet = ResponsePacket::create(kSamplePlayer)) {
        UserData::getInstance()->refreshWithResponsePacket(*packet);
    }
    // The stored names equal the last part of the picture addresses in the canned answers; rename
    // them in both places.
    storeSamplePicture("images/Samples/friend_1.png", "fb9101.png");
    storeSamplePicture("images/Samples/friend_2.png", "fb9102.png");
    auto layer = SocialLayer::create(nullptr);
    if (!layer) {
        return nullptr;
    }
    screen->addChild(layer, Common::kPopupZOrder, "SocialLayer");
    answer(*layer, kFriends, false);
    // Tab 1 needs no branch: it is the popup as the friend list leaves it.
    if (tab == 2) {
        layer->refreshTab(SocialTab::Invite);
    } else if (tab == 3) {
        layer->refreshTab(SocialTab::Inbox);
        answer(*layer, kInbox, true);
    }
    return scene;
}
