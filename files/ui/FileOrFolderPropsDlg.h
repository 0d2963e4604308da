// Asked when the selection whose properties the user wants holds both files and folder
// references: which of the two kinds to edit.
#pragma once

#include "platform/qt/Dialog.h"

class QRadioButton;

class CFileOrFolderPropsDlg : public CDialog {
    Q_OBJECT
public:
    explicit CFileOrFolderPropsDlg(QWidget* parent = nullptr);

    // 0 the files, 1 the folder references; read after OK.
    int m_nChoice = 0;

    QRadioButton* ChoiceButton(int choice) const { return m_choices[choice]; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QRadioButton* m_choices[2];
};
