/*
 * Builds the two tabs of the project file's properties sheet and ties each control to a string
 * member. A caller puts texts into the members, DoDataExchange copies them into the controls or
 * back, and the caller reads the members afterwards. The statistics tab keeps its controls in an
 * array, so its labels, fields and values are matched by position alone.
 */
#include "settings/projectsettings/ui/ProjFilePropsPages.h"

#include "common/ui/VRKEdit.h"
#include "shell/VRKHelpTopicDisplayer.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

// The & letters T, A, C, P, W, E and M differ so that each Alt key reaches one field; QFormLayout
// makes the field its label's buddy. A new row needs a free letter.
CProjFilePropsGeneral::CProjFilePropsGeneral(CVRKHelpTopicDisplayer* help)
    : CPropertyPage("General"), m_help(help), m_fileName(new QLineEdit(this)), m_title(new CVRKEdit(this)),
      m_author(new CVRKEdit(this)), m_company(new CVRKEdit(this)), m_copyright(new CVRKEdit(this)),
      m_url(new CVRKEdit(this)), m_email(new CVRKEdit(this)), m_comments(new QPlainTextEdit(this)) {
    m_fileName->setReadOnly(true);
    m_comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QFormLayout(this);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addRow(tr("File name:"), m_fileName);
    layout->addRow(tr("&Title:"), m_title);
    layout->addRow(tr("&Author:"), m_author);
    layout->addRow(tr("&Company:"), m_company);
    layout->addRow(tr("Co&pyright:"), m_copyright);
    layout->addRow(tr("&Web address:"), m_url);
    layout->addRow(tr("&E-mail address:"), m_email);
    layout->addRow(tr("Co&mments:"), m_comments);
}

void CProjFilePropsGeneral::ShowHelp() {
    if (m_help)
        m_help->ShowTopic("PROJECT_PROP_GENERAL");
}

void CProjFilePropsGeneral::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_fileName, m_strFileName);
    DDX_Text(dx, m_title, m_strTitle);
    DDX_Text(dx, m_author, m_strAuthor);
    DDX_Text(dx, m_company, m_strCompany);
    DDX_Text(dx, m_copyright, m_strCopyright);
    DDX_Text(dx, m_url, m_strURL);
    DDX_Text(dx, m_email, m_strEmail);
    DDX_Text(dx, m_comments, m_strComments);
}

CProjFilePropsStats::CProjFilePropsStats(CVRKHelpTopicDisplayer* help) : CPropertyPage("Statistics"), m_help(help) {
    auto* layout = new QFormLayout(this);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Position decides the pairing: labels[i], m_fields[i] and values[i] in DoDataExchange belong
    // together. Index 4, for example, is the creating version in both arrays. A new row must go in
    // at the same place in both, and the count 6 must change in both loops and in the member
    // array.
    const char* labels[] = {"File size:", "Created:", "Modified:", "Accessed:", "Created with version:",
                            "Last saved with version:"};
    for (int i = 0; i < 6; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setReadOnly(true);
        layout->addRow(tr(labels[i]), m_fields[i]);
    }
}

void CProjFilePropsStats::ShowHelp() {
    if (m_help)
        m_help->ShowTopic("PROJECT_PROP_STATISTICS");
}

void CProjFilePropsStats::DoDataExchange(CDataExchange& dx) {
    std::string* values[] = {&m_strSize,    &m_strCreated,        &m_strModified,
                             &m_strAccessed, &m_strCreatedVersion, &m_strSavedVersion};
    for (int i = 0; i < 6; ++i)
        DDX_Text(dx, m_fields[i], *values[i]);
}
