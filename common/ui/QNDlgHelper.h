// Enabling one control of a dialog by its name (the object name stands where a Windows
// dialog uses a control id).
#pragma once

class QWidget;

class CQNDlgHelper {
public:
    virtual ~CQNDlgHelper() = default;

    // Enables or disables the dialog's child control of that object name. Returns 1 when the
    // control was disabled before, 0 when it was enabled or when the dialog or control is missing.
    static int EnableItem(QWidget* dialog, const char* controlName, bool enable);
};
