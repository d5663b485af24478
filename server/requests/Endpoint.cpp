/*
 * Maps request paths to handlers and, before a handler runs, refuses a request whose session does
 * not match the player its fields name. The table in Endpoint::all gives each path an owner kind
 * and a field index, and checkOwner reads both to choose its comparison. A mismatch leaves as a
 * thrown Refusal, which GroupCommitter::runOne turns into the reply while rolling back the
 * request's savepoint. Handlers therefore rely on being called through run, not directly.
 */
#include "server/requests/Endpoint.h"

#include "server/game/AccountEndpoints.h"
#include "server/game/EndpointSupport.h"
#include "server/game/NoticeEndpoints.h"
#include "server/game/RoundEndpoints.h"
#include "server/game/ShopEndpoints.h"
#include "server/game/SocialEndpoints.h"

namespace {

// Each mismatch in checkOwner ends here with the same status and text, so the reply does not tell
// which comparison failed.
[[noreturn]] void refuseSession()
{
    throw Refusal(ReplyStatus::UnknownPlayer, GameService::kNoSession);
}

// The one check of whose data a request acts on: the player the fields name must be the player of
// the request's live session. A refused request has changed nothing (the handler never ran).
void checkOwner(GameService& s, const Endpoint& endpoint, const std::vector<std::string>& f)
{
    using Owner = Endpoint::Owner;
    // With sessions not required, the owner column has no effect and every request goes on to its
    // handler.
    if (!s.config().requireSessions) {
        return;
    }
    // The cases below index the fields without a bounds check, so the caller must pass more than
    // ownerField of them.
    switch (endpoint.owner) {
    case Owner::Nobody:
    case Owner::ReceiptSigned:
    case Owner::DeviceOnly:
    case Owner::GuardedByLimits:
        return;
    case Owner::UserIdField: {
        // Text that is not a number gives no value and is refused. The test for that comes first
        // because the comparison dereferences the parsed id.
        const std::optional<std::int32_t> named = FieldSplitter::parseInt(f[endpoint.ownerField]);
        if (!named || s.sessionUser() != std::optional<std::int64_t>(*named)) {
            refuseSession();
        }
        return;
    }
    case Owner::FacebookIdField:
        // The empty test matters: a player with no Facebook id would otherwise match a request
        // whose field is empty too.
        if (const Account player = s.sessionAccount();
            player.facebookId.empty() || player.facebookId != f[endpoint.ownerField]) {
            refuseSession();
        }
        return;
    case Owner::SupportIdField:
        if (s.sessionAccount().userCode != f[endpoint.ownerField]) {
            refuseSession();
        }
        return;
    case Owner::MessageReceiver: {
        // Only the receiver accepts or deletes a message; a message that is not there is the
        // handler's own refusal.
        const Account player = s.sessionAccount();
        const std::optional<std::int32_t> id = FieldSplitter::parseInt(f[endpoint.ownerField]);
        // An id that does not parse is treated like an unknown message: no refusal here, the
        // handler runs and answers.
        const std::optional<InboxMessage> message = id ? s.inbox().byId(*id) : std::nullopt;
        if (message && (player.facebookId.empty() || message->to != player.facebookId)) {
            refuseSession();
        }
        return;
    }
    }
    // Reached only by an owner value that no case handles, so a kind added to the enum but not
    // here is refused rather than let through.
    refuseSession();
}

} // namespace

std::string Endpoint::run(GameService& service, const std::vector<std::string>& fields) const
{
    // Must stay ahead of the handler: it throws on a mismatch, so the handler's writes never
    // begin.
    checkOwner(service, *this, fields);
    return handler(service, fields);
}

const std::vector<Endpoint>& Endpoint::all()
{
    using F = Form;
    using M = Method;
    using O = Owner;
    // Built once, on the first call, and never changed, so the Endpoint pointers that
    // GroupCommitter keeps in queued jobs stay valid. The last number in a row is the zero-based
    // owner field and must be below the field count: getPlayingFriendList has 2 fields and owner
    // field 1, so its second field is compared with the session's Facebook id. Rows without that
    // number have an owner kind that reads no field.
    static const std::vector<Endpoint> endpoints = {
        { "/notice/checkMaintenanceData", M::Post, F::Enciphered, { "clientInfo" }, 6,
            NoticeEndpoints::serverCheck, O::Nobody },
        { "/user_new/loginUser", M::Get, F::Enciphered, { "loginInfo" }, 9, AccountEndpoints::login,
            O::Nobody },
        { "/user_new/getRewardInfo", M::Get, F::Enciphered, { "rewardInfo" }, 5, AccountEndpoints::rewardInfo,
            O::UserIdField, 0 },
        { "/user_new/setRewardFromGame", M::Get, F::Plain, { "rewardInfo" }, 5, AccountEndpoints::claimReward,
            O::UserIdField, 0 },
        { "/notice/checkEvent", M::Get, F::Query, { "lang", "platform", "bundle_id" }, 3,
            NoticeEndpoints::checkEvent, O::Nobody },
        { "/user_new/resetBonusTime", M::Get, F::Enciphered, { "resetInfo" }, 1, AccountEndpoints::claimBonus,
            O::UserIdField, 0 },
        { "/user_new/getGameInfo", M::Get, F::Enciphered, { "playInfo" }, 4, RoundEndpoints::open,
            O::UserIdField, 0 },
        { "/user_new/finishGame", M::Get, F::Enciphered, { "finishInfo" }, 13, RoundEndpoints::finish,
            O::UserIdField, 0 },
        { "/user_new/setCollectionInfo", M::Get, F::Enciphered, { "collectionInfo" }, 3,
            RoundEndpoints::awardPiece, O::UserIdField, 0 },
        { "/user_new/deleteUserData", M::Get, F::Enciphered, { "user_info" }, 3, AccountEndpoints::remove,
            O::SupportIdField, 0 },
        { "/user_new/restoreUser", M::Get, F::Enciphered, { "user_info" }, 6, AccountEndpoints::restore,
            O::GuardedByLimits },
        { "/user_new/setBuyItems", M::Get, F::Enciphered, { "buyItemsInfo" }, 2, ShopEndpoints::buyItems,
            O::UserIdField, 0 },
        { "/user_new/setBuyKeys", M::Get, F::Enciphered, { "buyKeysInfo" }, 2, ShopEndpoints::buyKeys,
            O::UserIdField, 0 },
        { "/user_new/getPlayingFriendList", M::Get, F::Enciphered, { "friendInfo" }, 2,
            SocialEndpoints::friends, O::FacebookIdField, 1 },
        { "/user_new/getInbox", M::Get, F::Enciphered, { "inboxInfo" }, 1, SocialEndpoints::inbox,
            O::FacebookIdField, 0 },
        { "/user_new/allowInbox", M::Get, F::Enciphered, { "inboxInfo" }, 2, SocialEndpoints::allow,
            O::MessageReceiver, 1 },
        { "/user_new/sendGift", M::Get, F::Enciphered, { "giftInfo" }, 3, SocialEndpoints::send,
            O::FacebookIdField, 0 },
        { "/user_new/setPaylog", M::Get, F::Paylog, { "data", "receipt" }, 3, ShopEndpoints::storePurchase,
            O::ReceiptSigned },
        { "/user_new/setNotificationToken", M::Post, F::Enciphered, { "tokenInfo" }, 5,
            AccountEndpoints::setToken, O::DeviceOnly },
    };
    return endpoints;
}
