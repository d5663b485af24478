#pragma once

#include "deal/AutoPlayer.h"

/// One simulated opponent: its cards and power-item state, kept by the opponents' rules.
using AutoPlayerElement = AutoPlayer;
