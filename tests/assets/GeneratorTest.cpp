// The generator on hand-made manifests: broken entries give clear errors and never stop the others.

#include "AssetGenerator.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Feeds small hand-written manifests to the asset generator and checks the errors, warnings and
// files that come out. Each test works in a temporary folder of its own, which holds the manifest,
// the source drawings and the generated pack. A test writes its drawings first, then runs the
// generator, and only then reads messages or pixels, because the messages are replaced on each
// run. This valid picture goes into each broken manifest to show that one bad entry does not stop
// the others.
constexpr const char* kGoodPicture
    = R"({ "path": "images/good.png", "size": [20, 10], "shape": "roundrect", "fill": "#FF0000", "radius": 4 })";

// Gives each test an empty folder and keeps the messages of the latest run. The folder is laid out
// as "manifest" for input, "art" for drawings and "pack" for output, and the tests' relative paths
// depend on that layout.
class Generator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name and process id together keep tests apart when several test processes run
        // at once.
        dir_ = fs::temp_directory_path()
            / ("pellamor_assetgen_"
                + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_"
                + std::to_string(getpid()));
        // A run that died before TearDown may have left a folder of the same name, and old files
        // in it could make a check pass wrongly.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "manifest");
    }

    void TearDown() override { fs::remove_all(dir_); }

    // Runs the generator on one manifest text (plus the real font table) and keeps its report.
    bool generate(const std::string& manifest, const std::string& speechProgram = "espeak-ng")
    {
        const fs::path file = dir_ / "manifest" / "test.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the generator opens the file.
        std::ofstream(file) << manifest;
        assetgen::AssetGenerator generator({ (dir_ / "pack").string(), speechProgram, 4 });
        const bool ok
            = generator.run({ file.string(), std::string(PELLAMOR_ASSET_MANIFEST_DIR) + "/fonts.json" });
        // The generator is local to this call, so its messages are kept in the fixture for the
        // checks that follow. A second call overwrites them.
        errors_ = generator.report().errors();
        warnings_ = generator.report().warnings();
        return ok;
    }

    // Writes a drawing below the test's assets folder, where "svg" paths start.
    void art(const std::string& name, const std::string& svg)
    {
        // The name may contain a folder, as "parts/dot.svg" does, and opening an output stream
        // does not create missing folders.
        fs::create_directories((dir_ / "art" / name).parent_path());
        std::ofstream(dir_ / "art" / name) << svg;
    }

    // The pixel at (x, y) of a written picture, as 0xRRGGBBAA.
    uint32_t pixel(const std::string& picture, int x, int y) const
    {
        SDL_Surface* loaded = IMG_Load((dir_ / "pack" / picture).string().c_str());
        // Zero stands for a picture that cannot be loaded. It also means transparent black, but
        // the colours the tests expect are opaque and end in FF, so a missing picture still fails
        // the comparison.
        if (!loaded) {
            return 0;
        }
        // RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, which the
        // indexes below rely on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // Rows are pitch bytes apart, which can be more than four times the width. The coordinates
        // are not checked, so they must lie inside the picture.
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        // Opaque blue has the bytes 00, 00, FF, FF and becomes 0x0000FFFF.
        const uint32_t value = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        SDL_FreeSurface(rgba);
        return value;
    }

    std::string allErrors() const { return ::testing::PrintToString(errors_); }

    fs::path dir_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

