// RapidJSON scans strings and white space sixteen bytes at a time with SSE2, which every x86-64
// processor has (no other instruction set is assumed). Only this file parses in place, so the SSE2
// forms it selects (those for in-place streams) are the only ones in the program; see fill() for
// the end of text they need. Defined before anything includes RapidJSON.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif

#include "protocol/ResponsePacket.h"

#include "protocol/JsonTextGuard.h"
#include "protocol/ProtocolLog.h"
#include "protocol/ReplyValues.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstring>
#include <new>

using rapidjson::Value;
using namespace ReplyValues;

namespace {

// Plain RFC 8259 parsing. JsonTextGuard has already refused control characters, bad UTF-8, deep
// nesting and numbers that RapidJSON 1.1.0 cannot parse safely, so its fast recursive parser of
// zero-terminated text reads exactly the body.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags;
// The SSE2 scans read whole aligned 16-byte blocks, up to 15 bytes past the zero that ends the
// text: the copy parsed in place ends in this many zero bytes, so every read stays inside it.
constexpr size_t kScanPadding = 16;
constexpr size_t kFirstChunkSize = 16 * 1024;
constexpr size_t kStackChunkSize = 4 * 1024;

// The parser's working stack draws from a pool too, so a reply of ordinary size is parsed without a
// single heap allocation; the values are the same `Value` type every reader takes.
using PooledDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>,
    rapidjson::MemoryPoolAllocator<>>;

// A section counts as present when its member exists and is not null.
template <size_t N> const Value* section(const Value& root, const char (&name)[N])
{
    const Value* value = member(root, name);
    return value && !value->IsNull() ? value : nullptr;
}

void readPlayer(const Value& s, PlayerData& p)
{
    readNumberInText(member(s, "user_id"), p.userId);
    readText(member(s, "user_code"), p.userCode);
    readText(member(s, "facebook_id"), p.facebookId);
    readText(member(s, "facebook_name"), p.facebookName);
    readText(member(s, "facebook_pic"), p.facebookPic);
    readText(member(s, "apple_user"), p.appleUser);
    readText(member(s, "apple_name"), p.appleName);
    readText(member(s, "auth_type"), p.authType);
    readNumberInText(member(s, "level"), p.level);
    readNumberInText(member(s, "exp"), p.exp);
    readNumberInText(member(s, "min_exp"), p.minExp);
    readNumberInText(member(s, "max_exp"), p.maxExp);
    readNumberInText(member(s, "coins"), p.coins);
    readNumberInText(member(s, "chips"), p.chips);
    readNumberInText(member(s, "keys"), p.keys);
    readNumberInText(member(s, "item_coins"), p.itemCoins);
    readNumberInText(member(s, "item_chips"), p.itemChips);
    readNumberInText(member(s, "item_single"), p.itemSingle);
    readNumberInText(member(s, "item_double"), p.itemDouble);
    readNumberInText(member(s, "item_instant"), p.itemInstant);
    readNumberInText(member(s, "item_chest"), p.itemChest);
    readNumberInText(member(s, "msg_count"), p.msgCount);
    int bonusDate = 0;
    readNumberInText(member(s, "bonus_date"), bonusDate);
    p.bonusDate = static_cast<float>(bonusDate);
}

// Power-item weights go by position (coins, chips, ...), so an element that is not an integer
// counts as weight 0 rather than shifting the kinds after it.
void readWeights(const Value* array, std::vector<int>& weights)
{
    if (!array || !array->IsArray())
        return;
    weights.reserve(array->Size());
    for (const Value& element : array->GetArray()) {
        int weight = 0;
        readInteger(&element, weight);
        weights.push_back(weight);
    }
}

void readConfig(const Value& s, GameConfig& c)
{
    readInteger(member(s, "player_count"), c.playerCount);
    readInteger(member(s, "percent"), c.percent);
    readInteger(member(s, "item_cool"), c.itemCool);
    readInteger(member(s, "round"), c.round);
    readInteger(member(s, "xp_min"), c.xpMin);
    readInteger(member(s, "xp_max"), c.xpMax);
    readInteger(member(s, "chip_min"), c.chipMin);
    readInteger(member(s, "chip_max"), c.chipMax);
    readInteger(member(s, "coin_min"), c.coinMin);
    readInteger(member(s, "coin_max"), c.coinMax);
    readInteger(member(s, "key_min"), c.keyMin);
    readInteger(member(s, "key_max"), c.keyMax);
    readWeights(member(s, "item_p"), c.itemP);
    readWeights(member(s, "item_a"), c.itemA);
    // A seed is a whole number of at most 53 bits; anything else leaves the round drawn on the device.
    if (const Value* seed = member(s, "seed"); seed && seed->IsUint64() && seed->GetUint64() < (1ULL << 53)) {
        c.seed = seed->GetUint64();
    }
}

// Each element becomes one text; an element that is not a string gives an empty text, which keeps
// the button lists aligned by index.
void readTexts(const Value* array, std::vector<std::string>& texts)
{
    if (!array || !array->IsArray())
        return;
    texts.reserve(array->Size());
    for (const Value& element : array->GetArray()) {
        texts.emplace_back();
        readText(&element, texts.back());
    }
}

void readPoints(const Value* array, std::vector<EventData::Point>& points)
{
    if (!array || !array->IsArray())
        return;
    for (const Value& element : array->GetArray()) {
        EventData::Point point;
        readFloat(member(element, "x"), point.x);
        readFloat(member(element, "y"), point.y);
        points.push_back(point);
    }
}

void readEvent(const Value& s, EventData& e)
{
    readNumberInText(member(s, "id"), e.id);
    readTexts(member(s, "product_id"), e.productIds);
    readPoints(member(s, "button_position"), e.buttonPositions);
    readTexts(member(s, "button_name"), e.buttonNames);
    readText(member(s, "picture"), e.picture);
}

void readPromotion(const Value& s, EventData& e)
{
    readText(member(s, "picture"), e.picture);
    readText(member(s, "picture_pop"), e.picturePop);
    readNumberInText(member(s, "open_probability"), e.openProbability);
    readText(member(s, "url"), e.url);
    readText(member(s, "promotion_game_id"), e.promotionGameId);
    readNumberInText(member(s, "status"), e.status);
}

// Elements that are not objects carry no message and are skipped.
void readInbox(const Value* s, std::vector<InboxData>& inbox)
{
    inbox.clear();
    if (!s || !s->IsArray())
        return;
    inbox.reserve(s->Size());
    for (const Value& element : s->GetArray()) {
        if (!element.IsObject())
            continue;
        InboxData message;
        readNumberInText(member(element, "id"), message.id);
        readText(member(element, "from"), message.from);
        readText(member(element, "type"), message.type);
        readText(member(element, "facebook_name"), message.facebookName);
        readText(member(element, "facebook_pic"), message.facebookPic);
        inbox.push_back(std::move(message));
    }
}

// "friend_packet": an array of objects with "facebook_id", "first_name", "last_name", "picture" and
// "level" (all texts, the level a number in text). Elements that are not objects are skipped; a friend
// without an id cannot be addressed and is skipped too.
void readFriends(const Value* s, std::vector<FriendData>& friends)
{
    friends.clear();
    if (!s || !s->IsArray())
        return;
    friends.reserve(s->Size());
    for (const Value& element : s->GetArray()) {
        if (!element.IsObject())
            continue;
        FriendData entry;
        readText(member(element, "facebook_id"), entry.friendId);
        readText(member(element, "first_name"), entry.firstName);
        readText(member(element, "last_name"), entry.lastName);
        readText(member(element, "picture"), entry.pictureUrl);
        readNumberInText(member(element, "level"), entry.level);
        if (!entry.friendId.empty())
            friends.push_back(std::move(entry));
    }
}

void readCollections(const Value* s, std::vector<std::vector<bool>>& collections)
{
    if (!s || !s->IsArray())
        return;
    collections.clear();
    collections.reserve(s->Size());
    for (const Value& theme : s->GetArray()) {
        std::vector<bool>& pieces = collections.emplace_back();
        if (!theme.IsArray())
            continue;
        pieces.reserve(theme.Size());
        for (const Value& piece : theme.GetArray()) {
            if (piece.IsInt())
                pieces.push_back(piece.GetInt() == 1);
        }
    }
}

} // namespace

