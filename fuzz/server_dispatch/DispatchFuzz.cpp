// One request per input to a real game service on a real SQLite file. The first byte picks the
// endpoint, the second how the rest is sent: as the raw parameter values (one per line), or as a
// field text that is enciphered first, so the fuzzer gets past the cipher into the endpoints. Every
// reply must be a JSON object whose "result_packet" has an integer "status", and no account, however
// the requests are chained, may hold a negative balance.

#include "protocol/EncryptUtil.h"
#include "server/game/GameService.h"
#include "server/game/SandboxFacebookVerifier.h"
#include "server/game/SandboxReceiptVerifier.h"
#include "server/requests/EncryptUtilPayloadCipher.h"
#include "server/requests/Endpoint.h"
#include "server/requests/RequestDispatcher.h"

#include <rapidjson/document.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class StepClock : public Clock {
public:
    std::int64_t now() const override { return seconds; }
    std::int64_t seconds = 1'800'000'000;
};

class StepRandom : public RandomSource {
public:
    std::uint32_t next() override { return state = state * 1664525u + 1013904223u; }
    std::uint32_t state = 7;
};

struct World {
    World()
    {
        folder = "/tmp/pellamor-dispatch-fuzz-" + std::to_string(::getpid());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        config = ServerConfig::defaults();
        config.databasePath = folder + "/fuzz.db";
        config.syncFull = false; // a real file, without waiting for the disk on every input
        config.requireSessions = false; // inputs name players by user id, so every endpoint is reached
        clock = std::make_shared<StepClock>();
        service = std::make_unique<GameService>(config,
            GameService::Services { clock, std::make_shared<StepRandom>(),
                std::make_shared<SandboxFacebookVerifier>(config.facebookSandbox),
                std::make_shared<SandboxReceiptVerifier>(config.packageName) });
        if (!service->open()) {
            std::abort();
        }
        // A few players for the user ids 1 to 4 that inputs name.
        for (int i = 0; i < 4; ++i) {
            service->createAccount("G");
        }
        dispatcher = std::make_unique<RequestDispatcher>(
            *service, std::make_shared<EncryptUtilPayloadCipher>(config.cipherKey, config.cipherIv));
        if (sqlite3_open_v2(config.databasePath.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            std::abort();
        }
    }

    bool anyNegativeBalance() const
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(reader,
            "SELECT COUNT(*) FROM accounts WHERE coins < 0 OR chips < 0 OR keys < 0 OR item_coins < 0 "
            "OR item_chips < 0 OR item_single < 0 OR item_double < 0 OR item_instant < 0 OR item_chest < 0 "
            "OR exp < 0",
            -1, &statement, nullptr);
        const bool negative
            = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int64(statement, 0) != 0;
        sqlite3_finalize(statement);
        return negative;
    }

    ~World()
    {
        sqlite3_close(reader);
        dispatcher.reset();
        service.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string folder;
    ServerConfig config;
    std::shared_ptr<StepClock> clock;
    std::unique_ptr<GameService> service;
    std::unique_ptr<RequestDispatcher> dispatcher;
    sqlite3* reader = nullptr;
};

std::string enciphered(const World& world, const std::string& fields)
{
    return EncryptUtil::Encrypt(
        EncryptUtil::base64_encode(fields), world.config.cipherKey, world.config.cipherIv);
}

// The parameters of one request from the fuzzer's text.
std::map<std::string, std::string> parametersFor(
    const World& world, const Endpoint& endpoint, bool encipher, const std::string& text)
{
    std::map<std::string, std::string> parameters;
    std::size_t start = 0;
    for (std::size_t i = 0; i < endpoint.parameters.size(); ++i) {
        const bool last = i + 1 == endpoint.parameters.size();
        const std::size_t end = last ? text.size() : std::min(text.find('\n', start), text.size());
        std::string value = start <= text.size() ? text.substr(start, end - start) : std::string();
        start = end + 1;
        const bool cipherField = endpoint.form == Endpoint::Form::Enciphered
            || (endpoint.form == Endpoint::Form::Paylog && endpoint.parameters[i] == "receipt");
        parameters[endpoint.parameters[i]] = encipher && cipherField ? enciphered(world, value) : value;
    }
    return parameters;
}

bool isReply(const std::string& body)
{
    rapidjson::Document document;
    document.Parse(body.c_str(), body.size());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    const auto result = document.FindMember("result_packet");
    if (result == document.MemberEnd() || !result->value.IsObject()) {
        return false;
    }
    const auto status = result->value.FindMember("status");
    return status != result->value.MemberEnd() && status->value.IsInt();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size < 2) {
        return 0;
    }
    const auto& endpoints = Endpoint::all();
    const Endpoint& endpoint = endpoints[data[0] % endpoints.size()];
    const bool encipher = (data[1] & 1) != 0;
    // Time moves on by up to a little over a day per request, so daily limits and expiries come round.
    world.clock->seconds += (data[1] >> 1) * 1000;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string reply
        = world.dispatcher->dispatch(endpoint, parametersFor(world, endpoint, encipher, text));
    if (!isReply(reply) || world.anyNegativeBalance()) {
        std::abort();
    }
    return 0;
}
