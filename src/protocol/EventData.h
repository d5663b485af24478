#pragma once

#include <string>
#include <vector>

// The lobby event ("event_notice") or one promotion ("promotion_packet", 2, 3).
struct EventData {
    // Where one buy button of the event picture stands.
    struct Point {
        float x = 0;
        float y = 0;
    };

    int id = 0; // 1 or more when an event is running
    std::string picture;
    std::string picturePop;
    // The three button lists go together by index: name i at position i buys product i.
    std::vector<std::string> productIds;
    std::vector<Point> buttonPositions;
    std::vector<std::string> buttonNames;
    std::string url;
    std::string promotionGameId; // kept as the server wrote it; no screen reads it
    int openProbability = 0; // per cent
    int status = 0; // 1 or more when the promotion is active
};
