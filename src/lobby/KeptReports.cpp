#include "lobby/KeptReports.h"

#include "bingo/PendingRoundReport.h"

#include <utility>

void KeptReports::sendThen(RequestScreen& screen, std::function<void()> next)
{
    PendingRoundReport::sendThen(screen, std::move(next));
}
