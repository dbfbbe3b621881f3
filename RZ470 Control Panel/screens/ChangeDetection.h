#pragma once

#include "ScreenState.h"

class ScreenRedraws;
struct ShownCopy;
struct UnitSlot;

// Compares the unit with what the screens last showed and asks for the redraws of what changed
// on the screen shown. Only the main and alarms screens take a channel's change
// into their shown copy; elsewhere it waits until one of them is back. The redraws are asked of
// the screen shown; what they draw is taken into shown, the unit's own values are only read.
void DetectChanges(const UnitSlot& unit, ShownCopy shown, ScreenState screen, ScreenRedraws& redraws);
