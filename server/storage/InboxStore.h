#pragma once

#include "server/storage/Database.h"
#include "server/storage/InboxMessage.h"

#include <optional>
#include <string>
#include <vector>

/// Gifts, requests and answered requests waiting for their receivers, and the daily send counts.
class InboxStore {
public:
    explicit InboxStore(Database& db);
    /// Messages to a Facebook id, oldest first.
    std::vector<InboxMessage> to(const std::string& facebookId);
    /// Number of messages waiting for a Facebook id.
    int count(const std::string& facebookId);
    /// The message with this id.
    std::optional<InboxMessage> byId(std::int64_t id);
    /// Stores a message and returns its id.
    std::int64_t add(const InboxMessage& message, std::int64_t now);
    /// Removes a message.
    void remove(std::int64_t id);
    /// Removes every message to or from a Facebook id, and its send counts of days before `today`.
    void removeAll(const std::string& facebookId, std::int64_t today);
    /// Adds one send of kind on day by facebookId unless limit is reached; false at the limit.
    bool countSend(const std::string& facebookId, std::int64_t day, const std::string& kind, int limit);

private:
    Database& db_;
};
