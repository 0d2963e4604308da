// What a file view needs of the modeless working dialog while it re-reads many files: a status
// line, a chance to handle waiting events and the user's Cancel. The main window gives the view
// its dialog; without one the loops run to the end unseen.
#pragma once

#include <string>

class CWorkingProgress {
public:
    virtual ~CWorkingProgress() = default;
    virtual void Show(bool show) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // Handles the waiting events; true once the user asked to stop.
    virtual bool PumpAndCheckCancel() = 0;
};