std::unique_ptr<ResponsePacket> ResponsePacket::create(const std::string& body)
{
    auto packet = std::make_unique<ResponsePacket>();
    if (!packet->fill(body))
        return nullptr;
    return packet;
}

bool ResponsePacket::init(const std::string& body)
{
    ResponsePacket fresh;
    if (!fresh.fill(body))
        return false;
    *this = std::move(fresh); // a packet filled twice shows only the second reply
    return true;
}

bool ResponsePacket::fill(const std::string& body)
{
    if (!JsonTextGuard::accepts(body)) {
        ProtocolLog::write("Invalid data");
        return false;
    }
    // Parsed in place in a copy of the body: the document's texts point into the copy instead of
    // being copied once more before the fields copy them. The copy and a login reply's document
    // fit in the first pool chunk on the stack, and the parser's own stack in another; bigger ones
    // continue on the heap.
    alignas(std::max_align_t) char firstChunk[kFirstChunkSize];
    alignas(std::max_align_t) char stackChunk[kStackChunkSize];
    rapidjson::MemoryPoolAllocator<> pool(firstChunk, sizeof firstChunk);
    rapidjson::MemoryPoolAllocator<> stackPool(stackChunk, sizeof stackChunk);
    char* text = static_cast<char*>(pool.Malloc(body.size() + kScanPadding));
    if (text == nullptr)
        throw std::bad_alloc(); // as copying the body into a string would
    std::memcpy(text, body.data(), body.size());
    std::memset(text + body.size(), 0, kScanPadding);
    PooledDocument document(&pool, kStackChunkSize / 4, &stackPool);
    if (document.ParseInsitu<kParseFlags>(text).HasParseError()) {
        ProtocolLog::write("Invalid data");
        return false;
    }
    // A reply without an outcome is refused by every handler, whatever else it carries.
    const Value* result = section(document, "result_packet");
    if (!result) {
        status = -1;
        message.clear();
        return true;
    }
    // A status that is missing, null, text, fractional or past 32 bits says nothing about the outcome:
    // read as success it would let a proxy's error page count as a granted purchase.
    const Value* statusValue = member(*result, "status");
    status = statusValue && statusValue->IsInt() ? statusValue->GetInt() : kNoOutcome;
    readText(member(*result, "message"), message);
    if (const Value* s = section(document, "maintain_notice")) {
        readText(member(*s, "title"), maintainTitle);
        readText(member(*s, "notice"), maintainNotice);
    }
    if (const Value* s = section(document, "notice_notice")) {
        readText(member(*s, "title"), noticeTitle);
        readText(member(*s, "notice"), noticeNotice);
    }
    if (const Value* s = section(document, "update_notice")) {
        readText(member(*s, "notice"), updateNotice);
        readText(member(*s, "url"), updateUrl);
        readText(member(*s, "version"), updateVersion);
        readFlagInText(member(*s, "force_upgrade"), forceUpgrade);
    }
    if (const Value* s = section(document, "user_packet"))
        readPlayer(*s, playerData);
    if (const Value* s = section(document, "config_packet"))
        readConfig(*s, config);
    if (const Value* s = section(document, "reward_packet")) {
        readNumberInText(member(*s, "has_reward"), hasReward);
        readText(member(*s, "description"), rewardDescription);
    }
    if (const Value* s = section(document, "promotion_packet"))
        readPromotion(*s, promotion);
    if (const Value* s = section(document, "promotion_packet2"))
        readPromotion(*s, promotion2);
    if (const Value* s = section(document, "promotion_packet3"))
        readPromotion(*s, promotion3);
    if (const Value* s = section(document, "event_notice"))
        readEvent(*s, eventNotice);
    readInbox(section(document, "inbox_packet"), inboxList);
    readCollections(section(document, "collection_packet"), collectionList);
    readFriends(section(document, "friend_packet"), friendList);
    return true;
}
