/*
 * Checks that posted tasks wait for drain(), run in posting order and run on the thread that
 * drains. post() may be called from any thread, and from inside a running task.
 */
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::MainThreadQueue;

TEST(MainThreadQueue, RunsTasksInOrderOnlyWhenDrained)
{
    MainThreadQueue queue;
    std::string trace;
    queue.post([&] { trace += "a"; });
    // An empty function is dropped on posting, which is why three posts give a size of 2.
    queue.post({});
    queue.post([&] { trace += "b"; });
    EXPECT_EQ(trace, "");
    EXPECT_EQ(queue.size(), 2u);

    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(trace, "ab");
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(trace, "ab");
}

TEST(MainThreadQueue, TaskPostedWhileDrainingWaitsForTheNextDrain)
{
    MainThreadQueue queue;
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        queue.post(again);
    };
    queue.post(again);
    // A drain takes only the tasks present when it starts; otherwise this task, which posts itself
    // again, would keep it running forever.
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.size(), 1u);
    queue.clear();
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(runs, 1);
}

TEST(MainThreadQueue, TasksFromManyThreadsAllRunOnTheDrainingThread)
{
    MainThreadQueue queue;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Starts at -1 so that a thread's first task, k = 0, finds k - 1. These counters need no lock,
    // since only tasks touch them and the tasks run on the draining thread.
    std::vector<int> lastSeen(kThreads, -1);
    bool inOrder = true;
    int offMainThread = 0;
    int ran = 0;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the thread is already running.
        threads.emplace_back([&, t] {
            for (int k = 0; k < kPerThread; ++k) {
                queue.post([&, t, k] {
                    inOrder = inOrder && lastSeen[t] == k - 1;
                    lastSeen[t] = k;
                    offMainThread += std::this_thread::get_id() != mainThread ? 1 : 0;
                    ++ran;
                });
            }
        });
    }
    // Drain while the threads post, as frames would.
    while (ran < kThreads * kPerThread) {
        queue.drain();
        std::this_thread::yield();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    queue.drain();
    EXPECT_EQ(ran, kThreads * kPerThread);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(offMainThread, 0);
}

} // namespace
