#pragma once

#include "server/game/GameService.h"
#include "server/requests/Endpoint.h"
#include "server/requests/RequestDecoder.h"
#include "server/requests/RequestRunner.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

/// Answers one request of an endpoint: checks and deciphers its parameters, splits the fields to the
/// exact count, runs the handler in a transaction (a savepoint of a group commit on SQLite, a transaction of
/// its own on PostgreSQL) and turns every failure into a JSON refusal. Safe to call from many threads.
/// The HTTPS front decodes on its own threads and does not wait for the transaction (decode, then
/// submit); other callers wait for the reply (dispatch).
class RequestDispatcher {
public:
    RequestDispatcher(GameService& service, std::shared_ptr<const PayloadCipher> cipher);

    /// A request checked and deciphered: its fields, or the refusal to reply instead.
    struct Decoded {
        std::optional<std::vector<std::string>> fields;
        std::string refusal;
    };
    /// Checks and deciphers the endpoint's raw parameters (by name).
    Decoded decode(const Endpoint& endpoint, const std::map<std::string, std::string>& parameters) const;
    /// Runs a decoded request; `done` gets the reply once it is committed (see RequestRunner::submit).
    /// Past `max_queued_requests` requests waiting for the database, it is answered at once "server
    /// busy, try again; nothing was changed" instead of joining a queue that would only grow.
    void submit(const Endpoint& endpoint, std::vector<std::string> fields, RequestContext& context,
        RequestRunner::Completion done);
    /// The reply document for the endpoint given its raw parameters (by name), for a request with
    /// this context (its source and session; a session the reply opens comes back in it).
    std::string dispatch(const Endpoint& endpoint, const std::map<std::string, std::string>& parameters,
        RequestContext& context);
    /// The same for a request without a network source or session.
    std::string dispatch(const Endpoint& endpoint, const std::map<std::string, std::string>& parameters);

private:
    std::optional<std::vector<std::string>> fields(const Endpoint& endpoint,
        const std::map<std::string, std::string>& parameters, std::string& error) const;
    GameService& service_;
    RequestDecoder decoder_;
    std::unique_ptr<RequestRunner> runner_;
    std::shared_ptr<std::atomic<std::size_t>> queued_ = std::make_shared<std::atomic<std::size_t>>(0);

public:
    /// Requests waiting for their reply from the runner now, and those answered busy so far.
    std::size_t queued() const { return queued_->load(); }
    std::size_t shed() const { return shed_.load(); }

private:
    std::atomic<std::size_t> shed_ { 0 };
};
