// What long work without windows (a report, an import) needs of the windows around it: one
// line at a time to an output log, and a status text with a Cancel that the work polls at its
// checkpoints. The Output pane and the working dialog implement these; tests record them.
#pragma once

#include <string>

class CWorkOutput {
public:
    virtual ~CWorkOutput() = default;
    // Appends one line to the log.
    virtual void AppendLine(const std::string& text) = 0;
};

class CWorkCancel {
public:
    virtual ~CWorkCancel() = default;
    // Shows the status text of the work.
    virtual void SetStatusText(const std::string& text) = 0;
    // Lets waiting window messages run (the user may press Cancel then); true once the user
    // has confirmed cancelling.
    virtual bool PumpAndTestCancel() = 0;
    // The work is over: its status goes away before the work's result is shown.
    virtual void Finish() {}
};
