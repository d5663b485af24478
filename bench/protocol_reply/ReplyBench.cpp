// ResponsePacket::create of a realistic login reply (about 4 KB: player record, configuration, lobby
// event, three promotions, inbox, collections of ten hotels) against a bare RapidJSON parse of the
// same text, and the cost of booking one reward tally (decipher, add, encipher).
//
// Compare BM_ResponsePacketCreate with BM_RapidJsonParse of the same run; the difference is the
// guard scan (BM_JsonTextGuard) and copying the fields out. The bare parse is RapidJSON as the rest
// of the program builds it (no SIMD); the reply parser alone parses in place with its SSE2 scans, so
// BM_RapidJsonParseInPlaceSse2 is the bare parse with those same means, the stricter comparison.

#include "InPlaceSse2Parse.h"
#include "protocol/JsonTextGuard.h"
#include "protocol/ResponsePacket.h"
#include "protocol/RewardData.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace {

std::string loginReply()
{
    std::string body = R"({"result_packet":{"status":0,"message":""},
"user_packet":{"user_id":"1048576","user_code":"K7QX2M9A","facebook_id":"10215873349027761",
"facebook_name":"Marguerite Okonkwo-Lindqvist","facebook_pic":"https://graph.facebook.test/10215873349027761/picture?type=normal",
"apple_user":"","apple_name":"","auth_type":"facebook","level":"37","exp":"184520","min_exp":"176000",
"max_exp":"198500","coins":"1284550","chips":"742","keys":"19","item_coins":"4","item_chips":"7",
"item_single":"12","item_double":"3","item_instant":"1","item_chest":"5","msg_count":"6","bonus_date":"5321"},
"config_packet":{"player_count":48,"percent":35,"item_cool":3,"round":90417233,"xp_min":40,"xp_max":120,
"chip_min":2,"chip_max":9,"coin_min":150,"coin_max":900,"key_min":1,"key_max":3,
"item_p":[20,20,25,15,5,15],"item_a":[10,30,30,20,5,5]},
"reward_packet":{"has_reward":"0","description":""},
"event_notice":{"id":"12","picture":"https://cdn.pellamor.test/events/winter_festival_2026_main.png",
"product_id":["com.corvane.pellamor.iap.event_pack1","com.corvane.pellamor.iap.event_pack2","com.corvane.pellamor.iap.event_pack3"],
"button_position":[{"x":212.5,"y":118},{"x":568,"y":118},{"x":923.5,"y":118}],
"button_name":["$4.99","$9.99","$19.99"]},
)";
    for (const char* name : { "promotion_packet", "promotion_packet2", "promotion_packet3" }) {
        body += '"';
        body += name;
        body += R"(":{"picture":"https://cdn.pellamor.test/promo/banner_hotel_riviera_large.png",
"picture_pop":"https://cdn.pellamor.test/promo/popup_hotel_riviera_large.png","open_probability":"40",
"url":"https://pellamor.test/promo/riviera?src=lobby","promotion_game_id":"7","status":"1"},
)";
    }
    body += R"("inbox_packet":[)";
    for (int i = 0; i < 6; ++i) {
        body += i ? R"(,{"id":")" : R"({"id":")";
        body += std::to_string(880100 + i);
        body += R"(","from":"10209981736452210","type":")";
        body += i % 2 ? "gift" : "request";
        body
            += R"(","facebook_name":"Theodora Vasquez-Hallström","facebook_pic":"https://graph.facebook.test/10209981736452210/picture?type=square"})";
    }
    body += R"(],"collection_packet":[)";
    for (int theme = 0; theme < 10; ++theme) {
        body += theme ? ",[" : "[";
        for (int piece = 0; piece < 16; ++piece) {
            if (piece)
                body += ',';
            body += (piece + theme) % 3 ? '1' : '0';
        }
        body += "]";
    }
    return body + "]}";
}

const std::string& reply()
{
    static const std::string body = loginReply();
    return body;
}

void BM_ResponsePacketCreate(benchmark::State& state)
{
    for (auto _ : state) {
        auto packet = ResponsePacket::create(reply());
        benchmark::DoNotOptimize(packet);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(reply().size()));
    state.counters["bytes"] = double(reply().size());
}
BENCHMARK(BM_ResponsePacketCreate);

void BM_RapidJsonParse(benchmark::State& state)
{
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(reply().c_str());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(reply().size()));
}
BENCHMARK(BM_RapidJsonParse);

// The stricter reference: the bare parse with the reply parser's own means (in place, SSE2 scans).
void BM_RapidJsonParseInPlaceSse2(benchmark::State& state)
{
    std::vector<char> copy;
    for (auto _ : state)
        benchmark::DoNotOptimize(parseInPlaceWithSse2(reply(), copy));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(reply().size()));
}
BENCHMARK(BM_RapidJsonParseInPlaceSse2);

// The guard scan alone, part of BM_ResponsePacketCreate.
void BM_JsonTextGuard(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonTextGuard::accepts(reply()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(reply().size()));
}
BENCHMARK(BM_JsonTextGuard);

void BM_SetRewardChange(benchmark::State& state)
{
    RewardData tallies;
    int delta = 1;
    for (auto _ : state) {
        tallies.setRewardChange(RewardDataType::COIN, delta);
        delta = -delta;
    }
    benchmark::DoNotOptimize(tallies.getRewardData(RewardDataType::COIN));
}
BENCHMARK(BM_SetRewardChange);

} // namespace
