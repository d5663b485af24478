/*
 * Streams a JSON reply straight into a string buffer, with no document tree in between. The
 * constructor opens the root object, each section method appends one or more keys to it and
 * returns the writer for chaining, and finish() closes it and hands out the text. Sections appear
 * in the order they are called. Nothing checks for repeats, so calling a section twice writes its
 * key twice.
 */
#include "server/game/ReplyWriter.h"

// buffer_ is declared before writer_, so it is already built when writer_ is bound to it. Keep
// that order.
ReplyWriter::ReplyWriter()
    : writer_(buffer_)
{
    writer_.StartObject();
}

void ReplyWriter::text(const char* key, const std::string& value)
{
    writer_.Key(key);
    // The size is passed along, so a value holding a zero byte is not cut short; the writer does
    // the JSON escaping.
    writer_.String(value.c_str(), rapidjson::SizeType(value.size()));
}

void ReplyWriter::number(const char* key, std::int64_t value)
{
    // The number goes out as a JSON string: 250 becomes "250".
    text(key, std::to_string(value));
}

void ReplyWriter::texts(const char* key, const std::vector<std::string>& values)
{
    writer_.Key(key);
    writer_.StartArray();
    for (const std::string& value : values) {
        writer_.String(value.c_str(), rapidjson::SizeType(value.size()));
    }
    writer_.EndArray();
}

ReplyWriter& ReplyWriter::result(int status, const std::string& message)
{
    writer_.Key("result_packet");
    writer_.StartObject();
    writer_.Key("status");
    writer_.Int(status);
    text("message", message);
    writer_.EndObject();
    return *this;
}

// The level shown comes from the account, but the range comes from the level argument. The caller
// must pass the range that belongs to this account.
ReplyWriter& ReplyWriter::player(
    const Account& a, const LevelTable::Level& level, int msgCount, std::int64_t bonusSeconds)
{
    writer_.Key("user_packet");
    writer_.StartObject();
    number("user_id", a.id);
    text("user_code", a.userCode);
    text("facebook_id", a.facebookId);
    text("facebook_name", a.facebookName);
    text("facebook_pic", a.facebookPic);
    text("apple_user", "");
    text("apple_name", "");
    text("auth_type", a.authType);
    number("level", a.level);
    number("exp", a.exp);
    number("min_exp", level.minExp);
    number("max_exp", level.maxExp);
    number("coins", a.coins);
    number("chips", a.chips);
    number("keys", a.keys);
    // The order must match Account::items, since names and amounts are paired by index.
    // ReportSettlement::settle lists the same names in the same order for its audit notes.
    static const char* const kItems[]
        = { "item_coins", "item_chips", "item_single", "item_double", "item_instant", "item_chest" };
    for (std::size_t i = 0; i < 6; ++i) {
        number(kItems[i], a.items[i]);
    }
    number("msg_count", msgCount);
    // A bonus time already past is sent as 0, never as a negative: -5 becomes "0".
    number("bonus_date", bonusSeconds > 0 ? bonusSeconds : 0);
    writer_.EndObject();
    return *this;
}

ReplyWriter& ReplyWriter::config(const HotelSettings& h, std::int64_t roundId, std::optional<std::uint64_t> seed)
{
    writer_.Key("config_packet");
    writer_.StartObject();
    // Writes bare JSON integers, unlike number(), which quotes them.
    auto integer = [this](const char* key, std::int64_t value) {
        writer_.Key(key);
        writer_.Int64(value);
    };
    integer("player_count", h.playerCount);
    integer("percent", h.percent);
    integer("item_cool", h.itemCool);
    // The round is 0 when the reply opens none, as in recordReply; RoundEndpoints::finish takes a
    // report with round 0 as the tutorial's.
    integer("round", roundId);
    integer("xp_min", h.xpMin);
    integer("xp_max", h.xpMax);
    integer("chip_min", h.chipMin);
    integer("chip_max", h.chipMax);
    integer("coin_min", h.coinMin);
    integer("coin_max", h.coinMax);
    integer("key_min", h.keyMin);
    integer("key_max", h.keyMax);
    // The pairs hold pointers, so the weight lists are not copied.
    for (auto [key, list] : { std::pair { "item_p", &h.itemP }, { "item_a", &h.itemA } }) {
        writer_.Key(key);
        writer_.StartArray();
        for (int weight : *list) {
            writer_.Int(weight);
        }
        writer_.EndArray();
    }
    // Presence is tested, not value: a seed of 0 would still be written, while a reply without a
    // seed has no such key.
    if (seed) {
        writer_.Key("seed");
        writer_.Uint64(*seed);
    }
    writer_.EndObject();
    return *this;
}

