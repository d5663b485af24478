/*
 * Checks which addresses may be opened and how an external program is started for them. The first
 * test replaces the opening step with a recording handler, while the second starts a real script
 * and compares the argument it received.
 */
#include "engine/platform/UrlOpener.h"

#include "TestLogCapture.h"
#include "TestTempDirectory.h"
#include "engine/platform/FileSystem.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using engine::UrlOpener;

TEST(UrlOpener, OnlyWebAndStoreAddressesReachTheHandler)
{
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        { "https://127.0.0.1:8443/Pellamor/privacy?p=google", true },
        { "http://promo.example/page", true },
        { "HTTPS://promo.example/", true },
        { "market://details?id=com.corvane.Pellamor", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "intent://scan/#Intent;end", false },
        { "https://", false },
        { "", false },
        { "-https://x.example", false },
    };
    UrlOpener opener;
    std::vector<std::string> handed;
    opener.setHandler([&handed](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    enginetest::TestLogCapture log;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(opener.openUrl(c.url), c.opened) << c.url;
        if (c.opened) {
            expected.push_back(c.url);
        }
    }
    // Refused addresses must not reach the handler at all; a false result alone would not show
    // that.
    EXPECT_EQ(handed, expected);
    EXPECT_EQ(opener.openedUrls().size(), std::size(cases)); // every request is recorded
    // Without a handler even an acceptable address yields false.
    opener.setHandler({});
    EXPECT_FALSE(opener.openUrl("https://promo.example/"));
}

TEST(UrlOpener, LaunchPassesTheAddressAsOneArgumentWithoutAShell)
{
    enginetest::TestTempDirectory dir;
    const std::string script = dir.file("fake-xdg-open");
    const std::string out = dir.file("args");
    // The script writes its argument count and first argument to a ".part" file and then renames
    // it. Once the final name exists the content is complete, so the polling below cannot read
    // half a file.
    engine::FileSystem::writeFile(script,
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + out + ".part\"\nmv \"" + out + ".part\" \"" + out
            + "\"\n");
    ::chmod(script.c_str(), 0755);
    // A shell would split this at the space, run the part after the semicolon and expand the
    // substitutions. Passed directly, it stays one argument and no "pwned" file appears.
    const std::string url = "https://x.example/a b;touch " + dir.file("pwned") + "&q=$(id)`id`";
    ASSERT_TRUE(UrlOpener::launch(script, url));

    // The script runs in its own process, so the test polls for its result, for at most two
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!engine::FileSystem::exists(out) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(engine::FileSystem::readFile(out), "1\n" + url + "\n");
    EXPECT_FALSE(engine::FileSystem::exists(dir.file("pwned")));

    enginetest::TestLogCapture log;
    // A program that cannot be started is reported by the return value itself, along with one log
    // line.
    EXPECT_FALSE(UrlOpener::launch(dir.file("no-such-program"), url));
    EXPECT_EQ(log.count("cannot start"), 1) << log.joined();
}

} // namespace
