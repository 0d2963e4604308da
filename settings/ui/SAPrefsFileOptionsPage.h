// The Options page below Files: what happens to a file's destination when its source moves
// (update it, keep it, ask).
#pragma once

#include "settings/ui/SAPrefsDialog.h"

class CPreferences;
class QRadioButton;

class CSAPrefsFileOptionsPage : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsFileOptionsPage(int fileDestinationOption, QWidget* parent = nullptr);
    int GetFileDestinationOption() const { return m_nFileDestinationOption; }
    void CopyTo(CPreferences& prefs) const;

    QRadioButton* m_radios[3];

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    int m_nFileDestinationOption;
};