ReplyWriter& ReplyWriter::notices(const ServerConfig& c)
{
    // All three sections are written even when their texts are empty, so the keys are there in
    // every such reply.
    writer_.Key("maintain_notice");
    writer_.StartObject();
    text("title", c.maintenanceTitle);
    text("notice", c.maintenanceNotice);
    writer_.EndObject();
    writer_.Key("notice_notice");
    writer_.StartObject();
    text("title", c.noticeTitle);
    text("notice", c.noticeText);
    writer_.EndObject();
    writer_.Key("update_notice");
    writer_.StartObject();
    text("notice", c.updateNotice);
    text("url", c.updateUrl);
    text("version", c.updateVersion);
    text("force_upgrade", c.forceUpgrade ? "1" : "0");
    writer_.EndObject();
    return *this;
}

ReplyWriter& ReplyWriter::reward(bool hasReward, const std::string& description)
{
    writer_.Key("reward_packet");
    writer_.StartObject();
    text("has_reward", hasReward ? "1" : "0");
    text("description", description);
    writer_.EndObject();
    return *this;
}

ReplyWriter& ReplyWriter::event(const ServerConfig& c)
{
    const EventSettings& e = c.event;
    // An id below 1 means no event: the section is skipped and the chain goes on.
    if (e.id < 1) {
        return *this;
    }
    writer_.Key("event_notice");
    writer_.StartObject();
    number("id", e.id);
    text("picture", c.pictureUrl(e.picture));
    texts("product_id", e.productIds);
    writer_.Key("button_position");
    writer_.StartArray();
    for (auto [x, y] : e.buttonPositions) {
        writer_.StartObject();
        writer_.Key("x");
        // Positions are JSON doubles, while the event id above is text.
        writer_.Double(x);
        writer_.Key("y");
        writer_.Double(y);
        writer_.EndObject();
    }
    writer_.EndArray();
    texts("button_name", e.buttonNames);
    writer_.EndObject();
    return *this;
}

ReplyWriter& ReplyWriter::promotions(const ServerConfig& c)
{
    static const char* const kKeys[] = { "promotion_packet", "promotion_packet2", "promotion_packet3" };
    // Keys are handed out by position and end at three: two promotions leave out
    // "promotion_packet3", and a fourth is ignored.
    for (std::size_t i = 0; i < c.promotions.size() && i < 3; ++i) {
        const PromotionSettings& p = c.promotions[i];
        writer_.Key(kKeys[i]);
        writer_.StartObject();
        text("picture", c.pictureUrl(p.picture));
        text("picture_pop", c.pictureUrl(p.picturePop));
        number("open_probability", p.openProbability);
        text("url", p.url);
        number("promotion_game_id", p.promotionGameId);
        number("status", p.status);
        writer_.EndObject();
    }
    return *this;
}

ReplyWriter& ReplyWriter::inbox(const std::vector<InboxEntry>& entries)
{
    writer_.Key("inbox_packet");
    writer_.StartArray();
    // No entries give an empty array, not a missing key.
    for (const InboxEntry& e : entries) {
        writer_.StartObject();
        number("id", e.message.id);
        text("from", e.message.from);
        text("type", e.message.type);
        text("facebook_name", e.senderName);
        text("facebook_pic", e.senderPicture);
        writer_.EndObject();
    }
    writer_.EndArray();
    return *this;
}

ReplyWriter& ReplyWriter::collections(const std::vector<std::vector<bool>>& pieces)
{
    writer_.Key("collection_packet");
    writer_.StartArray();
    // Only the position tells which hotel and piece a value belongs to, so unowned pieces must be
    // written too: {true, false} becomes [1,0].
    for (const std::vector<bool>& hotel : pieces) {
        writer_.StartArray();
        for (bool owned : hotel) {
            writer_.Int(owned ? 1 : 0);
        }
        writer_.EndArray();
    }
    writer_.EndArray();
    return *this;
}

ReplyWriter& ReplyWriter::friends(const std::vector<FriendEntry>& friends)
{
    writer_.Key("friend_packet");
    writer_.StartArray();
    for (const FriendEntry& f : friends) {
        writer_.StartObject();
        text("facebook_id", f.facebookId);
        text("first_name", f.firstName);
        text("last_name", f.lastName);
        text("picture", f.picture);
        number("level", f.level);
        writer_.EndObject();
    }
    writer_.EndArray();
    return *this;
}

std::string ReplyWriter::finish()
{
    // Closes the root object opened by the constructor, so this must be the last call and made
    // once. The returned string is a copy that outlives the writer.
    writer_.EndObject();
    return std::string(buffer_.GetString(), buffer_.GetSize());
}

std::string ReplyWriter::outcome(int status, const std::string& message)
{
    // The temporary writer lives until the end of the statement, which keeps the chained
    // references valid. Status 3 with "not your round" gives
    // {"result_packet":{"status":3,"message":"not your round"}}.
    return ReplyWriter().result(status, message).finish();
}