// Runs each broken manifest on its own and asks for three things: the run reports failure, an
// error contains the expected text, and the good picture is still written.
TEST_F(Generator, BrokenEntriesAreNamedInTheErrorAndTheRestIsStillMade)
{
    // The object is left open after a comma on purpose. Each case appends its remaining members
    // and the closing brace.
    const std::string bad = R"({ "path": "images/bad.png", "size": [20, 20], )";
    const struct {
        const char* what;
        std::string entries; // goes into "pictures" next to the good picture
        std::string sections; // other sections of the manifest
        std::string expected; // in the error text
    } cases[] = {
        { "unknown shape", bad + R"("shape": "hexagon" })", "",
            "images/bad.png: cannot draw the picture: unknown shape \"hexagon\"" },
        { "caption in an unmapped font",
            bad + R"("shape": "none", "caption": { "text": "A", "font": "fonts/Nope.ttf" } })", "",
            "images/bad.png: cannot draw the picture: font \"fonts/Nope.ttf\" is not in the font table" },
        { "layer with an empty rectangle", bad + R"("shape": "rect", "rect": [0, 0, 0, 5] })", "",
            "images/bad.png: cannot draw" },
        { "no size", R"({ "path": "images/bad.png", "shape": "rect" })", "",
            "images/bad.png: \"size\" must be" },
        { "bad colour", bad + R"("shape": "rect", "fill": "red" })", "",
            "images/bad.png: \"fill\" is not a colour" },
        { "path leaving the pack",
            R"({ "path": "images/../../escape.png", "size": [2, 2], "shape": "rect" })", "",
            "images/../../escape.png: the path must be a plain relative path" },
        { "sheet frame too big for an atlas", "",
            R"(, "sheets": [ { "plist": "images/Pack/Big.plist", "texture": "images/Pack/Big.pvr.ccz",
                 "frames": [ { "name": "big.png", "size": [4096, 4096], "shape": "rect", "fill": "#FFFFFF" } ] } ])",
            "images/Pack/Big.plist: the frames do not fit" },
        { "frame named twice", "",
            R"(, "sheets": [ { "plist": "images/Pack/Two.plist", "texture": "images/Pack/Two.pvr.ccz",
                 "frames": [ { "name": "a.png", "size": [4, 4], "shape": "rect" }, { "name": "a.png", "size": [4, 4], "shape": "rect" } ] } ])",
            "images/Pack/Two.plist: a.png: named twice" },
        { "font nowhere installed", "",
            R"(, "fonts": [ { "path": "fonts/Gone.ttf", "sources": ["/nonexistent/Gone.ttf"] } ])",
            "fonts/Gone.ttf: none of its sources is installed" },
        { "unknown wave", "",
            R"(, "sounds": [ { "path": "sounds/x.mp3", "tone": { "wave": "organ", "notes": [[440, 0.1]] } } ])",
            "sounds/x.mp3: unknown wave \"organ\"" },
        { "particles without their texture", "",
            R"(, "particles": [ { "path": "images/p.plist", "texture": "images/none.png", "settings": {} } ])",
            "images/p.plist: its texture images/none.png is not a picture" },
        { "drawing that does not exist", bad + R"("svg": "art/none.svg" })", "",
            "images/bad.png: cannot draw the picture: cannot read the SVG source" },
        { "drawing outside the assets folder", bad + R"("svg": "../secret.svg" })", "",
            "images/bad.png: \"svg\" must be a plain relative path" },
        { "placeholder left without a value", bad + R"("svg": "art/tinted.svg" })", "",
            "the placeholder {{tint}} has no value" },
        { "drawing of another shape",
            R"({ "path": "images/bad.png", "size": [40, 20], "svg": "art/square.svg" })", "",
            "the SVG is drawn 1.000 wide per unit of height, the picture is 40 x 20" },
        { "text that is no SVG", bad + R"("svg": "art/broken.svg" })", "", "not an SVG document" },
    };
    // The drawings are written once, ahead of the loop. They outlast all cases because the loop
    // clears only the pack folder.
    art("tinted.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="{{tint}}"/></svg>)");
    art("square.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)");
    art("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect");
    for (const auto& c : cases) {
        // Without this, good.png from the case before would satisfy the check even if the current
        // run had not made it.
        fs::remove_all(dir_ / "pack");
        const std::string pictures = std::string(kGoodPicture) + (c.entries.empty() ? "" : ", " + c.entries);
        // The sections text starts with its own comma, because it follows the closing bracket of
        // "pictures". An empty one leaves a manifest with pictures alone.
        EXPECT_FALSE(generate("{ \"pictures\": [" + pictures + "]" + c.sections + " }")) << c.what;
        // The expected text may be any part of any error, so further errors and added detail do
        // not fail the case.
        const bool named = std::any_of(errors_.begin(), errors_.end(),
            [&](const std::string& e) { return e.find(c.expected) != std::string::npos; });
        EXPECT_TRUE(named) << c.what << ": " << allErrors();
        EXPECT_TRUE(fs::is_regular_file(dir_ / "pack" / "images/good.png")) << c.what;
        // From the pack folder, "images/../../escape.png" climbs out of images and then out of
        // pack, so a file written there would land directly in the test's folder.
        EXPECT_FALSE(fs::exists(dir_ / "escape.png")) << c.what;
    }
}

