#pragma once

namespace engine {

/// Where a widget's picture name points: a picture file by asset path, or a frame of a loaded sheet.
enum class PictureSource { File, Frame };

} // namespace engine
