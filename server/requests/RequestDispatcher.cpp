/*
 * Carries a request from raw named parameters to its reply in two stages. Decoding picks out the
 * parameters the endpoint lists, deciphers and splits them according to its form, and uses neither
 * the runner nor the queue count. Running hands the resulting fields to the runner chosen once at
 * construction. dispatch does both stages and blocks for the reply, while submit expects fields
 * already decoded and delivers the reply through a callback. The queue bound applies to submit
 * alone; dispatch goes straight to the runner.
 */
#include "server/requests/RequestDispatcher.h"

#include "server/common/ServerLog.h"
#include "server/common/ServerMetrics.h"
#include "server/game/FieldSplitter.h"
#include "server/game/ReplyStatus.h"
#include "server/game/ReplyWriter.h"
#include "server/requests/GroupCommitter.h"
#include "server/requests/TransactionPerRequest.h"
#include "server/storage/postgres/PostgresDatabase.h"

namespace {

std::unique_ptr<RequestRunner> runnerFor(GameService& service)
{
    // The cast below is unchecked: it holds only while PostgresDatabase is the one database that
    // reports Pooled concurrency.
    if (service.db().concurrency() == Database::Concurrency::Pooled) {
        // One worker per pooled connection: the pool has the configured thread count.
        return std::make_unique<TransactionPerRequest>(
            service, static_cast<PostgresDatabase&>(service.db()), service.config().threads);
    }
    return std::make_unique<GroupCommitter>(service);
}

// Returns a pointer into the map, valid while the map lives. Null means the name is absent, which
// a present but empty value is not.
const std::string* parameter(const std::map<std::string, std::string>& parameters, const std::string& name)
{
    auto it = parameters.find(name);
    return it == parameters.end() ? nullptr : &it->second;
}

} // namespace

RequestDispatcher::RequestDispatcher(GameService& service, std::shared_ptr<const PayloadCipher> cipher)
    : service_(service)
    , decoder_(std::move(cipher), service.config().maxParameterBytes)
    , runner_(runnerFor(service))
{
}

std::optional<std::vector<std::string>> RequestDispatcher::fields(
    const Endpoint& endpoint, const std::map<std::string, std::string>& parameters, std::string& error) const
{
    std::vector<std::string> text;
    std::size_t limit = service_.config().maxParameterBytes;
    // Values are collected in the endpoint's order, not the map's, so text[0] and text[1] below
    // have fixed meanings.
    for (const std::string& name : endpoint.parameters) {
        const std::string* value = parameter(parameters, name);
        if (!value) {
            error = "missing parameter " + name;
            return std::nullopt;
        }
        // Checked before the copy. With a limit of 100, a value of 100 bytes passes and one of 101
        // is refused.
        if (value->size() > limit) {
            error = "parameter too long";
            return std::nullopt;
        }
        text.push_back(*value);
    }
    switch (endpoint.form) {
    case Endpoint::Form::Query:
        // Query values are already separate fields, one per listed name, so nothing is split or
        // counted.
        return text;
    case Endpoint::Form::Plain:
        if (auto split = FieldSplitter::split(text[0], endpoint.fieldCount)) {
            return split;
        }
        error = "wrong number of fields";
        return std::nullopt;
    case Endpoint::Form::Enciphered:
    case Endpoint::Form::Paylog:
        break;
    }
    bool paylog = endpoint.form == Endpoint::Form::Paylog;
    // A Paylog endpoint lists its plain data first and the enciphered receipt second; an
    // Enciphered one has its text at index 0.
    RequestDecoder::Result decoded = decoder_.decode(text[paylog ? 1 : 0]);
    if (!decoded.text) {
        error = decoded.error;
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> split
        = FieldSplitter::split(*decoded.text, paylog ? Endpoint::receiptFieldCount : endpoint.fieldCount);
    if (split && paylog) {
        // The plain data fields come first, then the receipt's.
        std::optional<std::vector<std::string>> data = FieldSplitter::split(text[0], endpoint.fieldCount);
        if (data) {
            data->insert(data->end(), split->begin(), split->end());
        }
        // A bad data part leaves split empty, so both parts share the check below. With 3 data
        // fields, the receipt's first field lands at index 3.
        split = std::move(data);
    }
    if (!split) {
        error = "wrong number of fields";
    }
    return split;
}

std::string RequestDispatcher::dispatch(
    const Endpoint& endpoint, const std::map<std::string, std::string>& parameters)
{
    RequestContext context;
    return dispatch(endpoint, parameters, context);
}

RequestDispatcher::Decoded RequestDispatcher::decode(
    const Endpoint& endpoint, const std::map<std::string, std::string>& parameters) const
{
    Decoded decoded;
    std::string error;
    decoded.fields = fields(endpoint, parameters, error);
    if (!decoded.fields) {
        serverLog(endpoint.path + " refused: " + error);
        decoded.refusal = ReplyWriter::outcome(int(ReplyStatus::BadRequest), error);
    }
    return decoded;
}

void RequestDispatcher::submit(const Endpoint& endpoint, std::vector<std::string> fields,
    RequestContext& context, RequestRunner::Completion done)
{
    // Load shedding: when the database falls behind, a bounded queue answers the excess at once,
    // so the requests it keeps are answered in time and every client hears something.
    if (queued_->fetch_add(1) >= std::size_t(service_.config().maxQueuedRequests)) {
        // fetch_add returned the count before this request: with a bound of 2, the third sees 2
        // and is turned away. It takes back its own increment, since no completion will.
        queued_->fetch_sub(1);
        shed_.fetch_add(1);
        ServerMetrics::shared().shed();
        done(ReplyWriter::outcome(int(ReplyStatus::Internal), "server busy, try again; nothing was changed"));
        return;
    }
    // The completion holds its own reference to the counter because queued_ is declared after
    // runner_ and so destroyed first, while a runner may still be answering queued jobs in its
    // destructor.
    runner_->submit(endpoint, std::move(fields), context,
        [queued = queued_, done = std::move(done)](std::string reply) {
            queued->fetch_sub(1);
            done(std::move(reply));
        });
}

std::string RequestDispatcher::dispatch(
    const Endpoint& endpoint, const std::map<std::string, std::string>& parameters, RequestContext& context)
{
    Decoded decoded = decode(endpoint, parameters);
    if (!decoded.fields) {
        return decoded.refusal;
    }
    return runner_->run(endpoint, std::move(*decoded.fields), context);
}
