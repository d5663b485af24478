/*
 * Keeps one fixed row per server call (path, HTTP method, parameter name and payload form) and
 * hands the rows out by reference or as a span. The numeric value of an endpoint is its row
 * number, so a lookup is a plain array access with no search. A compile-time check ties the table
 * to the enumeration, and a row out of place stops the build.
 */
#include "app/ServerEndpoint.h"

#include <array>

namespace {

using engine::HttpMethod;
using E = ServerEndpoint;
using F = PayloadForm;

// Only the server check and the token report are POST requests; every other call is a GET.
constexpr std::array<EndpointInfo, 19> kIndex { {
    { E::CheckMaintenanceData, "/notice/checkMaintenanceData", HttpMethod::Post, "clientInfo",
        F::Enciphered },
    { E::LoginUser, "/user_new/loginUser", HttpMethod::Get, "loginInfo", F::Enciphered },
    { E::GetRewardInfo, "/user_new/getRewardInfo", HttpMethod::Get, "rewardInfo", F::Enciphered },
    { E::SetRewardFromGame, "/user_new/setRewardFromGame", HttpMethod::Get, "rewardInfo", F::Plain },
    { E::CheckEvent, "/notice/checkEvent", HttpMethod::Get, "lang", F::Query },
    { E::ResetBonusTime, "/user_new/resetBonusTime", HttpMethod::Get, "resetInfo", F::Enciphered },
    { E::GetGameInfo, "/user_new/getGameInfo", HttpMethod::Get, "playInfo", F::Enciphered },
    { E::FinishGame, "/user_new/finishGame", HttpMethod::Get, "finishInfo", F::Enciphered },
    { E::SetCollectionInfo, "/user_new/setCollectionInfo", HttpMethod::Get, "collectionInfo", F::Enciphered },
    { E::DeleteUserData, "/user_new/deleteUserData", HttpMethod::Get, "user_info", F::Enciphered },
    { E::RestoreUser, "/user_new/restoreUser", HttpMethod::Get, "user_info", F::Enciphered },
    { E::SetBuyItems, "/user_new/setBuyItems", HttpMethod::Get, "buyItemsInfo", F::Enciphered },
    { E::SetBuyKeys, "/user_new/setBuyKeys", HttpMethod::Get, "buyKeysInfo", F::Enciphered },
    { E::GetPlayingFriendList, "/user_new/getPlayingFriendList", HttpMethod::Get, "friendInfo",
        F::Enciphered },
    { E::GetInbox, "/user_new/getInbox", HttpMethod::Get, "inboxInfo", F::Enciphered },
    { E::AllowInbox, "/user_new/allowInbox", HttpMethod::Get, "inboxInfo", F::Enciphered },
    { E::SendGift, "/user_new/sendGift", HttpMethod::Get, "giftInfo", F::Enciphered },
    { E::SetPaylog, "/user_new/setPaylog", HttpMethod::Get, "data", F::Paylog },
    { E::SetNotificationToken, "/user_new/setNotificationToken", HttpMethod::Post, "tokenInfo",
        F::Enciphered },
} };

// The table is looked up by position, so its rows must follow the enumeration.
constexpr bool followsEnumeration()
{
    for (size_t i = 0; i < kIndex.size(); ++i) {
        // If rows 4 and 5 were swapped, row 4 would hold ResetBonusTime, whose value is 5, and the
        // check would fail there.
        if (static_cast<size_t>(kIndex[i].endpoint) != i) {
            return false;
        }
    }
    // The last enumerator is 18, and 18 + 1 matches the 19 rows. This line names that enumerator,
    // so a new one added at the end has to be named here instead.
    return static_cast<size_t>(E::SetNotificationToken) + 1 == kIndex.size();
}
static_assert(followsEnumeration());

} // namespace

const EndpointInfo& EndpointInfo::of(ServerEndpoint endpoint)
{
    // There is no range check, so the argument must be one of the named enumerators.
    return kIndex[static_cast<size_t>(endpoint)];
}

std::span<const EndpointInfo> EndpointInfo::all()
{
    // The span views static storage and stays valid for the whole run.
    return kIndex;
}
