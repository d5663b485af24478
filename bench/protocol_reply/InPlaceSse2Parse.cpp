// The same switch as the reply parser's, for the same reason: only in-place parses use the SSE2
// forms, so the program's other parses keep RapidJSON's plain ones.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif

#include "InPlaceSse2Parse.h"

#include <rapidjson/document.h>

namespace {

// The SSE2 scans read whole aligned 16-byte blocks past the zero that ends the text.
constexpr std::size_t kScanPadding = 16;

} // namespace

bool parseInPlaceWithSse2(const std::string& text, std::vector<char>& copy)
{
    copy.assign(text.begin(), text.end());
    copy.resize(text.size() + kScanPadding, '\0');
    rapidjson::Document document;
    return !document.ParseInsitu<rapidjson::kParseDefaultFlags>(copy.data()).HasParseError();
}
