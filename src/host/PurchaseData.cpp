/*
 * Reads three members of a purchase JSON text into a record. A member it cannot use becomes an
 * empty string or 0, so callers must check the fields, as no error is returned.
 */
#include "host/PurchaseData.h"

#include "engine/core/Log.h"

#include <rapidjson/document.h>

namespace {

std::string stringMember(const rapidjson::Value& object, const char* name)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return {};
    }
    // Passing the length keeps text after an embedded null character.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

std::int64_t integerMember(const rapidjson::Value& object, const char* name)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsInt64()) {
        return 0;
    }
    return member->value.GetInt64();
}

} // namespace

PurchaseData PurchaseData::parse(const std::string& json)
{
    PurchaseData data;
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError()) {
        engine::Log::line("Invalid data");
        return data;
    }
    // Valid JSON such as [] gets this far, but FindMember may only be called on an object.
    if (!document.IsObject()) {
        return data;
    }
    data.orderId = stringMember(document, "orderId");
    data.productId = stringMember(document, "productId");
    data.purchaseTime = integerMember(document, "purchaseTime");
    return data;
}
