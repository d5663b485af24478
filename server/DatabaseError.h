#pragma once

#include <stdexcept>
#include <string>

/// A failed SQLite call. Raised inside the server only; the request dispatcher turns it into a
/// JSON refusal after the request's transaction has been rolled back.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
