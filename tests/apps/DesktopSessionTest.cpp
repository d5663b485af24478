#include "DesktopSession.h"
#include "DesktopOptions.h"
#include "HeadlessRun.h"

#include "PellamorSettings.h"
#include "app/ServerUrl.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Services.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SilentAudioEngine.h"
#include "engine/platform/UrlOpener.h"
#include "host/NativeHelper.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DesktopNotificationBook.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class DesktopSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellamor-app-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        engine::Log::setQuiet(true);
        engine::Log::setSink(
            [](const std::string& line, void* self) {
                static_cast<DesktopSessionTest*>(self)->logged.push_back(line);
            },
            this);
    }

    bool logContains(const std::string& text) const
    {
        for (const std::string& line : logged) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void TearDown() override
    {
        engine::Log::setSink(nullptr, nullptr);
        engine::Log::setQuiet(false);
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    std::string directory;
    std::vector<std::string> logged;
};

// Width and height from a PNG file's header; 0 x 0 when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') {
        return { 0, 0 };
    }
    auto word = [&](int at) {
        return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16
            | std::uint32_t(header[at + 2]) << 8 | std::uint32_t(header[at + 3]);
    };
    return { word(16), word(20) };
}

TEST_F(DesktopSessionTest, ListsAnEmptyAndAFilledNotificationBook)
{
    std::ostringstream empty;
    DesktopSession::listNotifications(directory, empty);
    EXPECT_EQ(empty.str(), "No notifications planned.\n");

    DesktopNotificationBook book(directory + "/" + DesktopNotificationBook::kFileName);
    ASSERT_TRUE(book.schedule({ 3, 7200, 1'800'007'200, "Daily bonus", "Your bonus is ready!" }));
    ASSERT_TRUE(book.schedule({ 1, 60, 1'800'000'060, "Come back", "The hotels miss you." }));
    std::ostringstream filled;
    DesktopSession::listNotifications(directory + "/", filled);
    EXPECT_EQ(filled.str(), book.describe());
    const std::string text = filled.str();
    EXPECT_LT(text.find("Come back"), text.find("Daily bonus")) << "in the order they fire:\n" << text;
}

TEST_F(DesktopSessionTest, TheSafeInsetInPixelsBecomesASafeAreaInDesignPoints)
{
    struct Case {
        engine::Size frame;
        SafeInset inset;
        engine::Rect area;
    };
    const Case cases[] = {
        { { 1136, 640 }, {}, { 0, 0, 1136, 640 } },
        { { 2272, 1280 }, { 100, 0, 100, 40 }, { 50, 20, 1036, 620 } }, // two pixels a point
        { { 2400, 1080 }, { 90, 0, 90, 0 }, { 90 * 640.0f / 1080, 0, (2400 - 180) * 640.0f / 1080, 640 } },
        { { 100, 100 }, { 80, 0, 80, 0 }, { 908.8f, 0, 0, 1136 } }, // wider than the frame: empty
    };
    for (const Case& c : cases) {
        const engine::Rect area = DesktopSession::safeAreaFor(c.frame, c.inset);
        EXPECT_NEAR(area.origin.x, c.area.origin.x, 0.01) << c.frame.width;
        EXPECT_NEAR(area.origin.y, c.area.origin.y, 0.01) << c.frame.width;
        EXPECT_NEAR(area.size.width, c.area.size.width, 0.01) << c.frame.width;
        EXPECT_NEAR(area.size.height, c.area.size.height, 0.01) << c.frame.width;
    }
}

TEST_F(DesktopSessionTest, LaunchInstallsServicesServerHostAndPumpAndTheTeardownUndoesThem)
{
    DesktopOptions options;
    options.serverUrl = "https://player:hunter2@127.0.0.1:9/Pellamor/";
    options.caFile = directory + "/ca.pem";
    options.dataDir = directory + "/data";
    options.safeInset = SafeInset { 0, 0, 0, 64 };
    {
        DesktopSession session(options);
        ASSERT_TRUE(session.launch({ 1136, 640 }, true));
        engine::Director& director = engine::Director::getInstance();
        engine::Services& services = director.services();
        EXPECT_EQ(services.fileSystem().writablePath(), directory + "/data/");
        EXPECT_TRUE(engine::FileSystem::isDirectory(directory + "/data"));
        EXPECT_EQ(services.httpClient().caFile(), directory + "/ca.pem");
        EXPECT_NE(dynamic_cast<engine::SilentAudioEngine*>(&services.audio()), nullptr);
        EXPECT_FALSE(services.fileSystem().fullPathForAsset("images/Pack/loading.plist").empty());
        EXPECT_EQ(ServerUrl::get(), "https://player:hunter2@127.0.0.1:9/Pellamor");
        EXPECT_EQ(&NativeHelper::host(), &session.host());
        EXPECT_EQ(director.getSafeArea().origin.y, 64);
        ASSERT_NE(director.getRunningScene(), nullptr);

        bool answered = false;
        NativeHelper::mainThreadQueue().post([&] { answered = true; });
        director.step(1.0 / 60);
        EXPECT_TRUE(answered) << "host answers are delivered at the next frame";

        NativeHelper::getDeviceID(); // the desktop host keeps it in the session's store
        EXPECT_FALSE(services.keyValueStore().getString(DesktopHost::kDeviceIdKey).empty());

        EXPECT_TRUE(services.urlOpener().openUrl("https://store.example/pellamor"));
        EXPECT_TRUE(logContains("pellamor: opening https://store.example/pellamor"))
            << "a store link shows in the log (a headless run opens no browser)";

        EXPECT_FALSE(session.restartRequested());
        NativeHelper::onOrientationChanged(); // no round is being played: the application restarts
        EXPECT_TRUE(session.restartRequested());
    }
    EXPECT_EQ(ServerUrl::get(), pellamor::settings::kServerUrl);
    EXPECT_EQ(dynamic_cast<DesktopHost*>(&NativeHelper::host()), nullptr);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), nullptr);
    EXPECT_TRUE(logContains("pellamor: server https://127.0.0.1:9/Pellamor, CA file"));
    EXPECT_FALSE(logContains("hunter2")) << "a password in the address is never logged";
}

TEST_F(DesktopSessionTest, AHeadlessRunWritesAPictureOfTheFrameSize)
{
    for (const char* size : { "1136x640", "2400x1080", "1024x768" }) {
        DesktopOptions options
            = DesktopOptions::parse({ "--headless", "--shot", directory + "/shot.png", "--size", size,
                                        "--seconds", "0.25", "--data-dir", directory + "/data" },
                nullptr);
        ASSERT_EQ(options.error, "");
        std::filesystem::remove(directory + "/shot.png");
        ASSERT_EQ(HeadlessRun::run(options), 0) << size;
        const auto [width, height] = pngSize(directory + "/shot.png");
        EXPECT_EQ(width, static_cast<std::uint32_t>(options.frameSize().width)) << size;
        EXPECT_EQ(height, static_cast<std::uint32_t>(options.frameSize().height)) << size;
    }
    DesktopOptions unwritable = DesktopOptions::parse(
        { "--headless", "--shot", directory + "/missing/dir/shot.png", "--data-dir", directory + "/data" },
        nullptr);
    EXPECT_EQ(HeadlessRun::run(unwritable), 1);
}

} // namespace
