// Prepares a load run: creates players (with an open round each for the reporting pool) directly in
// the server's database, then writes one request per line (path and query below the server root),
// every one distinct: a third guest logins of new devices, a third round purchases, a third reports.
// When the configuration requires sessions (the game's own setting), every prepared player is given
// a session as its login would, and its requests carry that session's token after a tab, which the
// load client sends as the session cookie: the figures are those of requests checked like a player's.
//   pellamor_load_generator CONFIG.json REQUESTS.txt COUNT
#include "server/common/OpenSslRandom.h"
#include "server/common/SystemClock.h"
#include "server/game/GameService.h"
#include "server/game/SandboxFacebookVerifier.h"
#include "server/game/SandboxReceiptVerifier.h"
#include "server/storage/Transaction.h"

#include "protocol/EncryptUtil.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

std::string payload(const std::string& fields)
{
    return EncryptUtil::Encrypt(EncryptUtil::base64_encode(fields));
}

std::string reportFields(std::int64_t user, std::int64_t round, int n)
{
    return std::to_string(user) + "::" + std::to_string(1 + n % 5) + "::" + std::to_string(50 + n % 7)
        + "::1::0::0::0::0::0::0::0::-1::" + std::to_string(round);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CONFIG.json REQUESTS.txt COUNT\n", argv[0]);
        return 2;
    }
    ServerConfig config = ServerConfig::defaults();
    std::string error;
    if (!ServerConfig::load(argv[1], config, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int count = std::atoi(argv[3]);
    const int perKind = count / 3 + 1;
    GameService::Services services { std::make_shared<SystemClock>(), std::make_shared<OpenSslRandom>(),
        std::make_shared<SandboxFacebookVerifier>(config.facebookSandbox),
        std::make_shared<SandboxReceiptVerifier>(config.packageName) };
    GameService service(config, services);
    if (!service.open()) {
        return 1;
    }
    // Reporters each own one open round; buyers buy 1 to 4 cards in turn (4 distinct requests each).
    std::vector<std::pair<std::int64_t, std::int64_t>> reporters;
    std::vector<std::int64_t> buyers;
    std::vector<std::string> reporterSessions;
    std::vector<std::string> buyerSessions;
    OpenSslRandom random;
    const auto sessionOf = [&](std::int64_t user) -> std::string {
        if (!config.requireSessions) {
            return "";
        }
        return "\t" + service.sessions().open(user, "load-player-" + std::to_string(user), service.now(), random);
    };
    {
        Transaction transaction(service.db());
        for (int i = 0; i < perKind; ++i) {
            Account a = service.createAccount("G");
            reporters.emplace_back(a.id, service.rounds().open(a.id, 1, 1, 1, service.now(), 0));
            reporterSessions.push_back(sessionOf(a.id));
        }
        for (int i = 0; i < perKind / 4 + 1; ++i) {
            Account a = service.createAccount("G");
            a.chips = 1000;
            service.accounts().save(a);
            buyers.push_back(a.id);
            buyerSessions.push_back(sessionOf(a.id));
        }
        transaction.commit();
    }
    std::ofstream out(argv[2]);
    for (int n = 0; n < perKind; ++n) {
        out << "/Pellamor/user_new/loginUser?loginInfo="
            << payload("load-device-" + std::to_string(n) + "::m::o::en::b::1.3.3::::i::") << "\n";
        std::int64_t buyer = buyers[std::size_t(n / 4)];
        out << "/Pellamor/user_new/getGameInfo?playInfo="
            << payload(std::to_string(buyer) + "::" + std::to_string(1 + n % 4) + "::1::1.3.3")
            << buyerSessions[std::size_t(n / 4)] << "\n";
        auto [user, round] = reporters[std::size_t(n)];
        out << "/Pellamor/user_new/finishGame?finishInfo=" << payload(reportFields(user, round, n))
            << reporterSessions[std::size_t(n)] << "\n";
    }
    std::cout << "wrote " << 3 * perKind << " requests for " << reporters.size() + buyers.size()
              << " players\n";
    return 0;
}
