/*
 * Exercises the file layer against real temporary directories and a changed environment. The tests
 * follow a path from choosing the writable directory, through creating folders and replacing
 * files, to finding assets along an ordered list of search paths. The last test covers the filter
 * for names that are to become a single file inside a directory.
 */
#include "engine/platform/FileSystem.h"

#include "TestLogCapture.h"
#include "TestScopedEnv.h"
#include "TestTempDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::FileSystem;

using enginetest::TestScopedEnv;

TEST(FileSystem, WritableDirectoryFollowsTheXdgDataHome)
{
    TestScopedEnv home("HOME", "/home/player");
    {
        TestScopedEnv data("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(FileSystem::defaultWritablePath("someapp"), "/data/xdg/someapp/");
    }
    {
        TestScopedEnv relative("XDG_DATA_HOME", "relative/dir"); // not absolute: ignored, as XDG says
        EXPECT_EQ(FileSystem::defaultWritablePath("someapp"), "/home/player/.local/share/someapp/");
    }
    TestScopedEnv unset("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(FileSystem::defaultWritablePath("someapp"), "/home/player/.local/share/someapp/");

    // The engine names no application: until one is chosen, files go to the working directory.
    FileSystem files;
    EXPECT_EQ(files.writablePath(), "./");
    EXPECT_FALSE(files.hasWritablePath());
    files.setWritablePath("/tmp/elsewhere");
    EXPECT_EQ(files.writablePath(), "/tmp/elsewhere/");
    EXPECT_TRUE(files.hasWritablePath());
}

TEST(FileSystem, CreatesDirectoriesAndReplacesFilesWhole)
{
    enginetest::TestTempDirectory dir;
    const std::string nested = dir.file("a/b/images");
    EXPECT_FALSE(FileSystem::exists(nested));
    ASSERT_TRUE(FileSystem::createDirectories(nested));
    EXPECT_TRUE(FileSystem::isDirectory(nested));
    // A repeated call reports success, so callers need not test for the directory first.
    EXPECT_TRUE(FileSystem::createDirectories(nested)); // already there is fine

    const std::string picture = nested + "/pic.png";
    // The explicit length keeps the zero byte inside the data. Built from the literal alone, the
    // string would end after its first four bytes.
    const std::string bytes("\x89PNG\0\r\n\x1a\xff", 9);
    ASSERT_TRUE(FileSystem::writeFile(picture, bytes));
    EXPECT_EQ(FileSystem::readFile(picture), bytes);
    // The new content is shorter than the old, so any bytes left over from the picture would show
    // in the next read.
    ASSERT_TRUE(FileSystem::writeFile(picture, "short"));
    EXPECT_EQ(FileSystem::readFile(picture), "short");
    EXPECT_FALSE(FileSystem::exists(picture + ".tmp"));
    EXPECT_FALSE(FileSystem::isDirectory(picture));

    EXPECT_EQ(FileSystem::readFile(dir.file("missing")), std::nullopt);
    enginetest::TestLogCapture log;
    // The parent directories do not exist and writeFile does not create them: it returns false and
    // logs the failure once.
    EXPECT_FALSE(FileSystem::writeFile(dir.file("no/such/dir/file"), "x"));
    EXPECT_EQ(log.count("cannot write"), 1) << log.joined();
}

TEST(FileSystem, AssetsResolveThroughTheFirstSearchPathThatHasThem)
{
    enginetest::TestTempDirectory dir;
    FileSystem::createDirectories(dir.file("patch/images/Pack"));
    FileSystem::createDirectories(dir.file("base/images/Pack"));
    FileSystem::writeFile(dir.file("patch/images/Pack/loading.plist"), "patched");
    FileSystem::writeFile(dir.file("base/images/Pack/loading.plist"), "base");
    FileSystem::writeFile(dir.file("base/images/Pack/Popup.plist"), "base");

    FileSystem files;
    // One path is given without a closing slash and one with it; both must join correctly with a
    // relative asset name.
    files.setSearchPaths({ dir.file("patch"), dir.file("base") + "/" });
    EXPECT_EQ(files.searchPaths().front(), dir.file("patch") + "/");
    EXPECT_EQ(
        files.fullPathForAsset("images/Pack/loading.plist"), dir.file("patch/images/Pack/loading.plist"));
    // This file is absent from the patch directory, so the search goes on to the second path.
    EXPECT_EQ(files.fullPathForAsset("images/Pack/Popup.plist"), dir.file("base/images/Pack/Popup.plist"));
    EXPECT_EQ(files.fullPathForAsset("images/Pack/none.plist"), "");
    EXPECT_EQ(files.fullPathForAsset(""), "");
    // A full path to an existing file comes back as it is, without a search path put before it.
    EXPECT_EQ(files.fullPathForAsset(dir.file("base/images/Pack/Popup.plist")),
        dir.file("base/images/Pack/Popup.plist"));
}

TEST(FileSystem, SafeFileNameRefusesAnythingThatLeavesTheDirectory)
{
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        { "event_2024.png", true },
        { "picture?type=large", true },
        { "..png", true },
        { "", false },
        { ".", false },
        { "..", false },
        { "../keyvalues.json", false },
        { "images/x.png", false },
        { "/etc/passwd", false },
        { "a\\b.png", false },
        { std::string("a\0b", 3), false },
        { "line\nbreak", false },
        { std::string(255, 'n'), true },
        { std::string(256, 'n'), false },
    };
    for (const auto& c : cases) {
        // A refused name yields an empty string, so callers must test for that before joining the
        // result to a directory. The length limit sits between 255, accepted, and 256, refused.
        EXPECT_EQ(FileSystem::safeFileName(c.name), c.safe ? c.name : "") << "name: " << c.name;
    }
}

} // namespace
