// Asks which build configuration an interactive build uses, opening on the configuration of
// the given name (ignoring case), else the first in sorted order.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class CBuildConfig;
class CBuildConfigManager;
class CBuildConfigSelectorCombo;

class CSelectBuildConfiguration : public CDialog {
    Q_OBJECT
public:
    CSelectBuildConfiguration(const CBuildConfigManager* manager, const std::string& firstShown,
                              QWidget* parent = nullptr);

    // The chosen configuration after OK.
    CBuildConfig* m_pConfig = nullptr;
    CBuildConfigSelectorCombo* Selector() const { return m_selector; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    const CBuildConfigManager* m_manager;
    std::string m_strFirstShown;
    CBuildConfigSelectorCombo* m_selector;
};

// The configuration an interactive build uses: the only one without asking, else the user's
// choice, which becomes ACTIVENAME; null when there is none or the user cancelled. With none
// at all "Invalid project - no build configurations" is shown.
CBuildConfig* ChooseBuildConfiguration(CBuildConfigManager& manager, std::string& activeName,
                                       QWidget* parent = nullptr);
