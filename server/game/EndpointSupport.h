#pragma once

#include "server/game/FieldSplitter.h"
#include "server/game/Refusal.h"

#include <cstdint>
#include <string>

/// The integer in a request field, or a refusal naming the field.
inline std::int32_t requireInt(const std::string& text, const char* field)
{
    std::optional<std::int32_t> value = FieldSplitter::parseInt(text);
    if (!value) {
        throw Refusal(ReplyStatus::BadRequest, std::string("bad ") + field);
    }
    return *value;
}

/// The integer in a request field when it lies in [low, high], or a refusal naming the field.
inline std::int32_t requireIntIn(
    const std::string& text, const char* field, std::int32_t low, std::int32_t high)
{
    std::int32_t value = requireInt(text, field);
    if (value < low || value > high) {
        throw Refusal(ReplyStatus::BadRequest, std::string("bad ") + field);
    }
    return value;
}
