#pragma once

#include "engine/RefPtr.h"
#include "engine/SheetFrame.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// The sheet frames the game can show by name, grouped by the sheet they came from so a screen can
/// unload its sheet when it leaves. A name given by two sheets keeps the one added last.
class SheetCache {
public:
    /// One frame as a sheet lists it (atlas pixels, top-left origin).
    struct FrameEntry {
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

    /// The cache the widgets use.
    static SheetCache& shared();

    /// Adds the frames of a sheet known by `sheetPath`, cut from `texture`. Frames reaching outside the
    /// atlas are refused (logged); false when the texture is null or nothing was added.
    bool addSheet(
        const std::string& sheetPath, const RefPtr<Texture>& texture, const std::vector<FrameEntry>& frames);
    /// Drops the frames that sheet added; sprites showing them keep working.
    void removeSheet(const std::string& sheetPath);
    /// True while the sheet's frames are held.
    bool isSheetLoaded(const std::string& sheetPath) const { return sheets_.count(sheetPath) != 0; }

    /// The frame with this name, or null.
    RefPtr<SheetFrame> find(const std::string& name) const;
    /// Adds one frame on its own (no sheet), replacing one of the same name.
    void addFrame(const RefPtr<SheetFrame>& frame);
    /// Drops everything.
    void clear();

private:
    std::unordered_map<std::string, RefPtr<SheetFrame>> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;
};

} // namespace engine
