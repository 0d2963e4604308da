/*
 * Settles which configuration a build runs with and hands it back. ChooseBuildConfiguration
 * handles the cases of no configuration and a single one itself and opens the modal dialog only
 * for two or more. The dialog fills its combo once it is initialised, and OnOK moves the selection
 * into m_pConfig, from which the caller takes both its return value and the new active name.
 */
#include "builder/ui/SelectBuildConfiguration.h"

#include "builder/config/BuildConfigManager.h"
#include "builder/ui/BuildConfigSelectorCombo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CSelectBuildConfiguration::CSelectBuildConfiguration(const CBuildConfigManager* manager,
                                                     const std::string& firstShown, QWidget* parent)
    : CDialog(parent), m_manager(manager), m_strFirstShown(firstShown),
      m_selector(new CBuildConfigSelectorCombo(this)) {
    setWindowTitle(tr("Select Build Configuration"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Which build configuration do you want to use for this build?"), this));
    layout->addWidget(m_selector);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
}

bool CSelectBuildConfiguration::OnInitDialog() {
    CDialog::OnInitDialog();
    m_selector->Fill(m_manager);
    // The combo must be filled first, since a name can only be selected among entries that are
    // there.
    m_selector->SelectConfigByName(m_strFirstShown);
    return true;
}

void CSelectBuildConfiguration::OnOK() {
    CBuildConfig* config = m_selector->GetSelectedConfig();
    // With nothing selected the dialog stays open, so IDOK implies a set m_pConfig, which
    // ChooseBuildConfiguration dereferences without a check.
    if (!config)
        return;
    m_pConfig = config;
    EndDialog(IDOK);
}

CBuildConfig* ChooseBuildConfiguration(CBuildConfigManager& manager, std::string& activeName, QWidget* parent) {
    auto& configs = manager.GetConfigs();
    if (configs.GetCount() == 0) {
        ShowMessage("Invalid project - no build configurations", "Error", MB_OK | MB_ICONERROR);
        return nullptr;
    }
    if (configs.GetCount() == 1)
        return configs[0];
    CSelectBuildConfiguration dialog(&manager, activeName, parent);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    // The name changes only on this path: cancelling, a single configuration and an empty project
    // leave the caller's string as it was.
    activeName = dialog.m_pConfig->Name;
    return dialog.m_pConfig;
}
