#pragma once

#include "server/Endpoint.h"
#include "server/GameService.h"
#include "server/RequestDecoder.h"

#include <map>
#include <memory>
#include <string>

/// Answers one request of an endpoint: checks and deciphers its parameters, splits the fields to the
/// exact count, runs the handler inside one database transaction and turns every failure into a
/// JSON refusal. Safe to call from many threads; requests are served one at a time.
class RequestDispatcher {
public:
    RequestDispatcher(GameService& service, std::shared_ptr<const PayloadCipher> cipher);
    /// The reply document for the endpoint given its raw parameters (by name).
    std::string dispatch(const Endpoint& endpoint, const std::map<std::string, std::string>& parameters);

private:
    std::optional<std::vector<std::string>> fields(const Endpoint& endpoint,
        const std::map<std::string, std::string>& parameters, std::string& error) const;
    std::string run(const Endpoint& endpoint, const std::vector<std::string>& fields);
    GameService& service_;
    RequestDecoder decoder_;
};
