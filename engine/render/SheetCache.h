#pragma once

#include "engine/core/RefPtr.h"
#include "engine/render/SheetFrame.h"
#include "engine/render/SpriteSheetFile.h"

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
    using FrameEntry = SpriteSheetFile::Frame;

    /// The cache the widgets use.
    static SheetCache& shared();

    /// Adds the frames of a sheet known by `sheetPath`, cut from `texture`. Frames reaching outside the
    /// atlas are refused (logged); false when the texture is null or nothing was added.
    bool addSheet(
        const std::string& sheetPath, const RefPtr<Texture>& texture, const std::vector<FrameEntry>& frames);
    /// Loads a sheet file by asset path ("images/Pack/Game.plist") with its atlas, which goes into the
    /// texture cache under the sheet's folder + the atlas name. A sheet already loaded is kept; false
    /// (reported once) when the sheet or its atlas is missing or unreadable.
    bool loadSheet(const std::string& sheetPath);
    /// The atlas path of a loaded sheet (for TextureCache::remove), or empty.
    std::string texturePathOf(const std::string& sheetPath) const;
    /// Drops the frames that sheet added; sprites showing them keep working.
    void removeSheet(const std::string& sheetPath);
    /// Drops the frames that sheet added and its atlas from the texture cache, as a screen does with
    /// its own sheet when it leaves the stage; sprites showing them keep working.
    void unloadSheet(const std::string& sheetPath);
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
    struct Sheet {
        RefPtr<Texture> texture;
        std::string texturePath;
        std::vector<std::string> names;
    };
    std::map<std::string, Sheet> sheets_;
};

} // namespace engine
