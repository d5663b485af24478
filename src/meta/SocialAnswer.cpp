/*
 * Splits the server's "?"-separated messages and turns them into typed results. Both readers check
 * the first piece before using later ones; whatever does not fit gives the default result, which
 * callers treat as nothing done.
 */
#include "meta/SocialAnswer.h"

#include <cerrno>
#include <cstdlib>

namespace {

// A whole decimal number in int range; nothing for any other text.
std::optional<int> number(const std::string& text)
{
    // Without this check an empty text would read as 0, because strtol stops right at the
    // terminator.
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < -2147483647L - 1 || value > 2147483647L) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace

std::vector<std::string> SocialAnswer::parts(const std::string& message)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = message.find('?', start)) != std::string::npos; start = at + 1) {
        pieces.push_back(message.substr(start, at - start));
    }
    // The rest after the last "?" is added even when empty, so there is at least one piece and
    // pieces[0] exists.
    pieces.push_back(message.substr(start));
    return pieces;
}

SocialAnswer::SendResult SocialAnswer::readSend(const std::string& message)
{
    if (message.empty()) {
        return {};
    }
    const std::vector<std::string> pieces = parts(message);
    const std::string& head = pieces[0];
    if (head == "request_limit") {
        return { Send::RequestLimit, "" };
    }
    if (head == "gift_limit") {
        return { Send::GiftLimit, "" };
    }
    if ((head == "send_request_ok" || head == "send_gift_ok") && pieces.size() > 1) {
        return { head == "send_gift_ok" ? Send::GiftSent : Send::RequestSent, pieces[1] };
    }
    return {};
}

SocialAnswer::AllowResult SocialAnswer::readAllow(const std::string& message)
{
    AllowResult result;
    const std::vector<std::string> pieces = parts(message);
    if (message.empty() || pieces[0] != "allow_ok" || pieces.size() < 2) {
        return result;
    }
    // "allow_ok?response?41?3" gives action "response", message 41 and item 3; a part that is not
    // a number leaves its field unset.
    result.accepted = true;
    result.action = pieces[1];
    if (pieces.size() > 2) {
        result.messageId = number(pieces[2]);
    }
    if (pieces.size() > 3) {
        result.item = number(pieces[3]);
    }
    return result;
}
