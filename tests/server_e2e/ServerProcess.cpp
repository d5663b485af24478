/*
 * Starts the server program as a child process and learns from its log which port it took. The
 * constructor spawns the child with standard error sent to the log, then polls that log for the
 * listening line. pid_ marks a child not yet waited for, and kill() clears it so that the
 * destructor's own call does nothing.
 */
#include "tests/server_e2e/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

ServerProcess::ServerProcess(
    const std::string& config, const std::string& log, const std::vector<std::string>& environment)
{
    // The test's entries come before the inherited ones, so a lookup that takes the first match
    // finds the test's value for a repeated name.
    std::vector<std::string> entries(environment);
    for (char** entry = environ; *entry; ++entry) {
        entries.emplace_back(*entry);
    }
    // These pointers lead into entries, which must stay unchanged until the spawn.
    std::vector<char*> env;
    for (std::string& entry : entries) {
        env.push_back(entry.data());
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = PELLAMOR_SERVER_BINARY;
    std::string flag = "--config";
    char* argv[] = { program.data(), flag.data(), const_cast<char*>(config.c_str()), nullptr };
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, env.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    port_ = pid_ > 0 ? waitForPort(log) : 0;
}

void ServerProcess::kill(int signal)
{
    if (pid_ > 0) {
        ::kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

int ServerProcess::waitForPort(const std::string& log)
{
    const std::string marker = "listening on https://127.0.0.1:";
    // 500 tries 10 ms apart give the program about five seconds; after that the port is 0.
    for (int i = 0; i < 500; ++i) {
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        std::size_t at = text.str().find(marker);
        if (at != std::string::npos) {
            return std::atoi(text.str().c_str() + at + marker.size());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
