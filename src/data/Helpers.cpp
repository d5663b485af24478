/*
 * Splits text, formats numbers, turns calendar dates into epoch seconds and orders dotted
 * versions. The getDateTime forms differ in where the time and calendar come from: the C library,
 * a given clock, or the Director's clock, which forwards to the second form. Both working forms
 * let momentAhead choose the year and give it a lambda that converts the date for any year.
 */
#include "data/Helpers.h"

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    // "a,,b," gives "a", "" and "b": after the last comma start equals the size, so the loop ends
    // without an empty last piece.
    while (start < text.size()) {
        const auto end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string itoa(long value)
{
    // A 64-bit long needs at most 20 characters and the terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", value);
    return buffer;
}

std::string toScoreString(long value)
{
    const std::string text = itoa(value);
    // The sign is cut from the text because negating the smallest long would overflow.
    const std::string::size_type signLength = (value < 0) ? 1 : 0;
    const std::string digits = text.substr(signLength);
    std::string grouped = text.substr(0, signLength);
    for (std::string::size_type k = 0; k < digits.size(); ++k) {
        // A comma goes in when the digits left, this one included, are a multiple of three:
        // 1234567 gets one at k = 1 (6 left) and k = 4 (3 left). Without k > 0, 123456 would start
        // with a comma.
        if (k > 0 && (digits.size() - k) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[k];
    }
    return grouped;
}

namespace {

// A local date and time with daylight saving off, as the calendar functions take it.
std::tm localDate(int year, int month, int day, int hour, int minute, int second)
{
    std::tm moment {};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_hour = hour;
    moment.tm_min = minute;
    moment.tm_sec = second;
    // With 0, mktime reads the fields as standard time, even on dates when summer time is in
    // force.
    moment.tm_isdst = 0;
    return moment;
}

// Converts a local calendar moment with daylight saving off; -1 when the calendar cannot hold it.
std::int64_t localMoment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm moment = localDate(year, month, day, hour, minute, second);
    // mktime carries fields out of range over, so 30 February becomes a day in early March.
    return static_cast<std::int64_t>(std::mktime(&moment));
}

} // namespace

namespace {

// The moment of the date in the given year, or of the same date a year later when it is less than 12
// hours after now (a moment already past included). `moment(year)` converts a local date of that year.
template <typename Convert> std::int64_t momentAhead(int year, std::int64_t now, Convert moment)
{
    constexpr std::int64_t kMinimumLead = 12 * 60 * 60;
    std::int64_t result = moment(year);
    // At 10:00 on 5 March, a date of 21:00 that day moves to next year, while 22:00, exactly 12
    // hours ahead, stays. An explicit year moves too, and at most once; -1 is kept out because it
    // would pass for a past moment.
    if (result != -1 && result < now + kMinimumLead) {
        result = moment(year + 1);
    }
    return result;
}

int clampedSeconds(unsigned int second)
{
    // tm_sec is an int, so a larger value has to be capped before the conversion.
    return second > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(second);
}

} // namespace

std::int64_t getDateTime(
    int year, int month, int day, int hour, int minute, unsigned int second, std::int64_t now)
{
    if (year <= 0) {
        const auto nowTime = static_cast<std::time_t>(now);
        std::tm today {};
        if (!localtime_r(&nowTime, &today)) {
            return -1;
        }
        year = today.tm_year + 1900;
    }
    const int seconds = clampedSeconds(second);
    return momentAhead(year, now, [&](int y) { return localMoment(y, month, day, hour, minute, seconds); });
}

std::int64_t getDateTime(
    int year, int month, int day, int hour, int minute, unsigned int second, const engine::Clock& clock)
{
    const std::time_t now = clock.nowSeconds();
    if (year <= 0) {
        year = clock.localTime(now).tm_year + 1900;
    }
    const int seconds = clampedSeconds(second);
    return momentAhead(year, now, [&](int y) {
        return static_cast<std::int64_t>(
            clock.makeLocalTime(localDate(y, month, day, hour, minute, seconds)));
    });
}

std::int64_t getDateTime(int year, int month, int day, int hour, int minute, unsigned int second)
{
    return getDateTime(
        year, month, day, hour, minute, second, engine::Director::getInstance().services().clock());
}

namespace {

bool allDigits(const std::string& piece)
{
    // all_of is true for an empty range, so an empty piece, as in "1..2", needs its own test to be
    // compared as text.
    return !piece.empty()
        && std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Two pieces of digits compare as numbers ("10" after "9", "007" equal to "7"), of any length; any
// other pair as text.
int compareVersionPiece(const std::string& a, const std::string& b)
{
    if (allDigits(a) && allDigits(b)) {
        // A piece of zeros alone gives npos, which min turns into the size: "0" and "000" both
        // keep length 0 and are equal.
        const std::size_t startA = std::min(a.find_first_not_of('0'), a.size());
        const std::size_t startB = std::min(b.find_first_not_of('0'), b.size());
        const std::size_t lengthA = a.size() - startA;
        const std::size_t lengthB = b.size() - startB;
        // Without leading zeros the longer piece is the larger number, and equal lengths order
        // correctly as text, so nothing is converted that could overflow.
        if (lengthA != lengthB) {
            return lengthA > lengthB ? 1 : -1;
        }
        const int order = a.compare(startA, lengthA, b, startB, lengthB);
        return order == 0 ? 0 : (order > 0 ? 1 : -1);
    }
    // One piece with a letter makes the pair text, so "10" comes before "9b".
    const int order = a.compare(b);
    return order == 0 ? 0 : (order > 0 ? 1 : -1);
}

} // namespace

int compareVersion(const std::string& a, const std::string& b)
{
    const auto piecesA = split(a, '.');
    const auto piecesB = split(b, '.');
    for (std::size_t i = 0; i < piecesA.size() && i < piecesB.size(); ++i) {
        const int order = compareVersionPiece(piecesA[i], piecesB[i]);
        if (order != 0) {
            return order;
        }
    }
    // The shared pieces are equal here, so the count decides; "1.2." equals "1.2" because split
    // drops the empty end.
    if (piecesA.size() == piecesB.size()) {
        return 0;
    }
    return piecesA.size() > piecesB.size() ? 1 : -1;
}
