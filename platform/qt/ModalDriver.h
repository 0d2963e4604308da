// Drives modal windows from tests and scripts: the action runs on the modal window as soon as
// it is shown, from inside its own event loop.
#pragma once

#include <QWidget>
#include <functional>

// Runs the action on the next modal window that appears (polling every few milliseconds).
// A modal window that never appears within the time limit is given up silently; one that is
// still open the time limit after the action ran is closed.
void WhenModalShown(std::function<void(QWidget*)> action, int timeoutMs = 5000);

// Sends a key press and release to the widget (Escape, Enter...).
void SendKey(QWidget* widget, int key);
// Presses and releases the left mouse button at the point of the widget (a double click
// when asked).
void ClickAt(QWidget* widget, QPoint point, bool doubleClick = false);
