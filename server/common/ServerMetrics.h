#pragma once

#include <memory>
#include <string>

/// The process's metrics in the Prometheus text format, served on a listen address of their own
/// (loopback unless configured otherwise) apart from the players' port. Every counter is cheap to
/// bump from any thread; without a metrics port nothing is exposed, and the counting still costs
/// only an atomic add.
class ServerMetrics {
public:
    /// The one set of metrics of the process.
    static ServerMetrics& shared();

    /// A request answered: its path and HTTP status, and how long it took from its arrival.
    void request(const std::string& path, int status, double seconds);
    /// A request answered "busy" at once because too many wait for the database.
    void shed();
    /// A transaction run again (a deadlock or serialization failure on PostgreSQL).
    void retry();
    /// A pooled database connection waited for, and for how long.
    void poolWait(double seconds);
    /// An SQLite group commit: requests in it, and how long its log sync took.
    void batch(std::size_t requests);
    void logSync(double seconds);
    /// A connection opened or closed.
    void connectionOpened();
    void connectionClosed();
    /// A connection turned away at a connection limit (the whole server's, or one address's on the
    /// balancer port).
    void connectionRefused();

    /// Starts serving the metrics on host:port (0 a free port); the port, or -1 with a reason.
    int expose(const std::string& host, int port, std::string& error);
    /// The text a scrape gets (for tests and the load script).
    std::string text() const;

    ServerMetrics(const ServerMetrics&) = delete;
    ServerMetrics& operator=(const ServerMetrics&) = delete;
    ~ServerMetrics();

private:
    ServerMetrics();
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
