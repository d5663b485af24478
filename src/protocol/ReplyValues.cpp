/*
 * Moves single JSON values into typed fields: the lookup returns a pointer or null, and the
 * readers accept that null, so callers can nest the two calls without a check between them.
 */
#include "protocol/ReplyValues.h"

#include "protocol/LeadingInteger.h"

#include <algorithm>
#include <cfloat>
#include <string_view>

namespace ReplyValues {

const rapidjson::Value* member(const rapidjson::Value& object, std::string_view key)
{
    if (!object.IsObject())
        return nullptr;
    for (const auto& m : object.GetObject()) {
        // Lengths are compared too, so a name with an embedded zero character cannot match a
        // shorter key.
        if (std::string_view(m.name.GetString(), m.name.GetStringLength()) == key)
            return &m.value;
    }
    return nullptr;
}

void readText(const rapidjson::Value* value, std::string& field)
{
    if (value && value->IsString())
        field.assign(value->GetString(), value->GetStringLength());
}

void readNumberInText(const rapidjson::Value* value, int& field)
{
    // "12abc" stores 12, but "abc" or an empty string stores 0 over the default.
    if (value && value->IsString())
        field = parseLeadingInteger(std::string_view(value->GetString(), value->GetStringLength()));
}

void readFlagInText(const rapidjson::Value* value, bool& field)
{
    int number = 0;
    // Without this test a missing value would leave number at 0 and turn a true default into
    // false.
    if (value && value->IsString()) {
        readNumberInText(value, number);
        field = number != 0;
    }
}

void readInteger(const rapidjson::Value* value, int& field)
{
    // 3.0 and 2147483648 both fail IsInt, so the field keeps its value.
    if (value && value->IsInt())
        field = value->GetInt();
}

void readFloat(const rapidjson::Value* value, float& field)
{
    // A double beyond the float range has no float value; converting it would be undefined.
    if (value && value->IsNumber())
        field = static_cast<float>(std::clamp(value->GetDouble(), -double(FLT_MAX), double(FLT_MAX)));
}

} // namespace ReplyValues
