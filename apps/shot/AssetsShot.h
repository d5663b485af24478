#pragma once

#include <string>

/// The contact sheet of the asset pack: every picture and sheet frame the manifests name, each scaled
/// into a cell on a checkerboard (so transparency shows) with its name below.
class AssetsShot {
public:
    /// Writes the sheet, `width` pixels wide and as tall as the pictures need, to `out`. False when the
    /// sheet cannot be written or a picture is missing or empty (nothing drawn); each is logged by name,
    /// and marked on the sheet with a red cross.
    static bool render(const std::string& out, int width);

    AssetsShot() = delete;
};
