/*
 * Resolves paths and reads and writes whole files through POSIX and C library calls. An object
 * holds two pieces of state, the writable directory and the ordered asset folders; both pass
 * through withSlash when set, so a full path is built by plain joining. The file operations are
 * static and use neither, so callers give them complete paths. Failure is reported in the return
 * value: false, an empty string or nullopt.
 */
#include "engine/platform/FileSystem.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// An empty path stays empty: adding a slash would turn "here" into the root directory. "data"
// becomes "data/", and "data/" is left alone.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// Gives the directory whose entry a rename changes: "data/save.json" gives "data", "/save.json"
// gives "/", and a bare "save.json" gives ".", which can be opened where an empty string could
// not.
std::string parentDirectory(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view data)
{
    // write may take fewer bytes than asked, so done counts what was accepted. With 10 bytes of
    // which 4 are taken first, the next round starts at offset 4 and asks for 6. Empty data skips
    // the loop and succeeds.
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // A signal arrived before any byte was transferred, so the same range is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable: without it a power cut may bring back the old directory entry.
void syncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileSystem::FileSystem()
    : writablePath_("./")
{
}

std::string FileSystem::defaultWritablePath(std::string_view application)
{
    const std::string folder = std::string(application) + "/";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (dataHome && dataHome[0] == '/') {
        return withSlash(dataHome) + folder;
    }
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the result is relative to the working directory:
    // "./.local/share/<application>/".
    return withSlash(home && home[0] ? home : ".") + ".local/share/" + folder;
}

void FileSystem::setWritablePath(const std::string& path)
{
    writablePath_ = withSlash(path);
    writablePathChosen_ = true;
}

bool FileSystem::exists(const std::string& path)
{
    struct stat info { };
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool FileSystem::isDirectory(const std::string& path)
{
    struct stat info { };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileSystem::createDirectories(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The directory itself is checked, not the return value of create_directories, which is also
    // false when the directory was already there. The error_code overload keeps a failure from
    // throwing.
    if (!isDirectory(path)) {
        Log::print("FileSystem: cannot create directory %s: %s", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

std::optional<std::string> FileSystem::readFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    std::string content;
    char buffer[16384];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        content.append(buffer, n);
    }
    // fread returns 0 both at the end of the file and on an error. ferror tells them apart and
    // must be asked before fclose; on an error the part already read is dropped. An empty file
    // gives an empty string, not nullopt.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return content;
}

bool FileSystem::writeFile(const std::string& path, std::string_view data)
{
    // One fixed temporary name per target: a write killed half-way leaves at most one stale file, which
    // the next write simply overwrites.
    const std::string temporary = path + ".tmp";
    // What a program writes in its writable directory is its user's own (stored sessions, device ids):
    // readable by the owner only, also when a stale temporary of another mode is reused.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::print("FileSystem: cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0600);
    // The data must reach the disk before the rename below. Otherwise a crash could leave the
    // final name pointing at a file whose bytes were never stored.
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        Log::print("FileSystem: cannot write %s: %s", temporary.c_str(), std::strerror(writeError));
        ::unlink(temporary.c_str());
        return false;
    }
    // Being in the target's own directory, the temporary is on the same file system, which rename
    // needs to swap the file in one step. Readers see the old file or the new one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::print("FileSystem: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(parentDirectory(path));
    return true;
}

void FileSystem::setSearchPaths(std::vector<std::string> paths)
{
    searchPaths_.clear();
    for (std::string& path : paths) {
        addSearchPath(path);
    }
}

void FileSystem::addSearchPath(const std::string& path)
{
    searchPaths_.push_back(withSlash(path));
}

std::string FileSystem::fullPathForAsset(const std::string& relativePath) const
{
    if (relativePath.empty()) {
        return {};
    }
    if (relativePath.front() == '/') {
        return exists(relativePath) ? relativePath : std::string();
    }
    // Order decides: a file present in two folders is taken from the one added first.
    for (const std::string& folder : searchPaths_) {
        std::string candidate = folder + relativePath;
        if (exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::string FileSystem::safeFileName(std::string_view name)
{
    if (name.empty() || name.size() > 255 || name == "." || name == "..") {
        return {};
    }
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20. The
        // cast lets UTF-8 names through.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) {
            return {};
        }
    }
    return std::string(name);
}

} // namespace engine
