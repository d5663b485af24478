#pragma once

#include "bingo/rules/AutoPlayer.h"

/// One simulated opponent: its cards and power-item state, kept by the opponents' rules.
using AutoPlayerElement = AutoPlayer;
