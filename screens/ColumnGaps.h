// The gaps between the controls of a screen's column, made smaller when the column is taller
// than the room the screen has for it.
#pragma once

#include <span>

// Lowers every gap above 5 by one until the gaps and FIXED (the heights of the controls) fit
// into ROOM or every gap is 5; whether they fit.
bool ShrinkColumnGaps(std::span<int> gaps, int room, int fixed);
