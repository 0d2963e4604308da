// The Files page of the Preferences dialog: how added files are scanned, which get shortcuts
// and version information, and which DLL names are never scanned.
#pragma once

#include "settings/ui/SAPrefsDialog.h"

class CPreferences;
class QCheckBox;
class QLineEdit;

class CSAPrefsAddingFilesDlg : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsAddingFilesDlg(QWidget* parent = nullptr);

    int ScanDLL = 0;
    int RegisterTTF = 0;
    std::string CreateSCExtensions;
    std::string VersionFileExtensions;
    int SaveFileTimeStatInfo = 0;
    int SaveFileVersionInfo = 0;
    // The DLL names not to scan, ";"-separated.
    std::string m_strIgnoreDLLs;

    // The caller's copies between the preferences and the page.
    void CopyFrom(const CPreferences& prefs);
    void CopyTo(CPreferences& prefs) const;

    QCheckBox* m_scanDll;
    QCheckBox* m_registerTtf;
    QLineEdit* m_shortcutExtensions;
    QLineEdit* m_versionExtensions;
    QCheckBox* m_saveTimeStat;
    QCheckBox* m_saveVersion;
    QLineEdit* m_ignoreDlls;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
