/*
 * Collects the server's counters, gauge and histograms and publishes them in the Prometheus text
 * format. Parts registers the metrics once in one registry, and the reporting methods update them.
 * Only request() takes a lock here, for its table of counters by path and status; the metric
 * objects themselves can be updated from several threads at once. expose() serves the registry
 * over HTTP and text() renders the same registry as a string.
 */
#include "server/common/ServerMetrics.h"

#include <prometheus/counter.h>
#include <prometheus/exposer.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace {

// Upper bounds in seconds, in rising order as the histogram requires; values above the last, 5, go
// to the +Inf bucket that Prometheus adds. A wait of 3 ms is first counted at the 0.005 bound.
const prometheus::Histogram::BucketBoundaries kLatency { 0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.25,
    0.5, 1, 2.5, 5 };
const prometheus::Histogram::BucketBoundaries kBatch { 1, 2, 4, 8, 16, 32, 64, 128, 256 };

} // namespace

// The order of the members matters: the registry comes first because the references below are
// initialised from it and point at metrics it owns, and the exposer comes last so that it is
// destroyed first, before what it serves.
struct ServerMetrics::Parts {
    std::shared_ptr<prometheus::Registry> registry = std::make_shared<prometheus::Registry>();
    // Kept as a family because its labels are known only when a request arrives; the metrics added
    // with empty labels below appear as 0 from the start.
    prometheus::Family<prometheus::Counter>& requests = prometheus::BuildCounter()
                                                            .Name("pellamor_requests_total")
                                                            .Help("Requests answered, by path and HTTP status")
                                                            .Register(*registry);
    prometheus::Histogram& latency = prometheus::BuildHistogram()
                                         .Name("pellamor_request_duration_seconds")
                                         .Help("Time from a request's arrival to its reply")
                                         .Register(*registry)
                                         .Add({}, kLatency);
    prometheus::Counter& shed = prometheus::BuildCounter()
                                    .Name("pellamor_requests_shed_total")
                                    .Help("Requests answered busy at once: too many waited for the database")
                                    .Register(*registry)
                                    .Add({});
    prometheus::Counter& retries = prometheus::BuildCounter()
                                       .Name("pellamor_transaction_retries_total")
                                       .Help("Transactions run again after a deadlock or serialization failure")
                                       .Register(*registry)
                                       .Add({});
    prometheus::Histogram& poolWaits = prometheus::BuildHistogram()
                                           .Name("pellamor_pool_wait_seconds")
                                           .Help("Time a request waited for a pooled database connection")
                                           .Register(*registry)
                                           .Add({}, kLatency);
    prometheus::Histogram& batches = prometheus::BuildHistogram()
                                         .Name("pellamor_sqlite_batch_requests")
                                         .Help("Requests in each SQLite group commit")
                                         .Register(*registry)
                                         .Add({}, kBatch);
    prometheus::Histogram& syncs = prometheus::BuildHistogram()
                                       .Name("pellamor_sqlite_sync_seconds")
                                       .Help("Time each SQLite log sync took")
                                       .Register(*registry)
                                       .Add({}, kLatency);
    prometheus::Counter& refused = prometheus::BuildCounter()
                                       .Name("pellamor_connections_refused_total")
                                       .Help("Connections turned away at a connection limit")
                                       .Register(*registry)
                                       .Add({});
    prometheus::Gauge& connections = prometheus::BuildGauge()
                                         .Name("pellamor_connections_open")
                                         .Help("Connections open now")
                                         .Register(*registry)
                                         .Add({});
    // The counters of each path and status, made once: a request only bumps its own.
    std::mutex mutex;
    // The registry owns the counters, so the pointers stay usable outside the lock.
    std::map<std::pair<std::string, int>, prometheus::Counter*> byPath;
    std::unique_ptr<prometheus::Exposer> exposer;
};

ServerMetrics::ServerMetrics()
    : parts_(std::make_unique<Parts>())
{
}

ServerMetrics::~ServerMetrics() = default;

ServerMetrics& ServerMetrics::shared()
{
    static ServerMetrics metrics;
    return metrics;
}

// A path of the game shorter than 64 characters keeps its own label, pictures share
// /Pellamor/images/ whatever their name, and the rest is "other": /Pellamor/images/a.png and
// /Pellamor/images/b.png raise the same counter when their status is equal.
void ServerMetrics::request(const std::string& path, int status, double seconds)
{
    // Paths outside the game's (a probe's guesses) share one series, so no client can make many.
    const std::string shown = path.rfind("/Pellamor/", 0) == 0 && path.size() < 64 && path.find("/images/") == std::string::npos
        ? path
        : path.find("/images/") != std::string::npos ? "/Pellamor/images/" : "other";
    prometheus::Counter* counter = nullptr;
    {
        std::lock_guard lock(parts_->mutex);
        // A pair seen for the first time starts as a null pointer. Its counter is created only
        // while the table holds fewer than 512 entries, the new one included; a request left
        // without one is missing from the counts by path, but its time still goes into the latency
        // histogram.
        auto& slot = parts_->byPath[{ shown, status }];
        if (!slot && parts_->byPath.size() < 512) {
            slot = &parts_->requests.Add({ { "path", shown }, { "status", std::to_string(status) } });
        }
        counter = slot;
    }
    if (counter) {
        counter->Increment();
    }
    parts_->latency.Observe(seconds);
}

void ServerMetrics::shed()
{
    parts_->shed.Increment();
}

void ServerMetrics::retry()
{
    parts_->retries.Increment();
}

void ServerMetrics::poolWait(double seconds)
{
    parts_->poolWaits.Observe(seconds);
}

void ServerMetrics::batch(std::size_t requests)
{
    parts_->batches.Observe(double(requests));
}

void ServerMetrics::logSync(double seconds)
{
    parts_->syncs.Observe(seconds);
}

void ServerMetrics::connectionOpened()
{
    parts_->connections.Increment();
}

// Must follow exactly one connectionOpened() for the same connection, or the gauge drifts from the
// number open.
void ServerMetrics::connectionClosed()
{
    parts_->connections.Decrement();
}

void ServerMetrics::connectionRefused()
{
    parts_->refused.Increment();
}

// Returns the port listened on, or -1 with the reason in error, since the exposer reports a failed
// bind by throwing. With port 0 the system picks a free port, which is why the port is read back.
int ServerMetrics::expose(const std::string& host, int port, std::string& error)
{
    try {
        parts_->exposer = std::make_unique<prometheus::Exposer>(host + ":" + std::to_string(port));
        parts_->exposer->RegisterCollectable(parts_->registry);
        const std::vector<int> ports = parts_->exposer->GetListeningPorts();
        return ports.empty() ? port : ports.front();
    } catch (const std::exception& e) {
        error = e.what();
        return -1;
    }
}

// Renders the current values without HTTP, so it works whether or not expose() was called.
std::string ServerMetrics::text() const
{
    std::ostringstream out;
    prometheus::TextSerializer().Serialize(out, parts_->registry->Collect());
    return out.str();
}
