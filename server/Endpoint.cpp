/*
 * Holds the table that ties each request path to the way its fields arrive and to the handler that
 * answers it. A row's handler receives the service and the split fields; GroupCommitter::runOne
 * calls it inside a savepoint, so a handler refuses by throwing and its writes are then undone.
 */
#include "server/Endpoint.h"

#include "server/AccountEndpoints.h"
#include "server/NoticeEndpoints.h"
#include "server/RoundEndpoints.h"
#include "server/ShopEndpoints.h"
#include "server/SocialEndpoints.h"

const std::vector<Endpoint>& Endpoint::all()
{
    using F = Form;
    using M = Method;
    // Built once, on the first call, and never changed afterwards, so the Endpoint pointers that
    // GroupCommitter keeps in its queue stay valid. The rows are filled by position and must
    // follow the member order of Endpoint. An enciphered row names one parameter whatever its
    // field count (loginInfo carries 9 fields), while the Query row names one parameter per field,
    // so its names and its count of 3 must change together. The Paylog count of 3 leaves out the
    // receipt's 11 fields.
    static const std::vector<Endpoint> endpoints = {
        { "/notice/checkMaintenanceData", M::Post, F::Enciphered, { "clientInfo" }, 6,
            NoticeEndpoints::serverCheck },
        { "/user_new/loginUser", M::Get, F::Enciphered, { "loginInfo" }, 9, AccountEndpoints::login },
        { "/user_new/getRewardInfo", M::Get, F::Enciphered, { "rewardInfo" }, 5,
            AccountEndpoints::rewardInfo },
        { "/user_new/setRewardFromGame", M::Get, F::Plain, { "rewardInfo" }, 5,
            AccountEndpoints::claimReward },
        { "/notice/checkEvent", M::Get, F::Query, { "lang", "platform", "bundle_id" }, 3,
            NoticeEndpoints::checkEvent },
        { "/user_new/resetBonusTime", M::Get, F::Enciphered, { "resetInfo" }, 1,
            AccountEndpoints::claimBonus },
        { "/user_new/getGameInfo", M::Get, F::Enciphered, { "playInfo" }, 4, RoundEndpoints::open },
        { "/user_new/finishGame", M::Get, F::Enciphered, { "finishInfo" }, 13, RoundEndpoints::finish },
        { "/user_new/setCollectionInfo", M::Get, F::Enciphered, { "collectionInfo" }, 3,
            RoundEndpoints::awardPiece },
        { "/user_new/deleteUserData", M::Get, F::Enciphered, { "user_info" }, 3, AccountEndpoints::remove },
        { "/user_new/restoreUser", M::Get, F::Enciphered, { "user_info" }, 6, AccountEndpoints::restore },
        { "/user_new/setBuyItems", M::Get, F::Enciphered, { "buyItemsInfo" }, 2, ShopEndpoints::buyItems },
        { "/user_new/setBuyKeys", M::Get, F::Enciphered, { "buyKeysInfo" }, 2, ShopEndpoints::buyKeys },
        { "/user_new/getPlayingFriendList", M::Get, F::Enciphered, { "friendInfo" }, 2,
            SocialEndpoints::friends },
        { "/user_new/getInbox", M::Get, F::Enciphered, { "inboxInfo" }, 1, SocialEndpoints::inbox },
        { "/user_new/allowInbox", M::Get, F::Enciphered, { "inboxInfo" }, 2, SocialEndpoints::allow },
        { "/user_new/sendGift", M::Get, F::Enciphered, { "giftInfo" }, 3, SocialEndpoints::send },
        { "/user_new/setPaylog", M::Get, F::Paylog, { "data", "receipt" }, 3, ShopEndpoints::storePurchase },
        { "/user_new/setNotificationToken", M::Post, F::Enciphered, { "tokenInfo" }, 5,
            AccountEndpoints::setToken },
    };
    return endpoints;
}
