#include "data/Helpers.h"

#include <climits>
#include <cstdio>
#include <ctime>

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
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
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", value);
    return buffer;
}

std::string toScoreString(long value)
{
    const std::string text = itoa(value);
    const std::string::size_type signLength = (value < 0) ? 1 : 0;
    const std::string digits = text.substr(signLength);
    std::string grouped = text.substr(0, signLength);
    for (std::string::size_type k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[k];
    }
    return grouped;
}

namespace {

// Converts a local calendar moment with daylight saving off; -1 when the calendar cannot hold it.
std::int64_t localMoment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm moment {};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_hour = hour;
    moment.tm_min = minute;
    moment.tm_sec = second;
    moment.tm_isdst = 0;
    return static_cast<std::int64_t>(std::mktime(&moment));
}

} // namespace

std::int64_t getDateTime(
    int year, int month, int day, int hour, int minute, unsigned int second, std::int64_t now)
{
    constexpr std::int64_t kMinimumLead = 12 * 60 * 60;
    if (year <= 0) {
        const auto nowTime = static_cast<std::time_t>(now);
        std::tm today {};
        if (!localtime_r(&nowTime, &today)) {
            return -1;
        }
        year = today.tm_year + 1900;
    }
    const int seconds = second > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(second);
    std::int64_t moment = localMoment(year, month, day, hour, minute, seconds);
    if (moment != -1 && moment < now + kMinimumLead) {
        moment = localMoment(year + 1, month, day, hour, minute, seconds);
    }
    return moment;
}

int compareVersion(const std::string& a, const std::string& b)
{
    const auto piecesA = split(a, '.');
    const auto piecesB = split(b, '.');
    for (std::size_t i = 0; i < piecesA.size() && i < piecesB.size(); ++i) {
        const int order = piecesA[i].compare(piecesB[i]);
        if (order != 0) {
            return order > 0 ? 1 : -1;
        }
    }
    if (piecesA.size() == piecesB.size()) {
        return 0;
    }
    return piecesA.size() > piecesB.size() ? 1 : -1;
}
