// Edits one file filter: its name, the property it tests, the rule and the criteria. The
// criteria is greyed (and keeps its text) while the rule needs none.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class CVRKFilesFilter;
class CVRKFilterManager;
class QComboBox;
class QLabel;
class QLineEdit;

class CFilterPropertiesDialog : public CDialog {
    Q_OBJECT
public:
    // FILTERS and EDITED let OK refuse a name that another filter of the list already has.
    explicit CFilterPropertiesDialog(const CVRKFilterManager* filters = nullptr,
                                     const CVRKFilesFilter* edited = nullptr, QWidget* parent = nullptr);

    std::string m_strName;
    int m_nProperty = -1;
    int m_nRule = -1;
    std::string m_strCriteria;

    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* PropertyCombo() const { return m_property; }
    QComboBox* RuleCombo() const { return m_rule; }
    QLineEdit* CriteriaEdit() const { return m_criteria; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void UpdateCriteria();

    const CVRKFilterManager* m_filters;
    const CVRKFilesFilter* m_edited;
    QLineEdit* m_name;
    QComboBox* m_property;
    QComboBox* m_rule;
    QLabel* m_criteriaLabel;
    QLineEdit* m_criteria;
};
