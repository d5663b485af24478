/*
 * Lists friends who play and carries gifts and item requests between players as inbox messages.
 * send() checks the friendship and the daily limit, then stores a message; inbox() shows it;
 * allow() settles it and removes it. Accepting a request stores a new "response" message for the
 * asker, who gains the item only by accepting that one in turn. Accounts are found by Facebook id,
 * and failed checks mostly leave as a thrown Refusal.
 */
#include "server/game/SocialEndpoints.h"

#include "server/game/EndpointSupport.h"
#include "server/game/Identifiers.h"

#include <utility>

namespace {

// The power item a "response" carries, in the numbering the inbox uses: 0 chest, 1 coins, 2 chips,
// 3 single, 4 double, 5 instant; mapped to the account's item slots (coins ... chest).
std::size_t itemSlot(int item)
{
    // Inbox number 0 maps to slot 5 and 3 to slot 2. The index is not checked here, so callers
    // must pass 0 to 5.
    static const std::size_t kSlots[] = { 5, 0, 1, 2, 3, 4 };
    return kSlots[std::size_t(item)];
}

// The game shows a friend's name as its two parts joined by one space: the first word, and the rest.
std::pair<std::string, std::string> nameParts(const std::string& name)
{
    // Only the first space splits: "A B C" gives "A" and "B C", which join back to the same name.
    // Without a space the second part is empty.
    const std::size_t space = name.find(' ');
    if (space == std::string::npos) {
        return { name, "" };
    }
    return { name.substr(0, space), name.substr(space + 1) };
}

Account requireFacebookAccount(GameService& s, const std::string& facebookId)
{
    std::optional<Account> account = s.accounts().byFacebook(requireId(facebookId, "Facebook id"));
    if (!account) {
        throw Refusal(ReplyStatus::UnknownPlayer, "unknown player");
    }
    return *account;
}

} // namespace

std::string SocialEndpoints::friends(GameService& s, const std::vector<std::string>& f)
{
    std::optional<FacebookIdentity> who = s.facebook().verify(requireId(f[0], "Facebook token", 4096));
    // The token must belong to the very id the request names.
    if (!who || who->id != requireId(f[1], "Facebook id")) {
        throw Refusal(ReplyStatus::Refused, "Facebook token not accepted");
    }
    std::vector<ReplyWriter::FriendEntry> playing;
    for (const std::string& id : who->friends) {
        if (id == who->id) {
            continue;
        }
        // Friends without an account here are left out of the list.
        if (std::optional<Account> friendAccount = s.accounts().byFacebook(id, AccountStore::Read::ToShow)) {
            auto [first, last] = nameParts(friendAccount->facebookName);
            playing.push_back({ id, first, last, friendAccount->facebookPic, s.levelOf(*friendAccount) });
        }
    }
    return ReplyWriter().result(0, "").friends(playing).finish();
}

std::string SocialEndpoints::inbox(GameService& s, const std::vector<std::string>& f)
{
    Account account = requireFacebookAccount(s, f[0]);
    std::vector<ReplyWriter::InboxEntry> entries;
    for (InboxMessage& message : s.inbox().to(account.facebookId)) {
        // The sender is looked up before the message is moved into its entry, as the move may
        // empty message.from. An unknown sender shows with empty name and picture.
        std::optional<Account> sender = s.accounts().byFacebook(message.from, AccountStore::Read::ToShow);
        entries.push_back(
            { std::move(message), sender ? sender->facebookName : "", sender ? sender->facebookPic : "" });
    }
    ReplyWriter reply;
    reply.result(0, "");
    s.writePlayer(reply, account);
    reply.inbox(entries);
    return reply.finish();
}

std::string SocialEndpoints::allow(GameService& s, const std::vector<std::string>& f)
{
    const std::string& action = f[0];
    std::optional<InboxMessage> message = s.inbox().byId(requireInt(f[1], "message id"));
    if (!message) {
        throw Refusal(ReplyStatus::Refused, "no such message");
    }
    // "delete" fits a message of any type and skips the branches below, so the message goes
    // without granting anything.
    if (action != "delete" && action != message->type) {
        throw Refusal(ReplyStatus::BadRequest, "action does not match the message");
    }
    Account receiver = requireFacebookAccount(s, message->to);
    std::string answer = "allow_ok?" + action + "?" + std::to_string(message->id);
    if (action == "gift") {
        receiver.chips += 1;
    } else if (action == "request") {
        // Accepting a friend's request sends that friend one power item.
        int item = int(s.random().next() % 6);
        // The ends are swapped: the asker, message->from, becomes the recipient. The item, 0 to 5,
        // uses the inbox numbering.
        s.inbox().add({ 0, message->from, message->to, "response", item }, s.now());
    } else if (action == "response") {
        // Keeps itemSlot() inside its table; gifts and requests are stored with item -1.
        if (message->item < 0 || message->item > 5) {
            throw Refusal(ReplyStatus::Refused, "message carries no item");
        }
        receiver.items[itemSlot(message->item)] += 1;
        // Accepting message 12 with item 3 answers "allow_ok?response?12?3".
        answer += "?" + std::to_string(message->item);
    }
    s.accounts().save(receiver);
    s.inbox().remove(message->id);
    ReplyWriter reply;
    reply.result(0, answer);
    s.writePlayer(reply, receiver);
    return reply.finish();
}

std::string SocialEndpoints::send(GameService& s, const std::vector<std::string>& f)
{
    Account sender = requireFacebookAccount(s, f[0]);
    Account receiver = requireFacebookAccount(s, f[1]);
    const std::string& kind = f[2];
    if ((kind != "gift" && kind != "request") || sender.id == receiver.id) {
        throw Refusal(ReplyStatus::BadRequest, "bad gift");
    }
    if (!s.friends().areFriends(sender.facebookId, receiver.facebookId)) {
        throw Refusal(ReplyStatus::Refused, "not a friend");
    }
    int limit = kind == "gift" ? s.config().giftsPerDay : s.config().requestsPerDay;
    // The division gives a whole day number, so counts start afresh when it steps up. Counting
    // comes after the checks above, so a refused send uses up none of the limit.
    if (!s.inbox().countSend(sender.facebookId, s.now() / 86400, kind, limit)) {
        return ReplyWriter::outcome(0, kind + "_limit");
    }
    s.inbox().add({ 0, receiver.facebookId, sender.facebookId, kind, -1 }, s.now());
    return ReplyWriter::outcome(0, "send_" + kind + "_ok?" + receiver.facebookId);
}
