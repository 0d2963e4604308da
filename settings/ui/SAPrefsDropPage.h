// The Drop page: what a folder dropped on the files view adds (a folder reference, its files,
// or ask).
#pragma once

#include "settings/ui/SAPrefsDialog.h"

class CPreferences;
class QRadioButton;

class CSAPrefsDropPage : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsDropPage(QWidget* parent = nullptr);

    int m_nDropMode = 0;

    void CopyFrom(const CPreferences& prefs);
    void CopyTo(CPreferences& prefs) const;

    QRadioButton* m_radios[3];

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
