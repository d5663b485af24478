#pragma once

#include "server/game/GameService.h"

#include <functional>
#include <string>
#include <vector>

/// One server path: how its fields arrive and which handler answers.
struct Endpoint {
    /// How the request carries its fields.
    enum class Form {
        Enciphered, // one enciphered parameter
        Plain, // one parameter holding the field text in the clear
        Query, // plain query parameters, one per field
        Paylog, // a plain "data" parameter and an enciphered "receipt"
    };
    enum class Method { Get, Post };

    /// Whose data a request reads or changes, and so which session it must carry. The dispatcher
    /// checks it before the handler runs (`run`), so an endpoint cannot forget it.
    enum class Owner {
        Nobody, // no player's data (the server check, the event, the login that opens a session)
        UserIdField, // the player whose user id is in `ownerField`
        FacebookIdField, // the player whose Facebook id is in `ownerField`
        SupportIdField, // the player whose Support ID is in `ownerField`
        MessageReceiver, // the receiver of the inbox message whose id is in `ownerField`
        ReceiptSigned, // the store's signed receipt names the purchase; no session (a kept report
                       // of another account on the device still reaches its account)
        DeviceOnly, // the device's own entry (its notification token), keyed by the device id
        GuardedByLimits, // an account restore: it opens the session, limited per device and address
    };

    std::string path; // below "/Pellamor"
    Method method = Method::Get;
    Form form = Form::Enciphered;
    std::vector<std::string> parameters;
    std::size_t fieldCount = 0; // for Paylog: the data fields; the receipt has receiptFieldCount
    std::function<std::string(GameService&, const std::vector<std::string>&)> handler;
    Owner owner = Owner::Nobody;
    std::size_t ownerField = 0;

    /// Checks that the request's session is the player the fields name (unless the configuration
    /// keeps the open behaviour), then runs the handler; a refusal is thrown as a Refusal.
    std::string run(GameService& service, const std::vector<std::string>& fields) const;

    static constexpr std::size_t receiptFieldCount = 11;
    /// Every endpoint of the game.
    static const std::vector<Endpoint>& all();
};
