#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace hosttest {

/// Keeps every log line written while it lives (stderr stays quiet).
class LogLines {
public:
    LogLines()
    {
        engine::Log::setQuiet(true);
        engine::Log::setSink(&LogLines::keep, this);
    }
    ~LogLines()
    {
        engine::Log::setSink(nullptr, nullptr);
        engine::Log::setQuiet(false);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    /// Lines equal to this text.
    int exactly(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : lines) {
            n += line == text ? 1 : 0;
        }
        return n;
    }

    /// Whether any line contains this text.
    bool mention(const std::string& text) const
    {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;

private:
    static void keep(const std::string& line, void* self)
    {
        static_cast<LogLines*>(self)->lines.push_back(line);
    }
};

} // namespace hosttest
