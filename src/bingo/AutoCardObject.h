#pragma once

#include "deal/AutoCard.h"

/// One card of a simulated opponent, without display, kept by the opponents' rules.
using AutoCardObject = AutoCard;
