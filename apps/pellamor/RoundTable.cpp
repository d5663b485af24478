/*
 * Formats the played rounds as a table of fixed-width columns, prints the server's account and
 * compares the two. The rows are taken to be in playing order: their index gives the round number,
 * and the last one is held against the account.
 */
#include "RoundTable.h"

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

// Every column is a string, so the headings and the rows share one format and a missing place can
// be a dash.
const char* const kRowFormat = "%5s %6s %6s %7s %6s %10s %8s %11s %6s\n";

// The attribute has the compiler check the arguments from the third on against the format in the
// second.
void line(std::ostream& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void line(std::ostream& out, const char* format, ...)
{
    // Longer text is cut to 255 characters; a row at its column widths takes 74 with the line
    // break.
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    out << text;
}

} // namespace

void RoundTable::print(const std::vector<RoundRow>& rows, std::ostream& out)
{
    line(out, kRowFormat, "round", "hotel", "cards", "bingos", "place", "coins", "chips", "experience",
        "level");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RoundRow& row = rows[i];
        const std::string place = row.place > 0 ? std::to_string(row.place) : "-";
        // The temporary strings live until the call returns, so their character pointers stay
        // valid throughout it.
        line(out, kRowFormat, std::to_string(i + 1).c_str(), std::to_string(row.hotel).c_str(),
            std::to_string(row.cards).c_str(), std::to_string(row.bingos).c_str(), place.c_str(),
            std::to_string(row.coins).c_str(), std::to_string(row.chips).c_str(),
            std::to_string(row.experience).c_str(), std::to_string(row.level).c_str());
    }
}

void RoundTable::printAccount(const PlayerData& account, std::ostream& out)
{
    line(out, "server account: user %d, coins %d, chips %d, experience %d, level %d, keys %d\n",
        account.userId, account.coins, account.chips, account.exp, account.level, account.keys);
}

bool RoundTable::agrees(const std::vector<RoundRow>& rows, const PlayerData& account)
{
    // Without a round there is nothing to compare, which counts as no agreement.
    if (rows.empty()) {
        return false;
    }
    const RoundRow& last = rows.back();
    return last.coins == account.coins && last.chips == account.chips && last.experience == account.exp
        && last.level == account.level;
}
