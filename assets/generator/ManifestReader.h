#pragma once

#include "Manifest.h"
#include "Report.h"

#include <string>

namespace assetgen {

/// Reads manifest files into one `Manifest`, checking every entry and reporting what is wrong with it.
class ManifestReader {
public:
    /// Adds the entries of one manifest file; false when the file is unreadable or an entry is invalid
    /// (the valid entries are still added, so the other assets can be made).
    static bool readFile(const std::string& path, Manifest& into, Report& report);

    /// Adds the entries of manifest text; `origin` names it in messages, `artRoot` is the folder the
    /// "svg" paths start from (the assets folder; empty for the working folder).
    static bool readText(const std::string& text, const std::string& origin, Manifest& into, Report& report,
        const std::string& artRoot = {});

    /// True for a relative path inside the pack: no "..", no absolute or backslashed parts.
    static bool isSafeRelativePath(const std::string& path);
};

} // namespace assetgen
