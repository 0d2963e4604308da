// The layout shared by the two question dialogs: the question icon, the message, a "do not
// ask again" check box and the answer buttons.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class QLabel;
class QCheckBox;
class QPushButton;
class QHBoxLayout;

class CQNQuestionDlgBase : public CDialog {
    Q_OBJECT
public:
    // The question, set by the caller before the dialog is shown.
    std::string m_strMessage;
    // State of the check box when the dialog was closed with Yes or No.
    bool m_bDontAskAgain = false;

    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }
    QCheckBox* DontAskCheckBox() const { return m_dontAsk; }
    QLabel* MessageLabel() const { return m_message; }

protected:
    explicit CQNQuestionDlgBase(QWidget* parent);
    void DoDataExchange(CDataExchange& dx) override;
    // Yes and No close the way OK closes, with the answer set first.
    virtual void OnYes() = 0;
    virtual void OnNo() = 0;

    QHBoxLayout* m_buttons;

private:
    QLabel* m_icon;
    QLabel* m_message;
    QCheckBox* m_dontAsk;
    QPushButton* m_yes;
    QPushButton* m_no;
};
