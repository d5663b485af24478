#pragma once

/// The outcome codes the server puts into "result_packet" → "status"; the game treats every
/// value but Ok as a refusal and shows or logs "message".
enum class ReplyStatus {
    Ok = 0,
    BadRequest = 1, // undecipherable, wrong field count, bad values, too long
    UnknownPlayer = 2, // no such account (or not this device's)
    Refused = 3, // the rules forbid it: not enough chips, not your round, bonus not ready ...
    Internal = 9, // the database failed; nothing was changed
    OutcomeUnknown = 10, // the database went away during COMMIT: the request may or may not be done
};
