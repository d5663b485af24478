#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

/// The real server program (pellamor-server), started with a configuration file, its log going
/// to a file; stopped with SIGTERM at the end unless the test kills it first.
class ServerProcess {
public:
    /// `environment`: "NAME=value" entries added to the program's environment.
    ServerProcess(
        const std::string& config, const std::string& log, const std::vector<std::string>& environment = {});
    ~ServerProcess() { kill(15); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    /// The port it listens on (0 when it did not start).
    int port() const { return port_; }
    /// Sends the signal and waits for the program to end.
    void kill(int signal);

private:
    static int waitForPort(const std::string& log);
    pid_t pid_ = -1;
    int port_ = 0;
};