// A drawing is a template: its placeholders take the entry's values, it may place other drawings of
// the art folder, and the entry's layers are painted over it.
TEST_F(Generator, DrawingsTakeTheirValuesPlaceOtherDrawingsAndCarryLayers)
{
    // The tile below refers to this drawing as "parts/dot.svg", a path counted from the art
    // folder.
    art("parts/dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4" fill="#00FF00"/></svg>)");
    art("tile.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">
        <rect width="40" height="20" fill="{{tint}}"/><image href="parts/dot.svg" x="30" y="0" width="10" height="10"/></svg>)");
    // The drawing is 40 by 20 units and the picture 80 by 40 pixels, so one unit covers two
    // pixels.
    ASSERT_TRUE(
        generate(R"({ "pictures": [ { "path": "images/tile.png", "size": [80, 40], "svg": "art/tile.svg",
        "vars": { "tint": "#0000FF" }, "layers": [ { "shape": "rect", "rect": [0, 0, 10, 10], "fill": "#FF0000" } ] } ] })"))
        << allErrors();
    // Pixel (40, 30) is unit (20, 15), clear of both the placed drawing and the layer.
    EXPECT_EQ(pixel("images/tile.png", 40, 30), 0x0000FFFFu) << "the drawing, in the entry's tint";
    // Pixel (70, 10) is unit (35, 5), inside the placed square that spans 30 to 40 across and 0 to
    // 10 down.
    EXPECT_EQ(pixel("images/tile.png", 70, 10), 0x00FF00FFu) << "the placed drawing";
    EXPECT_EQ(pixel("images/tile.png", 5, 5), 0xFF0000FFu) << "the layer over it";
}

// The drawing is scaled to 80 by 40 and each picture takes a 40 by 40 window of it, the left one
// at x 0 and the right one at x 40. The colours meet at unit 10, which is pixel 40, just where the
// windows meet.
TEST_F(Generator, APartIsAWindowOfTheDrawingAtItsFullSize)
{
    art("halves.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">
        <rect width="10" height="10" fill="#FF0000"/><rect x="10" width="10" height="10" fill="#0000FF"/></svg>)");
    ASSERT_TRUE(generate(R"({ "pictures": [
        { "path": "images/left.png", "size": [40, 40], "svg": "art/halves.svg", "part": [80, 40, 0, 0] },
        { "path": "images/right.png", "size": [40, 40], "svg": "art/halves.svg", "part": [80, 40, 40, 0] } ] })"))
        << allErrors();
    // Column 39 is the last before the seam and column 0 of the other picture the first after it,
    // so a window off by one pixel or a blended seam would show.
    EXPECT_EQ(pixel("images/left.png", 39, 20), 0xFF0000FFu);
    EXPECT_EQ(pixel("images/right.png", 0, 20), 0x0000FFFFu);
}

TEST_F(Generator, UnreadableManifestIsAnError)
{
    EXPECT_FALSE(generate("{ \"pictures\": [ "));
    // Must be an assertion, because the next line reads the first error.
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_[0].find("not a JSON object"), std::string::npos) << allErrors();
}

// Names a speech program that cannot be found. The run must still succeed, with exactly one
// warning and a playable sound.
TEST_F(Generator, MissingSpeakerFallsBackToTonesWithAWarning)
{
    ASSERT_TRUE(generate(
        R"({ "sounds": [ { "path": "sounds/m_7.mp3", "speech": "B, 7" } ] })", "pellamor-no-such-speaker"))
        << allErrors();
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("tones instead"), std::string::npos) << warnings_[0];
    SDL_AudioSpec entry;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // SDL looks at the content and not the file name, so this passes only if the .mp3 path holds
    // WAV data.
    ASSERT_NE(SDL_LoadWAV((dir_ / "pack/sounds/m_7.mp3").string().c_str(), &entry, &buffer, &length), nullptr)
        << SDL_GetError();
    EXPECT_GT(length, 0u);
    SDL_FreeWAV(buffer);
}

} // namespace
