#include "server/requests/TransactionPerRequest.h"

#include "server/common/ServerLog.h"
#include "server/common/ServerMetrics.h"
#include "server/game/Refusal.h"
#include "server/storage/DatabaseError.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace {

// A deadlock (two players' rows locked in opposite orders) runs again; the limit only ends a
// pathological storm.
const int kAttempts = 60;

std::string internalError()
{
    return ReplyWriter::outcome(int(ReplyStatus::Internal), "server error, nothing was changed");
}

std::string busy()
{
    return ReplyWriter::outcome(int(ReplyStatus::Internal), "server busy, try again; nothing was changed");
}

// The answer to a request that failed before its COMMIT: nothing was done either way.
std::string notDone(const DatabaseError& error)
{
    return error.busy() ? busy() : internalError();
}

std::string outcomeUnknown()
{
    return ReplyWriter::outcome(
        int(ReplyStatus::OutcomeUnknown), "server error, the outcome is unknown; it may have been done");
}

// A short random pause before another try, growing with the tries, so that the racing
// transactions do not meet again at once.
void pause(int attempt)
{
    thread_local std::minstd_rand random(std::random_device {}());
    int most = std::min(50, 1 << std::min(attempt, 6));
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % unsigned(most) + 1));
}

bool isNumber(const std::string& text)
{
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
}

// What a request queues on: the player it names by user id (a store purchase report names it in
// its second field), or the device a login or a restore comes from (so that two logins of a new
// device make one account); other requests do not queue, their rows are locked as they are read.
std::string queueKey(const Endpoint& endpoint, const std::vector<std::string>& fields)
{
    using Owner = Endpoint::Owner;
    const auto field = [&fields](std::size_t i) -> const std::string& {
        static const std::string none;
        return i < fields.size() ? fields[i] : none;
    };
    switch (endpoint.owner) {
    case Owner::UserIdField:
        return isNumber(field(endpoint.ownerField)) ? field(endpoint.ownerField) : "";
    case Owner::ReceiptSigned:
        return isNumber(field(1)) ? field(1) : "";
    case Owner::GuardedByLimits:
        return field(3).empty() ? "" : "device:" + field(3);
    case Owner::Nobody:
        return endpoint.path == "/user_new/loginUser" && !field(0).empty() ? "device:" + field(0) : "";
    default:
        return "";
    }
}

// Requests naming the same player wait for one another here, before their transactions start, so they
// run one after another instead of waiting on each other's row locks. Only a queue: what happens once is
// still decided by the row locks and keys of the transactions, whatever the key.
class PlayerQueue {
public:
    PlayerQueue(Database& db, const std::string& key)
        : db_(db)
        , key_(key)
    {
        db_.prepare("SELECT pg_advisory_lock(7305116, hashtext(?1))").bind(1, key_).run();
    }
    ~PlayerQueue()
    {
        try {
            db_.prepare("SELECT pg_advisory_unlock(7305116, hashtext(?1))").bind(1, key_).run();
        } catch (const DatabaseError&) {
            // A lost connection releases its locks with it.
        }
    }
    PlayerQueue(const PlayerQueue&) = delete;
    PlayerQueue& operator=(const PlayerQueue&) = delete;

private:
    Database& db_;
    std::string key_;
};

} // namespace

TransactionPerRequest::TransactionPerRequest(GameService& service, PostgresDatabase& db, int workers)
    : service_(service)
    , db_(db)
{
    for (int i = 0; i < std::max(1, workers); ++i) {
        workers_.emplace_back([this] {
            work();
            // Handlers use OpenSSL (session hashes, receipt signatures): its per-thread state goes
            // with the thread.
            OPENSSL_thread_stop();
        });
    }
}

TransactionPerRequest::~TransactionPerRequest()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void TransactionPerRequest::submit(
    const Endpoint& endpoint, std::vector<std::string> fields, RequestContext& context, Completion done)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string player = queueKey(endpoint, fields);
        queue_.push_back(Job { &endpoint, std::move(fields), &context, std::move(done), std::move(player) });
    }
    ready_.notify_one();
}

std::deque<TransactionPerRequest::Job>::iterator TransactionPerRequest::nextRunnable()
{
    return std::find_if(queue_.begin(), queue_.end(), [this](const Job& job) {
        return job.player.empty() || busyWorkers_[job.player] < kWorkersPerPlayer;
    });
}

