// A yes/no question with a "do not ask again" check box. The answer is 1 for Yes and 0 for
// No; Escape and the close box leave it at No.
#pragma once

#include "common/ui/QNQuestionDlgBase.h"

class CQNConfirmQuestionDlg : public CQNQuestionDlgBase {
    Q_OBJECT
public:
    explicit CQNConfirmQuestionDlg(QWidget* parent = nullptr);

    // Window title; the dialog's own title stays when it is empty.
    std::string m_strCaption;
    int m_nAnswer = 0;

protected:
    bool OnInitDialog() override;
    void OnYes() override;
    void OnNo() override;
};
