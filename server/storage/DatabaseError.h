#pragma once

#include <stdexcept>
#include <string>

/// A failed database call. Raised inside the server only; the request runner turns it into a JSON
/// refusal after the request's transaction has been rolled back, or runs the request again when
/// the database says the transaction lost a race with another one (retryable).
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, bool retryable = false)
        : std::runtime_error(message)
        , retryable_(retryable)
    {
    }
    /// True for a serialization failure or a deadlock: the same request may simply run again.
    bool retryable() const { return retryable_; }

private:
    bool retryable_;
};
