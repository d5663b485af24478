#pragma once

#include <array>
#include <cstdint>
#include <string>

// One Facebook friend who plays the game, as the friend list reply ("friend_packet") names them; the
// social screen keeps them in its friend list.
struct FriendData {
    std::string friendId; // Facebook id, sent with a gift or request
    std::string firstName;
    std::string lastName;
    std::string pictureUrl;
    int level = 0; // the friend's player level, shown under the name
    // Carried from the reply; byte 2 becomes 1 once a gift or request to this friend is confirmed.
    std::array<uint8_t, 8> flags {};
};
