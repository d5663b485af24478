#include "lobby/KeptReports.h"

#include "bingo/PendingRoundReport.h"
#include "host/PendingPurchaseReports.h"

#include <utility>

void KeptReports::sendThen(RequestScreen& screen, std::function<void()> next)
{
    // Store purchases first: the player paid real money for them. Then the last round's report.
    RequestScreen* target = &screen;
    PendingPurchaseReports::sendThen(screen, [target, next = std::move(next)]() mutable {
        PendingRoundReport::sendThen(*target, std::move(next));
    });
}
