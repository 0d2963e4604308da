// The Startup page: what the program does when it starts (the start-up dialog, the most
// recent project, a new project).
#pragma once

#include "settings/ui/SAPrefsDialog.h"

class QRadioButton;

class CSAPrefsStartupPage : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsStartupPage(QWidget* parent = nullptr);

    int StartupOption = -1;
    QRadioButton* m_radios[3];

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
