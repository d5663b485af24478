#include "server/requests/GroupCommitter.h"

#include "server/common/ServerLog.h"
#include "server/common/ServerMetrics.h"
#include "server/game/Refusal.h"
#include "server/storage/DatabaseError.h"

#include <openssl/crypto.h>

#include <chrono>
#include <iterator>

namespace {

// Requests in one transaction at most: enough for every connection a busy server holds at once.
const std::size_t kMaxBatch = 512;
// The longest a batch waits for the log sync under way before it runs anyway.
const std::chrono::milliseconds kGatherLimit { 2 };
// A batch this large runs at once, beside the sync: waiting longer would only leave the writer idle.
const std::size_t kGatherEnough = 64;

std::string internalError()
{
    return ReplyWriter::outcome(int(ReplyStatus::Internal), "server error, nothing was changed");
}

} // namespace

namespace {

bool deferLogSync(GameService& service)
{
    std::lock_guard<std::mutex> lock(service.mutex());
    return service.db().deferLogSync();
}

} // namespace

GroupCommitter::GroupCommitter(GameService& service)
    : service_(service)
    , syncsLater_(deferLogSync(service))
    , writer_([this] {
        writerLoop();
        // Handlers use OpenSSL (session hashes, receipt signatures): its per-thread state goes with
        // the thread.
        OPENSSL_thread_stop();
        std::lock_guard<std::mutex> lock(mutex_);
        writerDone_ = true;
        committed_.notify_all();
    })
    , syncer_([this] { syncLoop(); })
{
}

GroupCommitter::~GroupCommitter()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    writer_.join();
    syncer_.join();
}

void GroupCommitter::submit(
    const Endpoint& endpoint, std::vector<std::string> fields, RequestContext& context, Completion done)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Job { &endpoint, std::move(fields), &context, std::move(done), {} });
    }
    ready_.notify_one();
}

void GroupCommitter::writerLoop()
{
    std::vector<Job> batch;
    while (true) {
        batch.clear();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // While the log is being synced, requests committed now would wait for the next sync
            // anyway: gather them meanwhile, so that one commit writes each changed page once for
            // all of them instead of once per small batch.
            ready_.wait_for(lock, kGatherLimit,
                [this] { return stopping_ || !syncing_ || queue_.size() >= kGatherEnough; });
            if (queue_.empty()) {
                return; // stopping, and every submitted job has been answered
            }
            while (!queue_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        ServerMetrics::shared().batch(batch.size());
        runBatch(batch);
        if (!syncsLater_) {
            // Only now, with the batch durable and the database free for the next one.
            answer(batch);
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::move(batch.begin(), batch.end(), std::back_inserter(unsynced_));
        }
        committed_.notify_one();
    }
}

void GroupCommitter::syncLoop()
{
    std::vector<Job> synced;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            committed_.wait(lock, [this] { return writerDone_ || !unsynced_.empty(); });
            if (unsynced_.empty()) {
                return; // the writer has ended and every commit has been answered
            }
            synced.swap(unsynced_);
            syncing_ = true;
        }
        const auto syncStarted = std::chrono::steady_clock::now();
        const bool onDisk = service_.db().syncLog();
        ServerMetrics::shared().logSync(std::chrono::duration<double>(std::chrono::steady_clock::now() - syncStarted).count());
        if (!onDisk) {
            // Committed, but perhaps not on disk: never reported as done.
            for (Job& job : synced) {
                job.reply = ReplyWriter::outcome(int(ReplyStatus::Internal), "server error");
                job.context->newSession.clear();
            }
        }
        answer(synced);
        synced.clear();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            syncing_ = false;
        }
        ready_.notify_one();
    }
}

void GroupCommitter::answer(std::vector<Job>& jobs)
{
    for (Job& job : jobs) {
        job.done(std::move(job.reply));
    }
}

void GroupCommitter::runBatch(std::vector<Job>& batch)
{
    std::lock_guard<std::mutex> lock(service_.mutex());
    Database& db = service_.db();
    try {
        db.begin();
        for (Job& job : batch) {
            job.reply = runOne(job);
        }
        db.exec("COMMIT");
    } catch (const DatabaseError& error) {
        serverLog(std::string("commit failed, batch refused: ") + error.what());
        try {
            db.exec("ROLLBACK");
        } catch (const DatabaseError&) {
            // Nothing more to undo: SQLite has already rolled the transaction back.
        }
        for (Job& job : batch) {
            job.reply = internalError();
            job.context->newSession.clear();
        }
    }
}

std::string GroupCommitter::runOne(Job& job)
{
    Database& db = service_.db();
    db.prepare("SAVEPOINT request").run();
    std::string reply;
    service_.setRequest(job.context);
    try {
        reply = job.endpoint->run(service_, job.fields);
        service_.setRequest(nullptr);
        db.prepare("RELEASE request").run();
        return reply;
    } catch (const Refusal& refusal) {
        reply = ReplyWriter::outcome(int(refusal.status()), refusal.what());
    } catch (const std::exception& error) {
        serverLog(job.endpoint->path + " failed: " + error.what());
        reply = internalError();
    }
    service_.setRequest(nullptr);
    job.context->newSession.clear(); // a refused login opens no session
    // The request's own writes are undone; the batch goes on.
    db.prepare("ROLLBACK TO request").run();
    db.prepare("RELEASE request").run();
    return reply;
}
