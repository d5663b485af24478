#pragma once

#include <rapidjson/document.h>

#include <cstring>
#include <string>
#include <string_view>

// The value rules every reply section shares. Each reader leaves its field untouched when the value
// is missing (null pointer) or of another JSON type, so fields keep their defaults.
namespace ReplyValues {

// The member of an object, or null when the value is not an object or has no such member.
const rapidjson::Value* member(const rapidjson::Value& object, std::string_view key);

// The same for a literal key, whose length is known here so the comparison stays inline.
template <size_t N> const rapidjson::Value* member(const rapidjson::Value& object, const char (&key)[N])
{
    if (!object.IsObject())
        return nullptr;
    // The first member of that name, as a lookup by name in RapidJSON gives.
    for (const auto& m : object.GetObject()) {
        if (m.name.GetStringLength() == N - 1 && std::memcmp(m.name.GetString(), key, N - 1) == 0)
            return &m.value;
    }
    return nullptr;
}

// Text: a JSON string, copied whole (embedded zero characters included).
void readText(const rapidjson::Value* value, std::string& field);

// Number in text: a JSON string whose leading decimal integer is taken (saturated to 32 bits).
void readNumberInText(const rapidjson::Value* value, int& field);

// Flag in text: a number in text, true when not 0.
void readFlagInText(const rapidjson::Value* value, bool& field);

// Integer: a JSON number written without fraction or exponent inside the signed 32-bit range.
void readInteger(const rapidjson::Value* value, int& field);

// Number: any JSON number (integer or fraction) as a float, held to the float range.
void readFloat(const rapidjson::Value* value, float& field);

} // namespace ReplyValues
