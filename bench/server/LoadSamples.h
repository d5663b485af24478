#pragma once

#include "LatencySamples.h"

// The timings a load run collects: latency from each request's due time to its complete reply (a
// server that falls behind shows here), service time from the actual send, and how late the client
// itself sent requests whose connection was idle when they fell due (its own pacing error).
struct LoadSamples {
    LatencySamples latency;
    LatencySamples service;
    LatencySamples sendLag;

    void merge(const LoadSamples& other)
    {
        latency.merge(other.latency);
        service.merge(other.service);
        sendLag.merge(other.sendLag);
    }
    void sort()
    {
        latency.sort();
        service.sort();
        sendLag.sort();
    }
};
