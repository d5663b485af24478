#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Clock;
}

/// Splits text at every separator as a line reader would: consecutive separators give empty
/// pieces, a trailing separator gives no empty last piece, and empty text gives no piece at all.
std::vector<std::string> split(const std::string& text, char separator);

/// The decimal text of a value.
std::string itoa(long value);

/// The decimal text of a value with a "," between groups of three digits, counted from the right;
/// a negative value keeps its sign in front of the grouped digits.
std::string toScoreString(long value);

/// The local date and time given (year 0 or less: the current year; daylight saving off) as seconds
/// since the epoch, moved one year on when it is less than 12 hours after `now`. Returns -1 when the
/// calendar cannot represent the moment.
std::int64_t getDateTime(
    int year, int month, int day, int hour, int minute, unsigned int second, std::int64_t now);

/// The same, with now and the local calendar from a clock service.
std::int64_t getDateTime(
    int year, int month, int day, int hour, int minute, unsigned int second, const engine::Clock& clock);

/// The same, with the Director's clock service: the form the game calls.
std::int64_t getDateTime(int year, int month, int day, int hour, int minute, unsigned int second);

/// Compares two dotted version texts piece by piece: 1 when a is newer, -1 when it is older, 0 when
/// they are equal. Pieces of digits compare as numbers ("1.10" is newer than "1.9"), any other pair of
/// pieces as text ("1.3b" after "1.3a"); with equal pieces the longer text is newer ("1.2.0" after
/// "1.2").
int compareVersion(const std::string& a, const std::string& b);