void TransactionPerRequest::work()
{
    while (true) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return (stopping_ && queue_.empty()) || nextRunnable() != queue_.end(); });
        if (queue_.empty()) {
            return; // stopping, and every submitted job has been answered
        }
        auto next = nextRunnable();
        Job job = std::move(*next);
        queue_.erase(next);
        if (!job.player.empty()) {
            ++busyWorkers_[job.player];
        }
        lock.unlock();
        job.done(answer(*job.endpoint, job.fields, *job.context));
        lock.lock();
        if (!job.player.empty() && --busyWorkers_[job.player] == 0) {
            busyWorkers_.erase(job.player);
        }
        lock.unlock();
        // A job of this player may have waited for the worker just freed.
        ready_.notify_all();
    }
}

std::string TransactionPerRequest::answer(
    const Endpoint& endpoint, const std::vector<std::string>& fields, RequestContext& context)
{
    PostgresDatabase::Lease lease(db_);
    // A pooled connection that the database dropped (a restart, a network cut) fails its next call
    // before anything reaches the database: the request runs once more on a fresh connection.
    bool reconnected = false;
    std::optional<PlayerQueue> queue;
    while (!queue) {
        try {
            const std::string key = queueKey(endpoint, fields);
            if (key.empty()) {
                break;
            }
            queue.emplace(db_, key);
        } catch (const DatabaseError& error) {
            if (error.connectionLost() && !reconnected) {
                reconnected = true;
                db_.repairConnection();
                continue;
            }
            serverLog(endpoint.path + " failed: " + error.what());
            return notDone(error);
        }
    }
    for (int i = 0;; ++i) {
        if (std::optional<std::string> reply
            = attempt(endpoint, fields, context, i + 1 == kAttempts, reconnected)) {
            return *reply;
        }
        pause(i);
    }
}

std::optional<std::string> TransactionPerRequest::attempt(const Endpoint& endpoint,
    const std::vector<std::string>& fields, RequestContext& context, bool last, bool& reconnected)
{
    std::string reply;
    try {
        db_.begin();
        service_.setRequest(&context);
        reply = endpoint.run(service_, fields);
        service_.setRequest(nullptr);
    } catch (const Refusal& refusal) {
        return refused(context, ReplyWriter::outcome(int(refusal.status()), refusal.what()));
    } catch (const DatabaseError& error) {
        service_.setRequest(nullptr);
        rollback();
        context.newSession.clear();
        if (error.retryable() && !last) {
            ServerMetrics::shared().retry();
            return std::nullopt;
        }
        // Nothing was committed: the transaction dies with its connection.
        if (error.connectionLost() && !reconnected) {
            reconnected = true;
            db_.repairConnection();
            return std::nullopt;
        }
        serverLog(endpoint.path + " failed: " + error.what());
        return notDone(error);
    } catch (const std::exception& error) {
        serverLog(endpoint.path + " failed: " + error.what());
        return refused(context, internalError());
    }
    return commit(endpoint, context, std::move(reply), last);
}

std::optional<std::string> TransactionPerRequest::commit(
    const Endpoint& endpoint, RequestContext& context, std::string reply, bool last)
{
    try {
        db_.exec("COMMIT");
        return reply;
    } catch (const DatabaseError& error) {
        context.newSession.clear();
        if (error.connectionLost()) {
            // COMMIT was sent and no answer came: it may or may not have been done. Saying "nothing
            // was changed" could make a player pay twice; the client keeps what it must resend.
            serverLog(endpoint.path + " commit outcome unknown: " + error.what());
            return outcomeUnknown();
        }
        rollback();
        if (error.retryable() && !last) {
            ServerMetrics::shared().retry();
            return std::nullopt;
        }
        serverLog(endpoint.path + " failed: " + error.what());
        return notDone(error);
    }
}

std::optional<std::string> TransactionPerRequest::refused(RequestContext& context, std::string reply)
{
    service_.setRequest(nullptr);
    context.newSession.clear(); // a refused login opens no session
    rollback();
    return reply;
}

void TransactionPerRequest::rollback()
{
    try {
        db_.exec("ROLLBACK");
    } catch (const DatabaseError&) {
        // The connection is gone; the server rolls the transaction back itself.
    }
}
