/*
 * Answers the two notice requests and serves the privacy page. Both request handlers ignore their
 * fields and fill the reply from the server configuration alone, so the answer does not depend on
 * who asks. They touch no account, session or storage.
 */
#include "server/game/NoticeEndpoints.h"

#include "PellamorSettings.h"

std::string NoticeEndpoints::serverCheck(GameService& s, const std::vector<std::string>&)
{
    return ReplyWriter().result(0, "").notices(s.config()).finish();
}

std::string NoticeEndpoints::checkEvent(GameService& s, const std::vector<std::string>&)
{
    // Without a running event or a configured promotion, those sections are left out and the reply
    // holds just the outcome.
    return ReplyWriter().result(0, "").event(s.config()).promotions(s.config()).finish();
}

std::string NoticeEndpoints::privacyPage()
{
    // Wrapping the first literal in std::string makes each + below a string concatenation. The
    // support address goes in twice, as link target and as visible text.
    return std::string("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>Pellamor Privacy Policy</title></head><body>\n"
                       "<h1>Pellamor Privacy Policy</h1>\n"
                       "<p>Pellamor keeps your game account on its server: a Support ID, your level, "
                       "experience, coins, Bingo Chips, keys, power items, collections and, if you connect "
                       "Facebook, your Facebook id, name and picture address. It stores your device id to "
                       "find your guest account and a notification token if you allow notifications.</p>\n"
                       "<p>Store purchases are recorded by order id so that each is granted once.</p>\n"
                       "<p>You can delete all your data at any time in Settings, Delete User Data.</p>\n"
                       "<p>Questions: <a href=\"mailto:")
        + pellamor::settings::kSupportEmail + "\">" + pellamor::settings::kSupportEmail
        + "</a></p>\n</body></html>\n";
}
