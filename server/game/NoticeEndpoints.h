#pragma once

#include "server/game/GameService.h"

#include <string>
#include <vector>

/// The start-up server check, the lobby event check and the privacy page.
class NoticeEndpoints {
public:
    /// "/notice/checkMaintenanceData": Android id, version, language, platform, bundle, store.
    static std::string serverCheck(GameService& s, const std::vector<std::string>& f);
    /// "/notice/checkEvent": language, platform, bundle id (a plain query).
    static std::string checkEvent(GameService& s, const std::vector<std::string>& f);
    /// "/privacy?p=google": the privacy policy as a small HTML page.
    static std::string privacyPage();
};
