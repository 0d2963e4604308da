// The colours of a screen's style that check boxes, radio buttons and lists draw with when the
// style has colours of its own.
#pragma once

#include "platform/ControlWindows.h"
#include "screens/StyleData.h"

CCheckColors MakeCheckColors(const CStyleData& style);
