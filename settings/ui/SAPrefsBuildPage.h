// The Build page: how the Build command behaves (wizard, confirmation, opening the output
// folder, status reports), fonts left out of builds and whether the runtime is packed with UPX.
#pragma once

#include "settings/ui/SAPrefsDialog.h"

class CPreferences;
class QCheckBox;
class QLineEdit;

class CSAPrefsBuildPage : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsBuildPage(QWidget* parent = nullptr);

    int BuildWithWizard = 0;
    int BuildConfirm = 0;
    int OpenFolderAfterBuild = 0;
    std::string ExcludeFonts;
    int ReportStatusDuringBuild = 0;
    // Pack the runtime with UPX: the inverse of the NoUPX preference.
    int m_bCompressRuntime = 0;

    void CopyFrom(const CPreferences& prefs);
    void CopyTo(CPreferences& prefs) const;

    QCheckBox* m_wizard;
    QCheckBox* m_confirm;
    QCheckBox* m_openFolder;
    QLineEdit* m_excludeFonts;
    QCheckBox* m_reportStatus;
    QCheckBox* m_compressRuntime;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
