// The Requirements page of the Project Settings sheet: the operating systems the setup accepts,
// the least memory, screen size and colour depth, administrator rights, and whether a machine
// that falls short gets a warning or the setup stops. The page holds copies; Fill and Store
// are the sheet's copies in and back after OK.
#pragma once

#include "platform/qt/PropertySheet.h"

class COSCheckTreeCtrl;
class CVRKHelpTopicDisplayer;
class CVRKSetupRequirements;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CSetupRequirementsPage : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kMaxSize = 32000;
    static constexpr int kMaxColorDepth = 256;

    explicit CSetupRequirementsPage(CVRKHelpTopicDisplayer* help = nullptr);

    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    int m_nColorDepth = 0;
    int m_nRAM = 0;
    int m_bAdminReq = 0;
    // 0 warn and continue, 1 notify and abort.
    int m_nAction = -1;

    void Fill(const CVRKSetupRequirements& requirements);
    void Store(CVRKSetupRequirements& requirements) const;
    void ShowHelp() override;

    COSCheckTreeCtrl* Tree() const { return m_tree; }
    QLineEdit* MemoryEdit() const { return m_ram; }
    QLineEdit* WidthEdit() const { return m_width; }
    QLineEdit* HeightEdit() const { return m_height; }
    QLineEdit* DepthEdit() const { return m_depth; }
    QCheckBox* AdminCheck() const { return m_admin; }
    QRadioButton* ActionRadio(int index) const { return m_action[index]; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    CVRKHelpTopicDisplayer* m_help;
    COSCheckTreeCtrl* m_tree;
    QLineEdit* m_ram;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLineEdit* m_depth;
    QCheckBox* m_admin;
    QRadioButton* m_action[2];
};
