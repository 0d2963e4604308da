// A yes/no/cancel question with a "do not ask again" check box. The answer is IDYES, IDNO or
// IDCANCEL; Escape and the close box leave it at IDNO, and Cancel does not read the check box.
#pragma once

#include "common/ui/QNQuestionDlgBase.h"

class CQNConfirmQuestionDlg3But : public CQNQuestionDlgBase {
    Q_OBJECT
public:
    explicit CQNConfirmQuestionDlg3But(QWidget* parent = nullptr);

    int m_nAnswer = IDNO;
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void OnYes() override;
    void OnNo() override;

private:
    QPushButton* m_cancel;
};
