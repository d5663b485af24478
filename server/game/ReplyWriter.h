#pragma once

#include "server/common/ServerConfig.h"
#include "server/game/LevelTable.h"
#include "server/storage/Account.h"
#include "server/storage/InboxMessage.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>
#include <string>
#include <vector>

/// Builds one reply document section by section, in the forms the game reads: the player record and
/// the small sections as texts (numbers in text), the round configuration and the outcome status as
/// JSON integers.
class ReplyWriter {
public:
    /// An inbox entry with its sender's name and picture.
    struct InboxEntry {
        InboxMessage message;
        std::string senderName, senderPicture;
    };
    /// A friend in the friend list reply.
    struct FriendEntry {
        std::string facebookId, firstName, lastName, picture;
        int level = 1;
    };

    ReplyWriter();
    /// "result_packet": status (0 is success) and message.
    ReplyWriter& result(int status, const std::string& message);
    /// "user_packet": the account with its level range, waiting messages and seconds to the bonus.
    ReplyWriter& player(
        const Account& account, const LevelTable::Level& level, int msgCount, std::int64_t bonusSeconds);
    /// "config_packet": the hotel's round settings with the round id to report back and, for a
    /// purchase, the seed the round is dealt from.
    ReplyWriter& config(const HotelSettings& hotel, std::int64_t roundId, std::optional<std::uint64_t> seed = {});
    /// "maintain_notice", "notice_notice" and "update_notice".
    ReplyWriter& notices(const ServerConfig& config);
    /// "reward_packet".
    ReplyWriter& reward(bool hasReward, const std::string& description);
    /// "event_notice", when an event is running.
    ReplyWriter& event(const ServerConfig& config);
    /// "promotion_packet", "promotion_packet2" and "promotion_packet3".
    ReplyWriter& promotions(const ServerConfig& config);
    /// "inbox_packet".
    ReplyWriter& inbox(const std::vector<InboxEntry>& entries);
    /// "collection_packet": one array of 0/1 per hotel.
    ReplyWriter& collections(const std::vector<std::vector<bool>>& pieces);
    /// "friend_packet": per friend "facebook_id", "first_name", "last_name", "picture" and "level" (texts).
    ReplyWriter& friends(const std::vector<FriendEntry>& friends);
    /// The finished document.
    std::string finish();
    /// A document with only the outcome section (a refusal, or a success with nothing else to say).
    static std::string outcome(int status, const std::string& message);

private:
    void text(const char* key, const std::string& value);
    void number(const char* key, std::int64_t value);
    void texts(const char* key, const std::vector<std::string>& values);
    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
};
