#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace enginetest {

/// Collects every log line while it lives and keeps stderr quiet.
class TestLogCapture {
public:
    TestLogCapture()
    {
        engine::Log::setQuiet(true);
        engine::Log::setSink([](const std::string& line,
                                 void* self) { static_cast<TestLogCapture*>(self)->lines_.push_back(line); },
            this);
    }
    ~TestLogCapture()
    {
        engine::Log::setSink(nullptr, nullptr);
        engine::Log::setQuiet(false);
    }
    TestLogCapture(const TestLogCapture&) = delete;
    TestLogCapture& operator=(const TestLogCapture&) = delete;

    /// Every line so far.
    const std::vector<std::string>& lines() const { return lines_; }

    /// How many lines contain this text.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : lines_) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    /// All lines joined, for failure messages.
    std::string joined() const
    {
        std::string all;
        for (const std::string& line : lines_) {
            all += line + "\n";
        }
        return all;
    }

private:
    std::vector<std::string> lines_;
};

} // namespace enginetest
