#pragma once

#include <stdexcept>
#include <string>

/// A failed database call. Raised inside the server only; the request runner turns it into a JSON
/// refusal after the request's transaction has been rolled back, runs the request again when the
/// database says the transaction lost a race with another one (retryable), and tells a lost
/// connection apart: before COMMIT nothing was done, during COMMIT the outcome is unknown.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(
        const std::string& message, bool retryable = false, bool connectionLost = false, bool busy = false)
        : std::runtime_error(message)
        , retryable_(retryable)
        , connectionLost_(connectionLost)
        , busy_(busy)
    {
    }
    /// True for a serialization failure or a deadlock: the same request may simply run again.
    bool retryable() const { return retryable_; }
    /// True when the connection to the database went away (the server stopped or restarted, the
    /// network broke) rather than the database refusing the statement.
    bool connectionLost() const { return connectionLost_; }
    /// True when the statement gave up waiting (a row held by another session, a database too slow):
    /// nothing was done and the client may try again later.
    bool busy() const { return busy_; }

private:
    bool retryable_;
    bool connectionLost_;
    bool busy_;
};
