// The Conditions page of the sheets that edit several entries at once: configurations and
// operating systems that only some entries have show a fourth (mixed) state that leaves each
// entry as it is; the script condition is its holder's description with a "..." button.
#pragma once

#include "builder/config/MultiPropBuildConfigs.h"
#include "files/MultiPropOS.h"
#include "files/MultiPropString.h"
#include "files/ui/FilePropSheet.h"

class CBuildConfigCheckTreeCtrl;
class CMultiPropTextField;
class COSCheckTreeCtrl;
class CVRKHelpTopicDisplayer;

class CMultiPropConditions : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    explicit CMultiPropConditions(bool folder, CVRKHelpTopicDisplayer* help = nullptr, QWidget* parent = nullptr);

    CMultiPropOS m_OSCond;
    // Its manager is set by the sheet's builder (the tree takes its names from it too).
    CMultiPropBuildConfigs m_BuildConfigs;
    CMultiPropString m_RTCond;

    std::string GetHelpTopic() const override {
        return m_folder ? "MULT_FOLDER_REF_PROP_CONDITIONS" : "MULT_FILE_PROP_CONDITIONS";
    }
    COSCheckTreeCtrl* OSTree() const { return m_osTree; }
    CBuildConfigCheckTreeCtrl* ConfigTree() const { return m_configTree; }
    CMultiPropTextField& ConditionField() const { return *m_condition; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    const bool m_folder;
    CVRKHelpTopicDisplayer* m_help;
    CBuildConfigCheckTreeCtrl* m_configTree;
    COSCheckTreeCtrl* m_osTree;
    CMultiPropTextField* m_condition;
};
