#pragma once

#include <optional>
#include <string>
#include <vector>

/// How the server's `message` of the social calls reads. Gifts and requests answer
/// "send_gift_ok?FRIEND", "send_request_ok?FRIEND", "gift_limit" or "request_limit"; inbox actions answer
/// "allow_ok?ACTION?MESSAGE" with "?ITEM" after a "response". The parts are separated by "?".
class SocialAnswer {
public:
    /// What a gift or request came to.
    enum class Send {
        Nothing, // an empty or unknown message
        RequestLimit,
        GiftLimit,
        RequestSent,
        GiftSent,
    };

    /// A gift or request's answer and, when one was sent, the friend the server confirms.
    struct SendResult {
        Send outcome = Send::Nothing;
        std::string friendId;
    };

    /// An inbox action's answer.
    struct AllowResult {
        bool accepted = false; // "allow_ok" with at least one more part
        std::string action; // part 1
        std::optional<int> messageId; // part 2 read as a number, when there
        std::optional<int> item; // part 3 read as a number, when there
    };

    /// Reads the answer to "/user_new/sendGift".
    static SendResult readSend(const std::string& message);

    /// Reads the answer to "/user_new/allowInbox".
    static AllowResult readAllow(const std::string& message);

    /// The text between "?" separators, empty pieces kept ("a??b" gives "a", "", "b").
    static std::vector<std::string> parts(const std::string& message);

    SocialAnswer() = delete;
};
