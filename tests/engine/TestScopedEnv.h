#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace enginetest {

/// Sets (or, with null, clears) an environment variable for one scope and restores it afterwards.
class TestScopedEnv {
public:
    TestScopedEnv(const char* name, const char* value)
        : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~TestScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    TestScopedEnv(const TestScopedEnv&) = delete;
    TestScopedEnv& operator=(const TestScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace enginetest
