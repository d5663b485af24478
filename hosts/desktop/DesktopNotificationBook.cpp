/*
 * Keeps planned notifications in a map by id and mirrors that map in a JSON file. The constructor
 * loads the file; scheduling and clearing change the map first and then rewrite the whole file, so
 * the map is the working state and the file its copy. Loading is tolerant: a bad entry is logged
 * and skipped while the others are kept.
 */
#include "hosts/desktop/DesktopNotificationBook.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr const char* kListKey = "notifications";

// Fills out from one list entry, and leaves it untouched when the entry is not an object or a
// field is missing or of the wrong type. The object check has to come first, because FindMember
// may be called on objects only. A fractional delay such as 1.5 fails IsInt64 and so rejects the
// entry.
bool readNotification(const rapidjson::Value& entry, DesktopNotification& out)
{
    if (!entry.IsObject()) {
        return false;
    }
    const auto id = entry.FindMember("id");
    const auto delay = entry.FindMember("delaySeconds");
    const auto fireAt = entry.FindMember("fireAt");
    const auto title = entry.FindMember("title");
    const auto body = entry.FindMember("body");
    const auto end = entry.MemberEnd();
    if (id == end || !id->value.IsInt() || delay == end || !delay->value.IsInt64() || fireAt == end
        || !fireAt->value.IsInt64() || title == end || !title->value.IsString() || body == end
        || !body->value.IsString()) {
        return false;
    }
    out = { id->value.GetInt(), delay->value.GetInt64(), fireAt->value.GetInt64(),
        std::string(title->value.GetString(), title->value.GetStringLength()),
        std::string(body->value.GetString(), body->value.GetStringLength()) };
    return true;
}

// Formats seconds since 1970 as UTC text: 0 gives "1970-01-01 00:00:00 UTC". A moment whose year
// does not fit std::tm makes gmtime_r return null, and the plain number is returned instead.
std::string utcText(std::int64_t moment)
{
    const auto time = static_cast<std::time_t>(moment);
    std::tm utc {};
    if (!gmtime_r(&time, &utc)) {
        return engine::format("%lld", static_cast<long long>(moment));
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

} // namespace

DesktopNotificationBook::DesktopNotificationBook(std::string filePath)
    : filePath_(std::move(filePath))
{
    load();
}

void DesktopNotificationBook::load()
{
    const std::optional<std::string> text = engine::FileSystem::readFile(filePath_);
    if (!text) {
        return;
    }
    rapidjson::Document document;
    document.Parse(text->c_str(), text->size());
    // The order of these tests matters: operator[] needs an object that has the member, so it is
    // reached only after the checks before it have passed.
    const bool hasList = !document.HasParseError() && document.IsObject() && document.HasMember(kListKey)
        && document[kListKey].IsArray();
    if (!hasList) {
        engine::Log::print("Notification book %s is unreadable; starting an empty one", filePath_.c_str());
        return;
    }
    for (const rapidjson::Value& entry : document[kListKey].GetArray()) {
        DesktopNotification notification;
        if (readNotification(entry, notification)) {
            // If the file lists an id twice, the later entry wins. Loading does not write, so
            // dropped entries stay in the file until the next schedule or clear.
            notifications_[notification.id] = std::move(notification);
        } else {
            engine::Log::print("Notification book %s: an unreadable entry is dropped", filePath_.c_str());
        }
    }
}

bool DesktopNotificationBook::save() const
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key(kListKey);
    json.StartArray();
    for (const auto& [id, n] : notifications_) {
        json.StartObject();
        json.Key("id");
        json.Int(id);
        json.Key("delaySeconds");
        json.Int64(n.delaySeconds);
        json.Key("fireAt");
        json.Int64(n.fireAt);
        json.Key("title");
        // The explicit length keeps a NUL character inside the text, matching how readNotification
        // builds its strings.
        json.String(n.title.c_str(), static_cast<rapidjson::SizeType>(n.title.size()));
        json.Key("body");
        json.String(n.body.c_str(), static_cast<rapidjson::SizeType>(n.body.size()));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    // A path without a slash names a file in the current directory, so there is no directory to
    // create.
    const std::string::size_type slash = filePath_.rfind('/');
    if (slash != std::string::npos) {
        engine::FileSystem::createDirectories(filePath_.substr(0, slash));
    }
    return engine::FileSystem::writeFile(filePath_, std::string_view(buffer.GetString(), buffer.GetSize()));
}

bool DesktopNotificationBook::schedule(const DesktopNotification& notification)
{
    // The map changes before the write, so after a false result the notification is still planned
    // in memory and goes out with the next successful save.
    notifications_[notification.id] = notification;
    return save();
}

bool DesktopNotificationBook::clear()
{
    notifications_.clear();
    return save();
}

std::string DesktopNotificationBook::describe() const
{
    if (notifications_.empty()) {
        return "No notifications planned.\n";
    }
    std::vector<const DesktopNotification*> byTime;
    for (const auto& entry : notifications_) {
        byTime.push_back(&entry.second);
    }
    // The list starts in id order, and the stable sort keeps that order for equal fireAt. The
    // pointers refer to map entries, so the map must not change until the text is built.
    std::stable_sort(byTime.begin(), byTime.end(),
        [](const DesktopNotification* a, const DesktopNotification* b) { return a->fireAt < b->fireAt; });
    std::string text;
    for (const DesktopNotification* n : byTime) {
        text += engine::format("%8d  %s  (delay %lld s)  %s | %s\n", n->id, utcText(n->fireAt).c_str(),
            static_cast<long long>(n->delaySeconds), n->title.c_str(), n->body.c_str());
    }
    return text;
}
