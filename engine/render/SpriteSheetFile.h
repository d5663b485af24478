#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The contents of one sprite-sheet file of the asset pack ("images/Pack/NAME.plist").
///
/// The pack keeps the game's file names but uses a format of its own, a small line-based text:
///
///     pellamor-sheet 1
///     texture Game.pvr.ccz
///     size 1024 512
///     frame 2 2 82 82 0 0 0 82 82 ball_1.png
///
/// "texture" names the atlas file beside the sheet file (a PNG, whatever its name says); "size" is
/// the atlas size in pixels; each "frame" line gives x, y, width, height of the frame in the atlas
/// (origin at the top-left corner), the rotated flag (0 or 1), the offset of the frame's centre from
/// the centre of the original picture (x, y), the original picture's width and height, and then the
/// frame name, which runs to the end of the line. Blank lines and lines starting with '#' are ignored.
class SpriteSheetFile {
public:
    /// One frame of the sheet, in atlas pixels.
    struct Frame {
        std::string name;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool rotated = false;
        int offsetX = 0;
        int offsetY = 0;
        int sourceWidth = 0;
        int sourceHeight = 0;
    };

    /// Reads a sheet file from disk; false (and a log line naming the file) when it is missing or invalid.
    /// A failed read leaves the object empty.
    bool load(const std::string& path);

    /// Parses sheet text; `origin` names the text in log messages. False, with a log line, when invalid
    /// (the object is then empty).
    bool parse(std::string_view text, const std::string& origin);

    /// The atlas file name, relative to the folder of the sheet file.
    const std::string& textureFile() const { return textureFile_; }

    /// Width of the atlas in pixels.
    int textureWidth() const { return textureWidth_; }

    /// Height of the atlas in pixels.
    int textureHeight() const { return textureHeight_; }

    /// Every frame, in file order.
    const std::vector<Frame>& frames() const { return frames_; }

    /// The frame with this name, or null.
    const Frame* find(std::string_view name) const;

private:
    void clear();
    bool parseText(std::string_view text, const std::string& origin);
    bool parseLine(std::string_view line, const std::string& where);
    bool parseFrame(std::string_view rest, const std::string& where);

    std::string textureFile_;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::vector<Frame> frames_;
};

} // namespace engine
