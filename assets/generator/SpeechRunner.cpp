/*
 * Runs one child process per job and judges it by its exit status and the header of its file. run
 * fills the free slots through start, then lets finish wait for the oldest child, so a started
 * process is reaped before run returns. A failed job stays false without stopping the rest.
 */
#include "SpeechRunner.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace assetgen {

std::vector<bool> SpeechRunner::run(const std::vector<Job>& jobs, bool& programMissing) const
{
    programMissing = false;
    std::vector<bool> done(jobs.size(), false);
    std::deque<std::pair<size_t, int>> running; // job index, process id
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        // parallel_ must be at least 1 for a job to start.
        while (next < jobs.size() && static_cast<int>(running.size()) < parallel_ && !programMissing) {
            const int pid = start(jobs[next], programMissing);
            if (pid > 0) {
                running.emplace_back(next, pid);
            }
            ++next;
        }
        if (programMissing) {
            // Skips the remaining jobs, while children already running are still waited for.
            next = jobs.size();
        }
        if (!running.empty()) {
            const auto [index, pid] = running.front();
            running.pop_front();
            done[index] = finish(pid, jobs[index]);
        }
    }
    return done;
}

// Starts the speaker with an argument vector (no shell): program -w FILE -- TEXT.
int SpeechRunner::start(const Job& job, bool& programMissing) const
{
    // The "--" ends the options, so a text beginning with a dash is still spoken.
    std::vector<std::string> args = { program_, "-w", job.outputPath, "-s", "145", "--", job.text };
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns the error number itself; other errors fail just this job.
        programMissing = rc == ENOENT || rc == EACCES;
        return -1;
    }
    return pid;
}

bool SpeechRunner::finish(int pid, const Job& job)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    std::ifstream in(job.outputPath, std::ios::binary);
    // Twelve bytes hold "RIFF", a four-byte size and "WAVE"; a shorter file fails the read.
    char magic[12] = {};
    in.read(magic, sizeof magic);
    return in && std::string(magic, 4) == "RIFF" && std::string(magic + 8, 4) == "WAVE";
}

} // namespace assetgen
