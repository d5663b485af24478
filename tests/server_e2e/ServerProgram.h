#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

/// The real server program (PELLAMOR_SERVER_BINARY), started with arguments in a working folder,
/// its standard output and error going to a log file; stopped with a signal.
class ServerProgram {
public:
    /// Starts "pellamor-server --config config" and waits for its listening line.
    ServerProgram(const std::string& config, const std::string& log)
        : ServerProgram(std::vector<std::string> { "--config", config }, log, "")
    {
        port_ = waitForPort();
    }
    /// Starts the program with arguments in folder (empty: this one) without waiting.
    ServerProgram(
        const std::vector<std::string>& arguments, const std::string& log, const std::string& folder)
        : log_(log)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
        if (!folder.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        }
        std::vector<std::string> words { PELLAMOR_SERVER_BINARY };
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, words[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ServerProgram() { kill(SIGTERM); }
    ServerProgram(const ServerProgram&) = delete;
    ServerProgram& operator=(const ServerProgram&) = delete;

    int port() const { return port_; }
    /// Sends signal and goes on at once.
    void send(int signal) const
    {
        if (pid_ > 0) {
            ::kill(pid_, signal);
        }
    }
    /// Sends signal and waits; the raw wait status (-1 when nothing ran).
    int kill(int signal)
    {
        if (pid_ <= 0) {
            return -1;
        }
        ::kill(pid_, signal);
        return wait();
    }
    /// Waits for the program to end on its own; the raw wait status.
    int wait()
    {
        int status = -1;
        if (pid_ > 0) {
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        return status;
    }
    /// Waits at most `limit` for the program to end; its raw wait status, or nothing while it runs.
    std::optional<int> waitFor(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
    /// Everything the program has written so far.
    std::string logText() const
    {
        std::ifstream file(log_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    int waitForPort() const
    {
        const std::string marker = "listening on https://127.0.0.1:";
        for (int i = 0; i < 500; ++i) {
            const std::string text = logText();
            const std::size_t at = text.find(marker);
            if (at != std::string::npos) {
                return std::atoi(text.c_str() + at + marker.size());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }
    std::string log_;
    pid_t pid_ = -1;
    int port_ = 0;
};
