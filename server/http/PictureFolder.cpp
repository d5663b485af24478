/*
 * Turns a picture name and an optional Range header into a reply: an open descriptor with the
 * bytes to send, or only a status. The name is checked before the folder is touched, then the file
 * is opened and measured through the same descriptor, so size and content belong to one file even
 * if the name is replaced meanwhile. A range is resolved against that size into a span whose two
 * ends are both included.
 */
#include "server/http/PictureFolder.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Span {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

std::optional<std::uint64_t> number(const std::string& text)
{
    // Eighteen digits reach at most 999999999999999999, which fits in 64 bits, so the sum below
    // cannot overflow.
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        value = value * 10 + std::uint64_t(c - '0');
    }
    return value;
}

// One "bytes=a-b", "bytes=a-" or "bytes=-n" range within a file of `size` bytes; nothing for a list
// of ranges, a malformed one or one that lies outside the file.
std::optional<Span> singleRange(const std::string& header, std::uint64_t size)
{
    const std::string unit = "bytes=";
    // An empty file has no last byte: size - 1 below would wrap round, so every range on it is
    // refused here.
    if (header.rfind(unit, 0) != 0 || header.find(',') != std::string::npos || size == 0) {
        return std::nullopt;
    }
    const std::string bounds = header.substr(unit.size());
    const std::size_t dash = bounds.find('-');
    if (dash == std::string::npos) {
        return std::nullopt;
    }
    const std::string from = bounds.substr(0, dash);
    const std::string to = bounds.substr(dash + 1);
    if (from.empty()) {
        const auto suffix = number(to);
        if (!suffix || *suffix == 0) {
            return std::nullopt;
        }
        // The last n bytes, or the whole file if it is shorter: of 1000 bytes, "bytes=-200" gives
        // 800 to 999 and "bytes=-5000" gives 0 to 999.
        return Span { size - std::min(*suffix, size), size - 1 };
    }
    const auto first = number(from);
    const auto last = to.empty() ? std::optional<std::uint64_t>(size - 1) : number(to);
    // The end may lie past the file and is cut back below, the start may not: of 1000 bytes,
    // "900-2000" gives 900 to 999, while "1000-" is refused.
    if (!first || !last || *first > *last || *first >= size) {
        return std::nullopt;
    }
    return Span { *first, std::min(*last, size - 1) };
}

} // namespace

PictureFolder::PictureFolder(std::string folder)
    : folder_(std::move(folder))
{
}

bool PictureFolder::isSafeName(const std::string& name)
{
    if (name.empty() || name.size() > 255) {
        return false;
    }
    std::size_t start = 0;
    // The loop also runs with start equal to the size, so a trailing slash yields an empty last
    // part: "a/" fails in its second round.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        for (char c : part) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

std::string PictureFolder::contentTypeOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (ext == "png") {
        return "image/png";
    }
    if (ext == "jpg" || ext == "jpeg") {
        return "image/jpeg";
    }
    if (ext == "gif") {
        return "image/gif";
    }
    if (ext == "webp") {
        return "image/webp";
    }
    return "application/octet-stream";
}

PictureFolder::Reply PictureFolder::open(const std::string& name, const char* range) const
{
    Reply reply;
    if (folder_.empty() || !isSafeName(name)) {
        return reply;
    }
    const int fd = ::open((folder_ + "/" + name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info { };
    // A directory opens for reading without an error, so the type is checked too. A symbolic link
    // as the last part has already failed in open().
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return reply;
    }
    reply.fileSize = std::uint64_t(info.st_size);
    reply.contentType = contentTypeOf(name);
    if (!range) {
        reply.status = 200;
        reply.fd = fd;
        reply.length = reply.fileSize;
        return reply;
    }
    const auto span = singleRange(range, reply.fileSize);
    // The descriptor is closed here because a 416 reply leaves fd at -1 and the caller has nothing
    // to close.
    if (!span) {
        ::close(fd);
        reply.status = 416;
        reply.contentRange = "bytes */" + std::to_string(reply.fileSize);
        return reply;
    }
    reply.status = 206;
    reply.fd = fd;
    reply.offset = span->first;
    reply.length = span->last - span->first + 1;
    reply.contentRange = "bytes " + std::to_string(span->first) + "-" + std::to_string(span->last) + "/"
        + std::to_string(reply.fileSize);
    return reply;
}
