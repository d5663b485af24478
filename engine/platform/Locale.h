#pragma once

#include <string>

namespace engine {

/// The device's language as a two-letter code ("en", "de", "ko"), sent to the server with some requests.
class Locale {
public:
    /// Reads the language from the environment (LC_ALL, then LC_MESSAGES, then LANG).
    Locale()
        : languageCode_(languageFromEnvironment())
    {
    }

    /// The two-letter language code; "en" when the locale names none.
    const std::string& languageCode() const { return languageCode_; }

    /// Overrides the language (a host that knows the device's own setting, tests).
    void setLanguageCode(std::string code) { languageCode_ = std::move(code); }

    /// The language of the first locale variable set in the environment, as languageFromLocaleName.
    static std::string languageFromEnvironment();

    /// "de_DE.UTF-8" -> "de", "pt-BR" -> "pt"; "C", "POSIX", empty, null or anything not starting with
    /// a two-letter code -> "en".
    static std::string languageFromLocaleName(const char* name);

private:
    std::string languageCode_;
};

} // namespace engine
