#pragma once

#include <cstdint>
#include <string>

/// The pictures folder served under "/Pellamor/images/": plain files only, names of letters, digits,
/// ".", "_" and "-" in sub-folders, never outside the folder. A single byte range is served; several
/// ranges in one request are refused, so no request can make the server build a reply many times the
/// size of the file.
class PictureFolder {
public:
    explicit PictureFolder(std::string folder);

    /// What to send for one request.
    struct Reply {
        int status = 404; // 200, 206, 404 or 416
        int fd = -1; // open file on 200 and 206; the caller closes or hands it on
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        std::uint64_t fileSize = 0;
        std::string contentType;
        std::string contentRange; // on 206 ("bytes a-b/size") and 416 ("bytes */size")
    };

    /// Opens the picture `name` (the path below the folder) for a request with this Range header
    /// (null: none).
    Reply open(const std::string& name, const char* range) const;

    /// Whether a name below the folder is acceptable.
    static bool isSafeName(const std::string& name);

private:
    static std::string contentTypeOf(const std::string& name);
    std::string folder_;
};
