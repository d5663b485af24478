#pragma once

#include <string>

/// Copies a picture of the asset pack into the writable directory's picture folder under `fileName`,
/// as if the game had downloaded it; false when it could not be copied.
bool storeSamplePicture(const std::string& asset, const std::string& fileName);
