#pragma once

#include "server/game/GameService.h"
#include "server/requests/Endpoint.h"
#include "server/requests/RequestRunner.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// Runs endpoint handlers on one writer thread and makes them durable together: the requests that
/// wait while a commit is being synced form the next batch, each inside its own savepoint (so a
/// refused request leaves nothing behind), under one COMMIT. A reply is handed out only after the
/// commit that holds its writes, so an acknowledged request is never lost; one sync serves many.
/// Callers do not wait: any number of requests may be queued, so a batch grows with the load.
/// Where the database leaves syncing its log to a later call, a second thread syncs while the
/// writer runs the next batch, and hands out the replies of every batch committed before it began.
class GroupCommitter final : public RequestRunner {
public:
    explicit GroupCommitter(GameService& service);
    /// Answers every queued request, then ends the writer thread.
    ~GroupCommitter() override;
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    void submit(const Endpoint& endpoint, std::vector<std::string> fields, RequestContext& context,
        Completion done) override;

private:
    struct Job {
        const Endpoint* endpoint;
        std::vector<std::string> fields;
        RequestContext* context;
        Completion done;
        std::string reply;
    };
    void writerLoop();
    void syncLoop();
    static void answer(std::vector<Job>& jobs);
    void runBatch(std::vector<Job>& batch);
    std::string runOne(Job& job);

    GameService& service_;
    // Whether the database leaves syncing commits to a later syncLog() (the syncer thread's).
    const bool syncsLater_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    // Committed, their log not yet synced.
    std::vector<Job> unsynced_;
    std::condition_variable committed_;
    bool writerDone_ = false;
    // The sync thread is syncing the log (the writer gathers its next batch meanwhile).
    bool syncing_ = false;
    std::thread writer_;
    std::thread syncer_;
};
