#pragma once

#include "engine/net/HttpRequest.h"

#include <span>
#include <string_view>

/// Every call the game makes to its server. The round report ("/user_new/finishGame") is one endpoint
/// whatever its sender (the round, leaving a round, the tutorial): only the field text differs.
enum class ServerEndpoint {
    CheckMaintenanceData,
    LoginUser,
    GetRewardInfo,
    SetRewardFromGame,
    CheckEvent,
    ResetBonusTime,
    GetGameInfo,
    FinishGame,
    SetCollectionInfo,
    DeleteUserData,
    RestoreUser,
    SetBuyItems,
    SetBuyKeys,
    GetPlayingFriendList,
    GetInbox,
    AllowInbox,
    SendGift,
    SetPaylog,
    SetNotificationToken,
};

/// How an endpoint carries its fields.
enum class PayloadForm {
    Enciphered, // spaces removed, Base64, cipher: one parameter
    Plain, // the field text itself as the one parameter
    Query, // a plain query of named values ("lang", "platform", "bundle_id")
    Paylog, // a plain "data" parameter, then an enciphered "receipt"
};

/// One row of the endpoint index: where a call goes and how its parameter is written.
struct EndpointInfo {
    ServerEndpoint endpoint;
    std::string_view path; // appended to the server base URL
    engine::HttpMethod method;
    std::string_view parameter; // the (first) parameter's name, in the query (GET) or the body (POST)
    PayloadForm form;

    /// The row of one endpoint.
    static const EndpointInfo& of(ServerEndpoint endpoint);

    /// The whole index, in the order of the enumeration.
    static std::span<const EndpointInfo> all();
};
