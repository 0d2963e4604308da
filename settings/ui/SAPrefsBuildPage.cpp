/*
 * Offers the build options as five check boxes and a font text box. The caller loads the members
 * with CopyFrom, DoDataExchange passes them to the controls and back, and CopyTo stores them. The
 * UPX option is turned round on both copies, because the box asks whether to compress while the
 * preference says not to.
 */
#include "settings/ui/SAPrefsBuildPage.h"

#include "settings/Preferences.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CSAPrefsBuildPage::CSAPrefsBuildPage(QWidget* parent)
    : CSAPrefsSubDlg("Build", "PREFERENCES_BUILD", parent),
      m_wizard(new QCheckBox("Build with the publish wizard", this)),
      m_confirm(new QCheckBox("Confirm before building (without the wizard)", this)),
      m_openFolder(new QCheckBox("Open the output folder after the build", this)), m_excludeFonts(new QLineEdit(this)),
      m_reportStatus(new QCheckBox("Report status during the build", this)),
      m_compressRuntime(new QCheckBox("Compress the runtime with UPX", this)) {
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {m_wizard, m_confirm, m_openFolder, m_reportStatus, m_compressRuntime})
        layout->addWidget(box);
    auto* form = new QFormLayout;
    form->addRow("Fonts to leave out of builds:", m_excludeFonts);
    layout->addLayout(form);
    layout->addStretch(1);
}

void CSAPrefsBuildPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_wizard, BuildWithWizard);
    DDX_Check(dx, m_confirm, BuildConfirm);
    DDX_Check(dx, m_openFolder, OpenFolderAfterBuild);
    DDX_Text(dx, m_excludeFonts, ExcludeFonts);
    DDX_Check(dx, m_reportStatus, ReportStatusDuringBuild);
    DDX_Check(dx, m_compressRuntime, m_bCompressRuntime);
}

void CSAPrefsBuildPage::CopyFrom(const CPreferences& prefs) {
    BuildWithWizard = prefs.BuildWithWizard;
    BuildConfirm = prefs.BuildConfirm;
    OpenFolderAfterBuild = prefs.OpenFolderAfterBuild;
    ExcludeFonts = prefs.ExcludeFonts;
    ReportStatusDuringBuild = prefs.ReportStatusDuringBuild;
    // NoUPX 0 ticks the box; 1 or another non-zero value clears it.
    m_bCompressRuntime = prefs.NoUPX == 0 ? 1 : 0;
}

void CSAPrefsBuildPage::CopyTo(CPreferences& prefs) const {
    prefs.BuildWithWizard = BuildWithWizard;
    prefs.BuildConfirm = BuildConfirm;
    prefs.OpenFolderAfterBuild = OpenFolderAfterBuild;
    prefs.ExcludeFonts = ExcludeFonts;
    // Stored as 0 or 1 whatever the member holds, so 2 becomes 1; the four fields above are copied
    // unchanged.
    prefs.ReportStatusDuringBuild = ReportStatusDuringBuild ? 1 : 0;
    // An unticked box gives 1. A NoUPX of 5 loads as 0 and so comes back as 1, even if the box was
    // not touched.
    prefs.NoUPX = m_bCompressRuntime == 0 ? 1 : 0;
}
