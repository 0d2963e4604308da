// The Shortcuts page of the sheet that edits several files at once: the seven locations as
// three-state boxes, the start folder, arguments and custom folder as texts of their holders,
// the run mode and the Start-screen pin as lists headed "<<Use original values>>".
#pragma once

#include "files/MultiPropCheckbox.h"
#include "files/MultiPropCombo.h"
#include "files/MultiPropString.h"
#include "files/ui/FilePropSheet.h"

class CMultiPropTextField;
class CVRKHelpTopicDisplayer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CMultiFilePropShortcuts : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    explicit CMultiFilePropShortcuts(CVRKHelpTopicDisplayer* help = nullptr, QWidget* parent = nullptr);

    enum Location { desktop, startup, quickLaunch, startRoot, programs, appFolder, custom, locationCount };
    // In Location order: SCDesk, SCStartup, SCQLaunch, SCStartRoot, SCStartProgs, SCAppFld, SCCust.
    CMultiPropCheckbox m_Locations[locationCount];
    CMultiPropString m_CustSCPath;
    CMultiPropString m_SCWork;
    CMultiPropString m_SCArgs;
    CMultiPropCombo m_IcoShowMd;
    CMultiPropCombo m_SCStartPinOption;

    std::string GetHelpTopic() const override { return "MULT_FILE_PROP_SHORTCUTS"; }
    // The enabled controls, the description hint and the pin choice follow the locations.
    void ApplyShortcutRules();

    QCheckBox* LocationBox(int location) const { return m_boxes[location]; }
    QLineEdit* DescBox() const { return m_desc; }
    QComboBox* PinList() const { return m_pin; }
    QComboBox* RunModeList() const { return m_runMode; }
    CMultiPropTextField& CustomField() const { return *m_custom; }
    CMultiPropTextField& WorkField() const { return *m_work; }
    CMultiPropTextField& ArgsField() const { return *m_args; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CVRKHelpTopicDisplayer* m_help;
    QCheckBox* m_boxes[locationCount];
    CMultiPropTextField* m_custom;
    QLabel* m_pinLabel;
    QComboBox* m_pin;
    QWidget* m_properties;
    QLineEdit* m_desc;
    QLineEdit* m_comment;
    CMultiPropTextField* m_work;
    CMultiPropTextField* m_args;
    QLabel* m_runModeLabel;
    QComboBox* m_runMode;
    QLineEdit* m_hotKey;
};
