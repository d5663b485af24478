#pragma once

#include "deal/RandomSource.h"

/// A roll of "percent %": succeeds when R mod 100 is below percent.
bool rollChance(int percent, const UniformRandom32& random);

/// R mod n for n ≥ 1 (0 otherwise), the single rolls whose small bias the game accepts, such as the
/// number of extra shuffles.
int rollModulo(int n, const UniformRandom32& random);

/// A uniform integer from 0 to n − 1 (n ≥ 1; 0 otherwise) without modulo bias: draws above the
/// largest multiple of n are drawn again.
int drawUniform(int n, const UniformRandom32& random);
