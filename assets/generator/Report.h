#pragma once

#include <string>
#include <vector>

namespace assetgen {

/// Collects the generator's errors and warnings, so one run reports every broken entry at once.
class Report {
public:
    /// Records an error; the run fails at its end.
    void error(const std::string& where, const std::string& what);

    /// Records a warning; the run still succeeds.
    void warning(const std::string& where, const std::string& what);

    /// True when no error was recorded.
    bool ok() const { return errors_.empty(); }

    /// Every error, "where: what".
    const std::vector<std::string>& errors() const { return errors_; }

    /// Every warning, "where: what".
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

} // namespace assetgen
