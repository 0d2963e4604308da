// The Advanced page of the sheets that edit several files (or folder references) at once: the
// fifteen flags as three-state boxes (indeterminate keeps each entry's own) and the install
// order as its holder's description with a "..." button.
#pragma once

#include "files/MultiPropCheckbox.h"
#include "files/MultiPropInstallOrder.h"
#include "files/ui/FilePropSheet.h"

class CMultiPropTextField;
class CVRKHelpTopicDisplayer;
class QCheckBox;

class CMultiPropAdvanced : public CPropertyPage, public CFilePropHelpSource {
    Q_OBJECT
public:
    CMultiPropAdvanced(bool folder, CVRKHelpTopicDisplayer* help = nullptr, QWidget* parent = nullptr);

    enum Flag {
        compress, supInUse, protect, backup, noCRC, useOrigAttr, readOnly, archive, hidden, system, noRemove, shared,
        regOCX, regTLB, regTTF, flagCount
    };
    // In Flag order.
    CMultiPropCheckbox m_Flags[flagCount];
    CMultiPropInstallOrder m_InstallOrder;
    // 0 the archive list, 1 the external list (its files are never compressed here).
    int m_nViewKind = 0;

    std::string GetHelpTopic() const override {
        return m_folder ? "MULT_FOLDER_REF_PROP_ADVANCED" : "MULT_FILE_PROP_ADVANCED";
    }
    // The attribute boxes are enabled while use-original-attributes is not ticked.
    void ApplyAttributeRule();

    QCheckBox* FlagBox(int flag) const { return m_boxes[flag]; }
    CMultiPropTextField& InstallOrderField() const { return *m_order; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    const bool m_folder;
    CVRKHelpTopicDisplayer* m_help;
    QCheckBox* m_boxes[flagCount];
    CMultiPropTextField* m_order;
};

class CMultiFilePropAdvanced : public CMultiPropAdvanced {
    Q_OBJECT
public:
    explicit CMultiFilePropAdvanced(CVRKHelpTopicDisplayer* help = nullptr) : CMultiPropAdvanced(false, help) {}
};

class CMultiFolderPropAdvanced : public CMultiPropAdvanced {
    Q_OBJECT
public:
    explicit CMultiFolderPropAdvanced(CVRKHelpTopicDisplayer* help = nullptr) : CMultiPropAdvanced(true, help) {}
};
