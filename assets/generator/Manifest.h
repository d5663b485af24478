#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Plain records of the asset manifest (assets/manifest/*.json), as the generator reads them.
namespace assetgen {

/// An RGBA colour, 8 bits per channel, written "#RRGGBB" or "#RRGGBBAA" in the manifest.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};

/// One drawing step of a picture: a shape or a text in a rectangle of the picture (top-left origin).
struct Layer {
    std::string
        shape; // rect, roundrect, circle, ball, star, triangle, person, grid, spinner, rays, text, none
    bool hasRect = false;
    std::array<int, 4> rect {}; // x, y, width, height; the whole picture when absent
    Color fill;
    Color fill2; // bottom colour of a vertical gradient
    bool hasFill2 = false;
    Color border;
    float borderWidth = 0;
    float radius = 0;
    int points = 5; // star
    float inner = 0.5f; // star: inner radius / outer radius
    std::string direction = "up"; // triangle
    int rows = 1; // grid
    int cols = 1; // grid
    float gap = 0; // grid
    int step = 0; // spinner: the bright dot
    int count = 12; // rays
    float phase = 0; // rays: rotation in ray widths
    std::string text; // text
    std::string font; // text: a game font path ("fonts/...")
    int size = 20; // text: point size
    Color color { 255, 255, 255, 255 };
    Color outline;
    int outlineWidth = 0;
};

/// The pieces of a collection picture: one SVG drawn over a whole area (the popup's picture), cut so that
/// the pieces, each `pieceWidth` x `pieceHeight` and centred on its point, tile it without overlap.
struct PuzzleCut {
    int areaWidth = 0;
    int areaHeight = 0;
    int pieceWidth = 0;
    int pieceHeight = 0;
    std::array<int, 4> picture {}; // where the whole picture lies in the area: x, y, width, height
    std::vector<std::array<float, 2>> centres; // in the area, top-left origin
};

/// A picture of its own ("images/x.png") or a frame of a sheet ("x.png").
struct PictureEntry {
    std::string path; // the game's path, or the frame name inside a sheet
    std::string origin; // manifest file, for messages
    int width = 0;
    int height = 0;
    std::string svgFile; // vector art drawn under the layers; empty for none
    std::string artFolder; // absolute folder the SVG's <image> references are named from
    std::vector<std::pair<std::string, std::string>> svgVars; // "{{name}}" values for the SVG
    bool hasPart = false;
    std::array<int, 4> part {}; // drawing size and window origin: the picture is that window of it
    std::shared_ptr<const PuzzleCut> puzzle; // set for a collection piece or the board they lie on
    int puzzlePiece = -1; // the piece this picture is; -1 for the board
    std::vector<Layer> layers;
    bool hasSlice9 = false;
    std::array<int, 4>
        slice9 {}; // centre slice x, y, width, height: a hint for the artist, kept in the manifest
};

/// A sprite sheet: its sheet file, its atlas and its frames.
struct SheetEntry {
    std::string plist; // "images/Pack/NAME.plist"
    std::string texture; // "images/Pack/NAME.pvr.ccz"
    std::vector<PictureEntry> frames;
};

/// A font the game names, copied from the first installed source that exists.
struct FontEntry {
    std::string path; // "fonts/....ttf", or "fonts/system/<name>.ttf" for a system font
    std::string systemName; // set for system fonts ("DroidSans")
    std::vector<std::string> sources;
    std::string origin;
};

/// One note of a tone; frequency 0 is a rest (except for noise).
struct ToneNote {
    float frequency = 0;
    float seconds = 0;
    float endFrequency = 0; // sweep target; equal to frequency when absent
};

/// A generated sound: a tone, or a spoken text.
struct SoundEntry {
    std::string path; // "sounds/x.mp3"
    std::string origin;
    std::string speech; // spoken text; empty for a tone
    std::string wave = "sine"; // sine, square, triangle, saw, noise
    std::vector<ToneNote> notes;
    float volume = 0.5f;
};

/// A particle effect file with its texture and emitter settings (written as JSON).
struct ParticleEntry {
    std::string path; // "images/x.plist"
    std::string texture; // "images/x.png", a picture of the manifest
    std::string settingsJson;
    std::string origin;
};

/// Everything every manifest file names, merged.
struct Manifest {
    std::vector<PictureEntry> pictures;
    std::vector<SheetEntry> sheets;
    std::vector<FontEntry> fonts;
    std::vector<SoundEntry> sounds;
    std::vector<ParticleEntry> particles;
};

} // namespace assetgen
