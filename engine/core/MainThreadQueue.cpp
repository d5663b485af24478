#include "engine/core/MainThreadQueue.h"

#include "engine/core/LoopWaker.h"

namespace engine {

void MainThreadQueue::post(Task task)
{
    if (!task) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    LoopWaker::wake();
}

std::size_t MainThreadQueue::drain()
{
    std::vector<Task> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(tasks_);
    }
    // Run outside the lock so a task may post again (it runs at the next drain).
    for (Task& task : ready) {
        task();
    }
    return ready.size();
}

std::size_t MainThreadQueue::size() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::clear()
{
    std::vector<Task> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(tasks_);
    }
}

} // namespace engine
