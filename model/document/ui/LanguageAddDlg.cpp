/*
 * Fills a list with the languages of the document's map that have no match in the project's list,
 * and turns the accepted row back into a pointer to the map's own description. OnInitDialog builds
 * the rows and m_offered side by side, so a row number is also an index into m_offered, and OnOK
 * relies on that. The dialog itself adds nothing to the project; it only hands out the pointer.
 */
#include "model/document/ui/LanguageAddDlg.h"

#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CLanguageAddDlg::CLanguageAddDlg(CDesignDoc& document, const CObjectList<CVRKLanguageMap>& project, QWidget* parent)
    : CDialog(parent), m_document(document), m_project(project) {
    setWindowTitle(QStringLiteral("Add Language"));
    m_list = new QListWidget(this);
    auto* note = new QLabel(QStringLiteral("Languages marked with * have a language module installed."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(note);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { m_document.m_HelpTopics.ShowTopic("ADD_NEW_LANGUAGE"); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CLanguageAddDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const auto& language : m_document.m_LanguageMap.GetLanguages()) {
        const bool present = std::any_of(m_project.begin(), m_project.end(), [&](const auto& listed) {
            return IsSameLanguage(language.get(), listed.get());
        });
        // A skipped language goes into neither list: of map entries A, B and C with B present, C
        // is row 1 and also m_offered[1].
        if (present)
            continue;
        std::string text = language->m_strName;
        if (!language->m_strMsgFile.empty() && PathExists(language->m_strMsgFile))
            text += " *";
        m_list->addItem(ToQt(text));
        m_offered.push_back(language.get());
    }
    return true;
}

void CLanguageAddDlg::OnOK() {
    const int row = m_list->currentRow();
    // A row can be current without being selected, so both are checked; currentRow is -1 when
    // there is no current row.
    if (row < 0 || row >= int(m_offered.size()) || !m_list->item(row)->isSelected()) {
        ShowMessage("Please select the language that you want to add from the list.", "No Language Selected",
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_pSelectedLanguage = m_offered[size_t(row)];
    CDialog::OnOK();
}
