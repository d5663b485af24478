#pragma once

#include <string>

// One inbox message ("inbox_packet").
struct InboxData {
    int id = 0;
    std::string from;
    std::string type; // "gift", "request" or "response"
    std::string facebookName;
    std::string facebookPic;
};
