// The Conditions page of the file and folder-reference sheets: the build configurations the
// entry is part of, the operating systems it is installed on and its script condition.
#pragma once

#include "builder/config/BuildConfigManager.h"
#include "files/ui/FilePropSheet.h"
#include "settings/OSConditionManager.h"

#include <cstdint>
#include <string>
#include <vector>

class CBuildConfigCheckTreeCtrl;
class COSCheckTreeCtrl;
class CVRKEdit;

class CFilePropConditions : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    explicit CFilePropConditions(QWidget* parent = nullptr);

    // Set by the sheet's builder; read back after OK.
    CBuildConfigNameList m_BuildConfigs;
    OSCondition m_OSCond;
    std::string m_strRTCond;
    bool m_bFolderRef = false;
    // The project's configurations, for the names of the tree.
    const CBuildConfigManager* m_pBuildConfigs = nullptr;
    // Where the OS tree's expanded nodes are remembered between pages (none: not remembered).
    std::vector<uint8_t>* m_pOSTreeStates = nullptr;

    std::string GetHelpTopic() const override {
        return m_bFolderRef ? "FOLDER_REF_PROP_CONDITIONS" : "FILE_PROP_CONDITIONS";
    }
    COSCheckTreeCtrl* OSTree() const { return m_osTree; }
    CBuildConfigCheckTreeCtrl* ConfigTree() const { return m_configTree; }
    CVRKEdit* ConditionEdit() const { return m_condition; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CBuildConfigCheckTreeCtrl* m_configTree;
    COSCheckTreeCtrl* m_osTree;
    CVRKEdit* m_condition;
};
