/*
 * Edits copies of one filter's values and never changes the filter itself. The caller fills the
 * public members before DoModal and takes them back after IDOK, while DoDataExchange carries them
 * to and from the controls. OnOK checks the name first and keeps the dialog open when it is
 * refused.
 */
#include "files/ui/FilterPropertiesDialog.h"

#include "files/VRKFilterManager.h"
#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFilterPropertiesDialog::CFilterPropertiesDialog(const CVRKFilterManager* filters, const CVRKFilesFilter* edited,
                                                 QWidget* parent)
    : CDialog(parent), m_filters(filters), m_edited(edited) {
    setWindowTitle(QStringLiteral("Filter Properties"));
    m_name = new QLineEdit(this);
    m_property = new QComboBox(this);
    // Names are added in id order so that an item's index is its id, which DoDataExchange relies
    // on: the third entry stands for property 2. Sorting the box would break this.
    for (int id = 0; id < CVRKFilesFilter::propertyCount; ++id)
        m_property->addItem(ToQt(CVRKFilesFilter::GetPropertyName(id)));
    m_rule = new QComboBox(this);
    for (int id = 0; id < CVRKFilesFilter::ruleCount; ++id)
        m_rule->addItem(ToQt(CVRKFilesFilter::GetRuleName(id)));
    m_criteriaLabel = new QLabel(QStringLiteral("&Criteria:"), this);
    m_criteria = new QLineEdit(this);
    m_criteriaLabel->setBuddy(m_criteria);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), m_name);
    form->addRow(QStringLiteral("&Property:"), m_property);
    form->addRow(QStringLiteral("&Rule:"), m_rule);
    form->addRow(m_criteriaLabel, m_criteria);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFilterPropertiesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFilterPropertiesDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (CDesignDoc* doc = CDesignDoc::GetCurrent())
            doc->m_HelpTopics.ShowTopic("FILTER_PROPERTIES");
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(separator);
    layout->addWidget(buttons);
    // Connected last because adding the first item to an empty combo box already signals an index
    // change, and UpdateCriteria uses the criteria controls, which did not exist then.
    connect(m_rule, &QComboBox::currentIndexChanged, this, &CFilterPropertiesDialog::UpdateCriteria);
}

void CFilterPropertiesDialog::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_name, m_strName);
    DDX_CBIndex(dx, m_property, m_nProperty);
    DDX_CBIndex(dx, m_rule, m_nRule);
    DDX_Text(dx, m_criteria, m_strCriteria);
}

bool CFilterPropertiesDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Called directly because a rule of 0 matches the index the box already has and so sends no
    // change signal.
    UpdateCriteria();
    return true;
}

void CFilterPropertiesDialog::UpdateCriteria() {
    const int rule = m_rule->currentIndex();
    // The two emptiness rules compare against nothing. Disabling the field keeps its text, so
    // switching back to another rule brings the criteria back into use.
    const bool needed = rule != CVRKFilesFilter::ruleIsEmpty && rule != CVRKFilesFilter::ruleIsNotEmpty;
    m_criteriaLabel->setEnabled(needed);
    m_criteria->setEnabled(needed);
}

void CFilterPropertiesDialog::OnOK() {
    // The filters file keeps one filter per name (letter case ignored); a nameless or repeated
    // name would be dropped at the next load, so it is refused here.
    const std::string name = FromQt(m_name->text());
    // The name is read from the field, since m_strName still holds the value of the last exchange.
    std::string problem;
    if (name.empty()) {
        problem = "Please give the filter a name.";
    } else if (m_filters) {
        // Finding the edited filter itself is no clash, so its name may stay or change only in
        // letter case. For a new filter m_edited is null and any match is refused.
        const CVRKFilesFilter* same = m_filters->FindFilter(name);
        if (same && same != m_edited)
            problem = "Another filter is already named \"" + same->m_strName + "\". Please choose another name.";
    }
    if (!problem.empty()) {
        ShowMessage(problem, "Notice", MB_OK | MB_ICONEXCLAMATION);
        m_name->setFocus();
        // Leaving before the base OnOK keeps the dialog open with everything the user typed.
        return;
    }
    CDialog::OnOK();
}
