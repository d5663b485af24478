#include "server/game/RoundEndpoints.h"

#include "server/game/EndpointSupport.h"
#include "server/game/ReportSettlement.h"
#include "server/game/RoundReplay.h"
#include "server/game/RoundReport.h"

#include "deal/RoundStreams.h"

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "; ") + line;
    }
    return text;
}

std::string recordReply(GameService& s, const Account& account, const HotelSettings& hotel)
{
    ReplyWriter reply;
    reply.result(0, "");
    s.writePlayer(reply, account);
    reply.config(hotel, 0);
    return reply.finish();
}

// What the round could have paid: replayed from its seed, or, for a round bought before seeds were
// kept, the ceiling of its cards and hotel.
RoundCeiling limitsOf(GameService& s, const Round& round, const HotelSettings& hotel, const Account& account)
{
    const std::int64_t chips = ReportSettlement::chipsForChanges(round, account);
    if (!round.seed) {
        return RoundCeiling::of(round, hotel, chips);
    }
    const std::optional<std::int64_t> elapsed
        = s.config().roundTimeLimit ? std::optional(s.now() - round.openedAt) : std::nullopt;
    return RoundReplay::of(round, *round.seed, hotel, { chips, account.items }, elapsed).ceiling;
}

// A fresh seed for a round, from the server's random source: the round's calls, cards, opponents
// and chests are drawn from it on the device and replayed from it here.
std::uint64_t dealSeed(GameService& s)
{
    const std::uint64_t high = s.random().next();
    return ((high << 32) | s.random().next()) & RoundStreams::kSeedMask;
}

std::string tutorialReport(GameService& s, Account& account, const RoundReport& report)
{
    // The tutorial pays its coins once per account whatever the report claims.
    if (report.coins != s.config().tutorialCoins || report.xp != 0 || report.chips != 0 || report.keys != 0) {
        s.audit().write(account.id, 0, "tutorial_clamped", "coins " + std::to_string(report.coins), s.now());
    }
    if (!account.tutorialPaid) {
        account.coins += s.config().tutorialCoins;
        account.tutorialPaid = true;
        s.accounts().save(account);
    }
    return recordReply(s, account, s.hotel(1));
}

} // namespace

std::string RoundEndpoints::open(GameService& s, const std::vector<std::string>& f)
{
    // A round the game never reported is settled now, price only, before the next one is bought.
    // (A refusal below undoes it with the rest of the request.)
    Account account = s.requireAccount(
        requireInt(f[0], "user id"), GameService::Session::Required, GameService::Settle::All);
    int cards = requireIntIn(f[1], "cards", 1, 4);
    int hotelNumber = requireInt(f[2], "hotel");
    const HotelSettings& hotel = s.hotel(hotelNumber);
    if (account.level < hotel.unlockLevel) {
        throw Refusal(ReplyStatus::Refused, "hotel not open at this level");
    }
    std::int64_t price = std::int64_t(cards) * hotelNumber;
    if (account.chips < price) {
        throw Refusal(ReplyStatus::Refused, "not enough chips");
    }
    const std::uint64_t seed = dealSeed(s);
    std::int64_t roundId = s.rounds().open(account.id, hotelNumber, cards, price, s.now(), seed);
    ReplyWriter reply;
    reply.result(0, "");
    s.writePlayer(reply, account);
    reply.config(hotel, roundId, seed);
    return reply.finish();
}

std::string RoundEndpoints::finish(GameService& s, const std::vector<std::string>& f)
{
    std::optional<RoundReport> report = RoundReport::fromFields(f);
    if (!report) {
        throw Refusal(ReplyStatus::BadRequest, "bad report field");
    }
    Account account = s.requireAccount(report->userId);
    if (report->roundId == 0) {
        return tutorialReport(s, account, *report);
    }
    std::optional<Round> round = s.rounds().byId(report->roundId);
    if (!round || round->userId != account.id) {
        s.audit().write(
            account.id, report->roundId, "foreign_round", "report for a round not this player's", s.now());
        return ReplyWriter::outcome(int(ReplyStatus::Refused), "not your round");
    }
    const HotelSettings& hotel = s.hotel(round->hotel);
    if (round->state == Round::State::Reported) {
        // A resent report whose first answer was lost: answer again, pay nothing.
        return recordReply(s, account, hotel);
    }
    if (round->state == Round::State::Expired) {
        throw Refusal(ReplyStatus::Refused, "round already settled");
    }
    ReportSettlement::Outcome outcome
        = ReportSettlement::settle(*report, *round, limitsOf(s, *round, hotel, account), account, s.levels());
    if (!outcome.clamped.empty()) {
        s.audit().write(account.id, round->id, "report_clamped", joined(outcome.clamped), s.now());
    }
    ReportSettlement::apply(outcome, account, s.levels());
    s.rounds().close(*round, Round::State::Reported, outcome, s.now());
    s.accounts().save(account);
    return recordReply(s, account, hotel);
}

std::string RoundEndpoints::awardPiece(GameService& s, const std::vector<std::string>& f)
{
    Account account = s.requireAccount(requireInt(f[0], "user id"));
    int hotel = requireIntIn(f[1], "hotel", 0, CollectionStore::kHotels - 1);
    int piece = requireIntIn(f[2], "piece", 0, CollectionStore::kPieces - 1);
    // A piece comes from a chest of the round being finished: one per open round of that hotel.
    const Round* source = nullptr;
    std::vector<Round> open = s.rounds().openRounds(account.id);
    for (const Round& round : open) {
        if (round.hotel == hotel + 1 && !round.pieceAwarded) {
            source = &round;
        }
    }
    if (!source) {
        throw Refusal(ReplyStatus::Refused, "no round to award a piece for");
    }
    if (!s.rounds().markPiece(source->id)) {
        throw Refusal(ReplyStatus::Refused, "no round to award a piece for");
    }
    s.collections().add(account.id, hotel, piece);
    ReplyWriter reply;
    reply.result(0, "");
    s.writePlayer(reply, account);
    reply.collections(s.collections().all(account.id));
    return reply.finish();
}
