#include "DesktopOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

DesktopOptions parse(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {})
{
    return DesktopOptions::parse(args, [&env](const char* name) -> const char* {
        const auto found = env.find(name);
        return found == env.end() ? nullptr : found->second.c_str();
    });
}

TEST(DesktopOptions, ReadsEveryFlag)
{
    const DesktopOptions o = parse({ "--server", "https://127.0.0.1:8443/Pellamor", "--ca-file", "/ca.pem",
        "--data-dir", "/tmp/d", "--size", "2400x1080", "--safe-inset", "90,0,60.5,20", "--headless", "--shot",
        "out.png", "--seconds", "2.5", "--draw-every", "3", "--facebook-account", "3" });
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.drawEvery, 3);
    EXPECT_EQ(o.serverUrl, "https://127.0.0.1:8443/Pellamor");
    EXPECT_EQ(o.caFile, "/ca.pem");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.frameSize(), engine::Size(2400, 1080));
    ASSERT_TRUE(o.safeInset);
    EXPECT_FLOAT_EQ(o.safeInset->left, 90);
    EXPECT_FLOAT_EQ(o.safeInset->right, 60.5f);
    EXPECT_FLOAT_EQ(o.safeInset->bottom, 20);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.shotPath, "out.png");
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.facebookAccount, 3);
}

TEST(DesktopOptions, DefaultsAreAResizableWindowOnTheBuildsSettings)
{
    const DesktopOptions o = parse({});
    EXPECT_EQ(o.error, "");
    EXPECT_FALSE(o.size);
    EXPECT_EQ(o.frameSize(), engine::Size(1136, 640));
    EXPECT_EQ(o.serverUrl, "");
    EXPECT_EQ(o.caFile, "");
    EXPECT_FALSE(o.headless || o.listNotifications || o.help);
    EXPECT_DOUBLE_EQ(o.seconds, 1.0);
    EXPECT_EQ(o.drawEvery, 0);
    EXPECT_EQ(o.facebookAccount, 1);
}

TEST(DesktopOptions, TheEnvironmentFillsServerAndCaFileAndFlagsWin)
{
    const std::map<std::string, std::string> env = { { "PELLAMOR_SERVER_URL", "https://env:1/Pellamor" },
        { "PELLAMOR_CA_FILE", "/env-ca.pem" }, { "PELLAMOR_FACEBOOK_ACCOUNT", "2" } };
    const DesktopOptions fromEnv = parse({}, env);
    EXPECT_EQ(fromEnv.serverUrl, "https://env:1/Pellamor");
    EXPECT_EQ(fromEnv.caFile, "/env-ca.pem");
    EXPECT_EQ(fromEnv.facebookAccount, 2);
    const DesktopOptions flags = parse(
        { "--server", "https://flag:2/Pellamor", "--ca-file", "/flag.pem", "--facebook-account", "4" }, env);
    EXPECT_EQ(flags.facebookAccount, 4);
    EXPECT_EQ(flags.serverUrl, "https://flag:2/Pellamor");
    EXPECT_EQ(flags.caFile, "/flag.pem");
}

TEST(DesktopOptions, RefusesBadCommandLines)
{
    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    };
    const Case cases[] = {
        { { "--bogus" }, "unknown argument --bogus" },
        { { "extra" }, "unknown argument extra" },
        { { "--server" }, "--server needs a value" },
        { { "--size", "0x640" }, "--size wants" },
        { { "--size", "1136x640x2" }, "--size wants" },
        { { "--size", "9000x640" }, "--size wants" },
        { { "--safe-inset", "1,2,3" }, "--safe-inset wants" },
        { { "--safe-inset", "-1,0,0,0" }, "--safe-inset wants" },
        { { "--headless", "--shot", "a.png", "--seconds", "0" }, "--seconds wants" },
        { { "--headless", "--shot", "a.png", "--seconds", "1s" }, "--seconds wants" },
        { { "--headless", "--shot", "a.png", "--seconds", "nan" }, "--seconds wants" },
        { { "--headless", "--shot", "a.png", "--draw-every", "-1" }, "--draw-every wants" },
        { { "--headless", "--shot", "a.png", "--draw-every", "2x" }, "--draw-every wants" },
        { { "--headless" }, "--headless needs --shot" },
        { { "--facebook-account", "0" }, "--facebook-account wants" },
        { { "--facebook-account", "5" }, "--facebook-account wants" },
        { { "--facebook-account", "12" }, "--facebook-account wants" },
        { { "--shot", "a.png" }, "--shot works with --headless only" },
        { { "--headless", "--shot", "a.png", "--list-notifications" }, "does not go with --headless" },
    };
    for (const Case& c : cases) {
        const DesktopOptions o = parse(c.args);
        EXPECT_NE(o.error.find(c.errorPart), std::string::npos) << c.args.front() << ": " << o.error;
    }
}

TEST(DesktopOptions, HelpWinsOverAnIncompleteModeAndTheUsageNamesEveryFlag)
{
    EXPECT_TRUE(parse({ "--headless", "--help" }).help);
    EXPECT_EQ(parse({ "--headless", "--help" }).error, "");
    const std::string usage = DesktopOptions::usage();
    for (const char* flag : { "--server", "--ca-file", "--data-dir", "--size", "--safe-inset", "--headless",
             "--shot", "--seconds", "--facebook-account", "--list-notifications", "--help" }) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

} // namespace
