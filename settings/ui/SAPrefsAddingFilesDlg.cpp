/*
 * Builds a page of check boxes and text boxes and carries their values in two stages. CopyFrom and
 * CopyTo move values between the preferences and the public members, while DoDataExchange moves
 * them between the members and the controls. A caller therefore runs CopyFrom before the page is
 * shown, and CopyTo after the controls have been read back.
 */
#include "settings/ui/SAPrefsAddingFilesDlg.h"

#include "settings/Preferences.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CSAPrefsAddingFilesDlg::CSAPrefsAddingFilesDlg(QWidget* parent)
    : CSAPrefsSubDlg("Files", "PREFERENCES_FILES", parent),
      m_scanDll(new QCheckBox("Scan .DLL and .OCX files for self-registration", this)),
      m_registerTtf(new QCheckBox("Register every TrueType font file", this)), m_shortcutExtensions(new QLineEdit(this)),
      m_versionExtensions(new QLineEdit(this)),
      m_saveTimeStat(new QCheckBox("Save the time and status information of each file", this)),
      m_saveVersion(new QCheckBox("Save the version information of each file", this)), m_ignoreDlls(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scanDll);
    layout->addWidget(m_registerTtf);
    auto* form = new QFormLayout;
    // The questions are long: each box goes below its question, as wide as the page.
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow("Create shortcuts for files with these extensions:", m_shortcutExtensions);
    form->addRow("Read version information of files with these extensions:", m_versionExtensions);
    form->addRow("DLL names not to scan (separated by ';'):", m_ignoreDlls);
    layout->addLayout(form);
    auto* group = new QGroupBox("Project file options (take effect after a restart)", this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_saveTimeStat);
    groupLayout->addWidget(m_saveVersion);
    layout->addWidget(group);
    layout->addStretch(1);
}

// Works in both directions: the exchange object decides whether the members fill the controls or
// the controls fill the members, so each value needs just one line here.
void CSAPrefsAddingFilesDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_scanDll, ScanDLL);
    DDX_Check(dx, m_registerTtf, RegisterTTF);
    DDX_Text(dx, m_shortcutExtensions, CreateSCExtensions);
    DDX_Text(dx, m_versionExtensions, VersionFileExtensions);
    DDX_Check(dx, m_saveTimeStat, SaveFileTimeStatInfo);
    DDX_Check(dx, m_saveVersion, SaveFileVersionInfo);
    DDX_Text(dx, m_ignoreDlls, m_strIgnoreDLLs);
}

// Touches the members only; the controls show the new values at the next exchange that fills them.
void CSAPrefsAddingFilesDlg::CopyFrom(const CPreferences& prefs) {
    CreateSCExtensions = prefs.CreateSCExtensions;
    RegisterTTF = prefs.RegisterTTF;
    ScanDLL = prefs.ScanDLL;
    SaveFileTimeStatInfo = prefs.SaveFileTimeStatInfo;
    SaveFileVersionInfo = prefs.SaveFileVersionInfo;
    VersionFileExtensions = prefs.VersionFileExtensions;
    m_strIgnoreDLLs = prefs.GetIgnoredDLLsText();
}

// Does not look at whether the page was opened, since the members still hold what CopyFrom loaded.
// CopyFrom must have run first, or the defaults of 0 and empty text would replace the stored
// preferences.
void CSAPrefsAddingFilesDlg::CopyTo(CPreferences& prefs) const {
    prefs.CreateSCExtensions = CreateSCExtensions;
    prefs.RegisterTTF = RegisterTTF;
    prefs.ScanDLL = ScanDLL;
    prefs.SaveFileTimeStatInfo = SaveFileTimeStatInfo;
    prefs.SaveFileVersionInfo = SaveFileVersionInfo;
    prefs.VersionFileExtensions = VersionFileExtensions;
    prefs.SetIgnoredDLLsText(m_strIgnoreDLLs);
}
