/*
 * Turns a POSIX locale name into a lower-case two-letter language code, with "en" for whatever
 * does not fit. The first non-empty variable settles the matter even when it names no language:
 * LC_ALL=C with LANG=de_DE gives "en".
 */
#include "engine/platform/Locale.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string Locale::languageFromEnvironment()
{
    // POSIX precedence: the first of these that is set and not empty decides.
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value && value[0]) {
            return languageFromLocaleName(value);
        }
    }
    return "en";
}

std::string Locale::languageFromLocaleName(const char* name)
{
    const auto isLetter = [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    };
    // The tests run left to right, so a short name such as "C" stops at its terminator and nothing
    // past it is read.
    if (!name || !isLetter(name[0]) || !isLetter(name[1])) {
        return "en";
    }
    // A third letter means a longer code: "deu" gives "en", not "de".
    const char end = name[2];
    if (end != '\0' && end != '_' && end != '-' && end != '.' && end != '@') {
        return "en";
    }
    return { static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))),
        static_cast<char>(std::tolower(static_cast<unsigned char>(name[1]))) };
}

} // namespace engine
