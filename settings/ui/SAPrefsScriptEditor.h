// The Script Editor page: automatic syntax checks, what a double click on an action line does
// and whether Cancel asks when scripts were changed.
#pragma once

#include "settings/ui/SAPrefsDialog.h"

class QCheckBox;

class CSAPrefsScriptEditor : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsScriptEditor(QWidget* parent = nullptr);

    int AutoSyntaxCheck = 0;
    int DoubleClickEditsAction = 0;
    int ConfirmScriptCancel = 0;

    QCheckBox* m_autoSyntaxCheck;
    QCheckBox* m_doubleClickEdits;
    QCheckBox* m_confirmCancel;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
