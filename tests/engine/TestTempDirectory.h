#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace enginetest {

/// A fresh directory under the system's temporary folder, removed with everything in it at the end.
class TestTempDirectory {
public:
    TestTempDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellamor-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~TestTempDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestTempDirectory(const TestTempDirectory&) = delete;
    TestTempDirectory& operator=(const TestTempDirectory&) = delete;

    /// The directory, without a trailing "/".
    const std::string& path() const { return path_; }

    /// A path inside the directory.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace enginetest
