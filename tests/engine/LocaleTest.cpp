/*
 * Checks how a two-letter language is taken from a locale name or from the environment, with "en"
 * for whatever gives none.
 */
#include "engine/platform/Locale.h"

#include "TestScopedEnv.h"

#include <gtest/gtest.h>

namespace {

using engine::Locale;

TEST(Locale, TakesTheTwoLetterLanguageOfTheLocaleName)
{
    const struct {
        const char* name;
        const char* language;
    } cases[] = {
        { "de_DE.UTF-8", "de" },
        { "ko_KR", "ko" },
        { "pt-BR", "pt" },
        { "FR", "fr" },
        { "sr@latin", "sr" },
        { "en.UTF-8", "en" },
        { "C", "en" },
        { "C.UTF-8", "en" },
        { "POSIX", "en" },
        { "fil_PH", "en" },
        { "", "en" },
        { nullptr, "en" },
        { "1x", "en" },
    };
    for (const auto& c : cases) {
        // Streaming a null char pointer is undefined, so the null case prints a word instead.
        EXPECT_EQ(Locale::languageFromLocaleName(c.name), c.language) << (c.name ? c.name : "null");
    }
}

TEST(Locale, EnvironmentFollowsThePosixPrecedence)
{
    enginetest::TestScopedEnv lang("LANG", "de_DE.UTF-8");
    enginetest::TestScopedEnv messages("LC_MESSAGES", nullptr);
    {
        // The inner block ends this override before LC_ALL is set again below.
        enginetest::TestScopedEnv all("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(Locale().languageCode(), "ja");
    }
    // An empty LC_ALL counts as not set, so LANG decides.
    enginetest::TestScopedEnv emptyAll("LC_ALL", "");
    EXPECT_EQ(Locale().languageCode(), "de");
    {
        enginetest::TestScopedEnv noLang("LANG", nullptr);
        EXPECT_EQ(Locale::languageFromEnvironment(), "en");
    }
    Locale locale;
    // An explicit code wins over the environment, where LANG still says "de".
    locale.setLanguageCode("ko");
    EXPECT_EQ(locale.languageCode(), "ko");
}

} // namespace
