/*
 * Keeps typed values in a sorted map and moves the whole map to and from one JSON file.
 * Construction loads the file at once; afterwards the getters and setters touch memory only, and
 * changes reach the disk when flush is called. serialize and parse are the two halves of the file
 * format and must change together. Loading is all or nothing: a document with one unsupported
 * value is refused as a whole, and load then has keepAside rename the file so that a later flush
 * does not overwrite it.
 */
#include "engine/platform/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <cstdio>
#include <limits>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {

namespace {

// The document is {"pellamor-keyvalues": 1, "values": {key: true | 12 | "text", ...}}. RapidJSON's
// default parse is strict (one root, nothing after it), so a truncated file never parses.
constexpr const char* kFormatKey = "pellamor-keyvalues";
// parse accepts this number only, so raising it makes load treat existing files as unreadable and
// set them aside.
constexpr int kFormatVersion = 1;

// Null, arrays, objects, fractions and integers beyond 64 signed bits give nullopt, which makes
// parse refuse the document.
std::optional<KeyValueStore::Value> valueFromJson(const rapidjson::Value& json)
{
    if (json.IsBool()) {
        return KeyValueStore::Value(json.GetBool());
    }
    // Depends on how the number is written: 12 is accepted, while 12.0 is parsed as a double and
    // is not.
    if (json.IsInt64()) {
        return KeyValueStore::Value(json.GetInt64());
    }
    if (json.IsString()) {
        return KeyValueStore::Value(std::string(json.GetString(), json.GetStringLength()));
    }
    return std::nullopt;
}

} // namespace

KeyValueStore::KeyValueStore(std::string filePath)
    : filePath_(std::move(filePath))
{
    load();
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const
{
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<bool>(it->second)) {
        return defaultValue;
    }
    return std::get<bool>(it->second);
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) const
{
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::int64_t>(it->second)) {
        return defaultValue;
    }
    const std::int64_t value = std::get<std::int64_t>(it->second);
    // The file can hold 64-bit numbers. With a 32-bit int, a stored 3000000000 gives the default
    // instead of a wrapped negative value.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) const
{
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
        return defaultValue;
    }
    return std::get<std::string>(it->second);
}

void KeyValueStore::setBool(const std::string& key, bool value)
{
    values_[key] = value;
}

void KeyValueStore::setInt(const std::string& key, int value)
{
    // Widened to the integer type the variant holds, the one getInt looks for.
    values_[key] = std::int64_t { value };
}

void KeyValueStore::setString(const std::string& key, const std::string& value)
{
    values_[key] = value;
}

void KeyValueStore::remove(const std::string& key)
{
    values_.erase(key);
}

std::vector<std::string> KeyValueStore::keysStartingWith(const std::string& prefix) const
{
    std::vector<std::string> keys;
    // The map is sorted, so keys sharing a prefix lie side by side and the walk can stop at the
    // first mismatch. With "aa", "ab1", "ab2" and "b", the prefix "ab" starts at "ab1" and stops
    // at "b". An empty prefix gives every key.
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it) {
        keys.push_back(it->first);
    }
    return keys;
}

bool KeyValueStore::flush()
{
    // Writes the full set, not just the changes. A failure leaves the values in memory, so flush
    // can be called again.
    return FileSystem::writeFile(filePath_, serialize(values_));
}

std::string KeyValueStore::serialize(const Values& values)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key(kFormatKey);
    writer.Int(kFormatVersion);
    writer.Key("values");
    writer.StartObject();
    for (const auto& [key, value] : values) {
        // Passing the length keeps keys that contain a zero byte whole; valueFromJson and parse
        // use lengths for the same reason.
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        if (const bool* b = std::get_if<bool>(&value)) {
            writer.Bool(*b);
        } else if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) {
            writer.Int64(*i);
        } else {
            const std::string& s = std::get<std::string>(value);
            writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        }
    }
    writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::optional<KeyValueStore::Values> KeyValueStore::parse(const std::string& text)
{
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        return std::nullopt;
    }
    const auto format = document.FindMember(kFormatKey);
    const auto values = document.FindMember("values");
    // The order of these tests matters: each member must be known to exist before its value is
    // looked at.
    if (format == document.MemberEnd() || !format->value.IsInt() || format->value.GetInt() != kFormatVersion
        || values == document.MemberEnd() || !values->value.IsObject()) {
        return std::nullopt;
    }
    Values result;
    for (const auto& member : values->value.GetObject()) {
        std::optional<Value> value = valueFromJson(member.value);
        if (!value) {
            return std::nullopt;
        }
        // When a key occurs twice in the file, the later value wins.
        result[std::string(member.name.GetString(), member.name.GetStringLength())] = std::move(*value);
    }
    return result;
}

void KeyValueStore::load()
{
    values_.clear();
    // A missing file is the normal first start, so nothing is logged or set aside.
    if (!FileSystem::exists(filePath_)) {
        return;
    }
    const std::optional<std::string> text = FileSystem::readFile(filePath_);
    if (!text) {
        keepAside("cannot be read");
        return;
    }
    std::optional<Values> values = parse(*text);
    if (!values) {
        keepAside("is not a complete key-value document");
        return;
    }
    // Reached only after the whole text was accepted, so values_ never holds part of a file.
    values_ = std::move(*values);
}

void KeyValueStore::keepAside(const char* reason)
{
    // Takes the first free number: with copies 1 and 2 present, the file becomes ".corrupt-3". The
    // existence check matters because rename would silently replace an older copy. After 999
    // copies the file is left where it is.
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = filePath_ + ".corrupt-" + std::to_string(n);
        if (FileSystem::exists(aside)) {
            continue;
        }
        if (std::rename(filePath_.c_str(), aside.c_str()) == 0) {
            Log::print(
                "KeyValueStore: %s %s; kept as %s, starting empty", filePath_.c_str(), reason, aside.c_str());
        } else {
            Log::print(
                "KeyValueStore: %s %s and cannot be moved aside; starting empty", filePath_.c_str(), reason);
        }
        return;
    }
    Log::print(
        "KeyValueStore: %s %s; too many corrupt copies kept, starting empty", filePath_.c_str(), reason);
}

} // namespace engine
