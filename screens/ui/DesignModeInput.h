// While a control is in design mode its preview window passes mouse input to its parent (the
// screen editor's canvas) and never takes the focus, so that a click selects the control
// instead of working it.
#pragma once

class QEvent;
class QWidget;

// True when the event was passed on or swallowed; the window must not act on it then.
// RECEIVER is the widget the event arrived at when it is a part of the window (a list's
// viewport or scroll bars); its points are taken from there.
bool ForwardDesignModeInput(QWidget* window, QEvent* event, QWidget* receiver = nullptr);
