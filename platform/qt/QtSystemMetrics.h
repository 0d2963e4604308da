// The display's own resolution and size through Qt. Colours, borders and the default GUI font
// stay the classic values, so that what ends up in project files does not depend on the
// desktop it was made on.
#pragma once

#include "platform/SystemMetrics.h"

class CQtSystemMetrics : public CClassicSystemMetrics {
public:
    int GetLogPixelsY() const override;
    CSize GetScreenSize() const override;
};
