#include "engine/render/SpriteSheetFile.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Captures the engine log while a test runs, so a failure can be checked for its message.
class LogCapture {
public:
    // The sink lambda captures nothing and finds its object through the pointer passed beside it,
    // so the object must stay at the same address until the destructor unhooks it.
    LogCapture()
    {
        engine::Log::setQuiet(true);
        engine::Log::setSink(
            [](const std::string& line, void* self) { static_cast<LogCapture*>(self)->text += line + "\n"; },
            this);
    }
    // Sets no sink and not quiet instead of restoring earlier settings, so two captures must not
    // overlap: the first to end would cut off the other.
    ~LogCapture()
    {
        engine::Log::setSink(nullptr, nullptr);
        engine::Log::setQuiet(false);
    }
    std::string text;
};

// Besides plain lines, the sample holds a "\r\n" ending, a comment, an empty line, a rotated frame
// with a negative offset, and a name with spaces, which runs to the end of its line.
constexpr const char* kValid = "pellamor-sheet 1\r\n"
                               "# a comment\n"
                               "\n"
                               "texture Game.pvr.ccz\n"
                               "size 256 128\n"
                               "frame 2 2 82 80 0 0 0 82 80 ball_1.png\n"
                               "frame 86 2 40 30 1 -3 4 44 36 name with spaces.png\n";

TEST(SpriteSheetFile, ReadsTextureSizeAndFrames)
{
    engine::SpriteSheetFile sheet;
    ASSERT_TRUE(sheet.parse(kValid, "valid"));
    EXPECT_EQ(sheet.textureFile(), "Game.pvr.ccz");
    EXPECT_EQ(sheet.textureWidth(), 256);
    EXPECT_EQ(sheet.textureHeight(), 128);
    ASSERT_EQ(sheet.frames().size(), 2u);
    const engine::SpriteSheetFile::Frame* ball = sheet.find("ball_1.png");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->x, 2);
    EXPECT_EQ(ball->width, 82);
    EXPECT_EQ(ball->height, 80);
    EXPECT_FALSE(ball->rotated);
    const engine::SpriteSheetFile::Frame* spaced = sheet.find("name with spaces.png");
    ASSERT_NE(spaced, nullptr);
    EXPECT_TRUE(spaced->rotated);
    EXPECT_EQ(spaced->offsetX, -3);
    EXPECT_EQ(spaced->offsetY, 4);
    EXPECT_EQ(spaced->sourceWidth, 44);
    EXPECT_EQ(spaced->sourceHeight, 36);
    EXPECT_EQ(sheet.find("ball_2.png"), nullptr);
}

TEST(SpriteSheetFile, RejectsBrokenFilesWithAMessage)
{
    // A valid header for the frame cases, so that the line added after it is what makes the text
    // fail.
    const std::string head = "pellamor-sheet 1\ntexture t.png\nsize 64 64\n";
    // The limits behind some rows: a frame at x 60 with width 10 ends at 70, past the 64-pixel
    // edge; 99999999999 does not fit a 32-bit integer; and "0 0 10 10 a.png" has four numbers
    // where nine must come before the name.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        { "empty", "" },
        { "another format", "<?xml version=\"1.0\"?>\n<plist/>\n" },
        { "newer version", "pellamor-sheet 2\ntexture t.png\nsize 64 64\n" },
        { "no texture", "pellamor-sheet 1\nsize 64 64\n" },
        { "no size", "pellamor-sheet 1\ntexture t.png\n" },
        { "texture outside the folder", "pellamor-sheet 1\ntexture ../t.png\nsize 64 64\n" },
        { "size not a number", "pellamor-sheet 1\ntexture t.png\nsize 64 x\n" },
        { "size overflows", "pellamor-sheet 1\ntexture t.png\nsize 99999999999 64\n" },
        { "frame missing fields", head + "frame 0 0 10 10 a.png\n" },
        { "frame without name", head + "frame 0 0 10 10 0 0 0 10 10\n" },
        { "frame of zero width", head + "frame 0 0 0 10 0 0 0 10 10 a.png\n" },
        { "negative position", head + "frame -1 0 10 10 0 0 0 10 10 a.png\n" },
        { "rotated flag not 0 or 1", head + "frame 0 0 10 10 2 0 0 10 10 a.png\n" },
        { "number with trailing letters", head + "frame 0 0 10x 10 0 0 0 10 10 a.png\n" },
        { "frame past the texture edge", head + "frame 60 0 10 10 0 0 0 10 10 a.png\n" },
        { "same name twice",
            head + "frame 0 0 10 10 0 0 0 10 10 a.png\nframe 20 0 10 10 0 0 0 10 10 a.png\n" },
        { "unknown line", head + "frames 3\n" },
    };
    for (const auto& c : cases) {
        // A new capture and a new sheet for each case keep the messages or frames of one from
        // deciding the checks of the next.
        LogCapture log;
        engine::SpriteSheetFile sheet;
        EXPECT_FALSE(sheet.parse(c.text, "broken.plist")) << c.what;
        EXPECT_TRUE(sheet.frames().empty()) << c.what;
        EXPECT_NE(log.text.find("broken.plist"), std::string::npos) << c.what << ": " << log.text;
    }
}

TEST(SpriteSheetFile, LoadsFromDiskAndReportsAMissingFile)
{
    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("pellamor_sheet_" + std::to_string(getpid()) + ".plist");
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before load() reads it.
    std::ofstream(path) << kValid;
    engine::SpriteSheetFile sheet;
    EXPECT_TRUE(sheet.load(path.string()));
    EXPECT_EQ(sheet.frames().size(), 2u);
    std::filesystem::remove(path);

    LogCapture log;
    // The sheet still holds two frames from the first load, so the last check shows that a failed
    // load clears them.
    EXPECT_FALSE(sheet.load(path.string()));
    EXPECT_NE(log.text.find(path.string()), std::string::npos);
    EXPECT_TRUE(sheet.frames().empty());
}

} // namespace
