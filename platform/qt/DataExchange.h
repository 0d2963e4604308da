// Moving values between dialog controls and the members they edit. A dialog's
// DoDataExchange lists its pairs once; the exchange runs them into the controls or, when
// saving, back into the members, and stops at the first control whose text is not valid.
#pragma once

#include <stdexcept>
#include <string>

class QWidget;
class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QCheckBox;
class QComboBox;
class QListWidget;
class QAbstractButton;

class CDataExchange {
public:
    explicit CDataExchange(bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate) {}
    // True: controls to members (with validation); false: members to controls.
    const bool m_bSaveAndValidate;
};

// Thrown by an exchange whose control holds a value that cannot be saved; the dialog shows the
// message and puts the focus on the control.
class CDataExchangeFailure : public std::runtime_error {
public:
    CDataExchangeFailure(QWidget* control, const std::string& message)
        : std::runtime_error(message), m_control(control) {}
    QWidget* m_control;
};

void DDX_Text(CDataExchange& dx, QLineEdit* edit, std::string& value);
void DDX_Text(CDataExchange& dx, QPlainTextEdit* edit, std::string& value);
// A static text: only shown, never saved.
void DDX_Text(CDataExchange& dx, QLabel* label, std::string& value);
// A whole decimal number; anything else fails the exchange with "Please enter an integer.".
void DDX_Text(CDataExchange& dx, QLineEdit* edit, int& value);
// Check boxes: 0 unchecked, 1 checked, 2 partly checked (tri-state boxes).
void DDX_Check(CDataExchange& dx, QCheckBox* box, int& value);
void DDX_Check(CDataExchange& dx, QCheckBox* box, bool& value);
// Combo boxes by selected index (-1 none).
void DDX_CBIndex(CDataExchange& dx, QComboBox* combo, int& index);
// List boxes by the selected row's text (empty when none; showing selects the first row
// that starts with the text, ignoring case).
void DDX_LBString(CDataExchange& dx, QListWidget* list, std::string& value);
// A group of radio buttons given in order: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange& dx, std::initializer_list<QAbstractButton*> buttons, int& index);
// A saved number from minimum to maximum; saving fails outside with "Please enter an integer
// between MIN and MAX.".
void DDV_MinMaxInt(CDataExchange& dx, QLineEdit* edit, int value, int minimum, int maximum);
// At most the given number of characters (saving fails past it; showing sets the edit's limit).
void DDV_MaxChars(CDataExchange& dx, QLineEdit* edit, const std::string& value, int count);
