#pragma once

#include "server/game/Refusal.h"

#include <string>

/// Checks an identifier the game sends (device, Android and Facebook ids, Support IDs, product and
/// order ids, tokens): 1 to maxLength characters of letters, digits and . _ : @ -. Free texts
/// (device model, OS, device information) are not checked: they are never stored or looked up.
inline const std::string& requireId(const std::string& text, const char* field, std::size_t maxLength = 128)
{
    bool ok = !text.empty() && text.size() <= maxLength;
    for (char c : text) {
        ok = ok
            && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
                || c == '_' || c == ':' || c == '@' || c == '-');
    }
    if (!ok) {
        throw Refusal(ReplyStatus::BadRequest, std::string("bad ") + field);
    }
    return text;
}

/// The same for an identifier that may be empty.
inline const std::string& optionalId(const std::string& text, const char* field, std::size_t maxLength = 128)
{
    return text.empty() ? text : requireId(text, field, maxLength);
}
