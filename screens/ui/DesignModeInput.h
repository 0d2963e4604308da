// While a control is in design mode its preview window passes mouse input to its parent (the
// screen editor's canvas) and never takes the focus, so that a click selects the control
// instead of working it.
#pragma once

class QEvent;
class QWidget;

// True when the event was passed on or swallowed; the window must not act on it then.
bool ForwardDesignModeInput(QWidget* window, QEvent* event);
