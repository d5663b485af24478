#pragma once

#include "server/GameService.h"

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

    std::string path; // below "/Pellamor"
    Method method = Method::Get;
    Form form = Form::Enciphered;
    std::vector<std::string> parameters;
    std::size_t fieldCount = 0; // for Paylog: the data fields; the receipt has receiptFieldCount
    std::function<std::string(GameService&, const std::vector<std::string>&)> handler;

    static constexpr std::size_t receiptFieldCount = 11;
    /// Every endpoint of the game.
    static const std::vector<Endpoint>& all();
};
