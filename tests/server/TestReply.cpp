/*
 * Turns the JSON body of a server reply into a TestResponsePacket that tests can compare field by
 * field. parseReply() first looks for the result section, then fills in each other section that is
 * present. The small readers at the top write a field only when its key exists with the expected
 * JSON type; otherwise the field keeps the value it had. A test therefore also notices when the
 * server sends a number in the wrong form.
 */
#include "tests/server/TestReply.h"

#include <rapidjson/document.h>

#include <cstdlib>

namespace {

using Value = rapidjson::Value;

void text(const Value& o, const char* key, std::string& out)
{
    if (o.HasMember(key) && o[key].IsString()) {
        out = o[key].GetString();
    }
}

// Reads a number sent as a JSON string: "5" in quotes gives 5, while a bare 5 is ignored. Text
// that does not start with a number gives 0.
void numberInText(const Value& o, const char* key, int& out)
{
    if (o.HasMember(key) && o[key].IsString()) {
        out = std::atoi(o[key].GetString());
    }
}

// The counterpart of numberInText(): only a bare JSON integer is taken, and a quoted one is
// ignored.
void integer(const Value& o, const char* key, int& out)
{
    if (o.HasMember(key) && o[key].IsInt()) {
        out = o[key].GetInt();
    }
}

// Treats a missing key and a null value alike. The pointer leads into the document, so it must not
// outlive it.
const Value* section(const Value& root, const char* key)
{
    return root.HasMember(key) && !root[key].IsNull() ? &root[key] : nullptr;
}

void readPlayer(const Value& u, TestPlayerData& p)
{
    numberInText(u, "user_id", p.userId);
    text(u, "user_code", p.userCode);
    text(u, "facebook_id", p.facebookId);
    text(u, "facebook_name", p.facebookName);
    text(u, "facebook_pic", p.facebookPic);
    text(u, "auth_type", p.authType);
    // Only the first pair needs its type spelled out; the list's element type is deduced from it
    // and the other braces convert to it.
    for (auto [key, field] : { std::pair { "level", &p.level }, { "exp", &p.exp }, { "min_exp", &p.minExp },
             { "max_exp", &p.maxExp }, { "coins", &p.coins }, { "chips", &p.chips }, { "keys", &p.keys },
             { "item_coins", &p.itemCoins }, { "item_chips", &p.itemChips }, { "item_single", &p.itemSingle },
             { "item_double", &p.itemDouble }, { "item_instant", &p.itemInstant },
             { "item_chest", &p.itemChest }, { "msg_count", &p.msgCount } }) {
        numberInText(u, key, *field);
    }
    // The value passes through an int because numberInText() writes only ints, while the field is
    // a float.
    int bonus = 0;
    numberInText(u, "bonus_date", bonus);
    p.bonusDate = float(bonus);
}

void readConfig(const Value& c, TestGameConfig& g)
{
    for (auto [key, field] : { std::pair { "player_count", &g.playerCount }, { "percent", &g.percent },
             { "item_cool", &g.itemCool }, { "round", &g.round }, { "xp_min", &g.xpMin },
             { "xp_max", &g.xpMax }, { "chip_min", &g.chipMin }, { "chip_max", &g.chipMax },
             { "coin_min", &g.coinMin }, { "coin_max", &g.coinMax }, { "key_min", &g.keyMin },
             { "key_max", &g.keyMax } }) {
        // Configuration numbers are sent as bare integers, unlike the player's, which arrive as
        // strings.
        integer(c, key, *field);
    }
    for (auto [key, list] : { std::pair { "item_p", &g.itemP }, { "item_a", &g.itemA } }) {
        if (c.HasMember(key) && c[key].IsArray()) {
            for (const Value& v : c[key].GetArray()) {
                list->push_back(v.GetInt());
            }
        }
    }
}

void readPromotion(const Value& p, TestEventData& e)
{
    text(p, "picture", e.picture);
    text(p, "picture_pop", e.picturePop);
    numberInText(p, "open_probability", e.openProbability);
    text(p, "url", e.url);
    numberInText(p, "status", e.status);
}

void readLists(const Value& root, TestResponsePacket& r)
{
    if (const Value* e = section(root, "event_notice")) {
        numberInText(*e, "id", r.eventNotice.id);
        text(*e, "picture", r.eventNotice.picture);
        for (const Value& v : (*e)["product_id"].GetArray()) {
            r.eventNotice.productIds.push_back(v.GetString());
        }
        for (const Value& v : (*e)["button_name"].GetArray()) {
            r.eventNotice.buttonNames.push_back(v.GetString());
        }
    }
    // The two arrays are matched by index, so they must keep the same order: "promotion_packet2"
    // at index 1 fills promotion2.
    TestEventData* promotions[] = { &r.promotion, &r.promotion2, &r.promotion3 };
    const char* keys[] = { "promotion_packet", "promotion_packet2", "promotion_packet3" };
    for (int i = 0; i < 3; ++i) {
        if (const Value* p = section(root, keys[i])) {
            readPromotion(*p, *promotions[i]);
        }
    }
    if (const Value* inbox = section(root, "inbox_packet"); inbox && inbox->IsArray()) {
        for (const Value& m : inbox->GetArray()) {
            TestInboxData& d = r.inboxList.emplace_back();
            numberInText(m, "id", d.id);
            text(m, "from", d.from);
            text(m, "type", d.type);
            text(m, "facebook_name", d.facebookName);
            text(m, "facebook_pic", d.facebookPic);
        }
    }
    if (const Value* pieces = section(root, "collection_packet"); pieces && pieces->IsArray()) {
        for (const Value& hotel : pieces->GetArray()) {
            // One inner list is added per hotel, even when its array is empty, so the outer
            // positions match the reply.
            std::vector<bool>& list = r.collectionList.emplace_back();
            for (const Value& v : hotel.GetArray()) {
                if (v.IsInt()) {
                    // Only the value 1 counts as true: [1, 0, 2] becomes true, false, false.
                    list.push_back(v.GetInt() == 1);
                }
            }
        }
    }
}

} // namespace

