#pragma once

#include "engine/core/RefPtr.h"

#include <string>

namespace engine {
class Sprite;
}

/// The event and promotion pictures the server names by URL and the login downloads: they are shown
/// only from the device, from the writable directory's "images/" folder under the name the login
/// stores them by (`EventPictureFile`). A URL that names no safe file has no file, so it is never
/// fetched or shown.
class DevicePicture {
public:
    /// The picture's file; empty when the URL names no safe file.
    static std::string path(const std::string& url);

    /// Whether the picture's file is on the device.
    static bool onDevice(const std::string& url);

    /// A sprite of the picture's file; null when the file is missing or is not a picture (a download
    /// stored as it came).
    static engine::RefPtr<engine::Sprite> sprite(const std::string& url);

    DevicePicture() = delete;
};
