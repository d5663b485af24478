#pragma once

/// The outcome of a BINGO claim.
enum class ClaimResult {
    /// At least one pattern is complete and every daub is of a called number: one bingo.
    Bingo,
    /// A daubed or confirmed cell holds a number not called yet: the card freezes.
    WrongDaub,
    /// Every daub is right but nothing is complete: the card freezes.
    NothingComplete,
};