std::unique_ptr<TestResponsePacket> parseReply(const std::string& body)
{
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    // Null means that the body was not JSON at all, which includes the empty string TestClient
    // returns on a transport failure. JSON without a result section gives a packet with status -1
    // instead.
    if (doc.HasParseError()) {
        return nullptr;
    }
    auto r = std::make_unique<TestResponsePacket>();
    // The object check comes first because looking up a member is only valid on an object.
    const Value* result = doc.IsObject() ? section(doc, "result_packet") : nullptr;
    if (!result) {
        r->status = -1;
        return r;
    }
    integer(*result, "status", r->status);
    text(*result, "message", r->message);
    if (const Value* m = section(doc, "maintain_notice")) {
        text(*m, "title", r->maintainTitle);
        text(*m, "notice", r->maintainNotice);
    }
    if (const Value* n = section(doc, "notice_notice")) {
        text(*n, "title", r->noticeTitle);
        text(*n, "notice", r->noticeNotice);
    }
    if (const Value* u = section(doc, "update_notice")) {
        text(*u, "notice", r->updateNotice);
        text(*u, "url", r->updateUrl);
        text(*u, "version", r->updateVersion);
        // The flag is sent as text, so "1" gives true and "0" gives false.
        int force = 0;
        numberInText(*u, "force_upgrade", force);
        r->forceUpgrade = force != 0;
    }
    if (const Value* u = section(doc, "user_packet")) {
        readPlayer(*u, r->playerData);
    }
    if (const Value* c = section(doc, "config_packet")) {
        readConfig(*c, r->config);
    }
    if (const Value* w = section(doc, "reward_packet")) {
        numberInText(*w, "has_reward", r->hasReward);
        text(*w, "description", r->rewardDescription);
    }
    // The strings are copied into the packet, so it stays valid after the document is destroyed on
    // return.
    readLists(doc, *r);
    return r;
}
