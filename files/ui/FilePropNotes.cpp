/*
 * Shows an entry's notes in a plain text edit and converts line ends on the way in and out.
 */
#include "files/ui/FilePropNotes.h"

#include "platform/qt/QtText.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CFilePropNotes::CFilePropNotes(QWidget* parent) : CPropertyPage("Notes", parent) {
    m_edit = new QPlainTextEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Notes:"), this));
    layout->addWidget(m_edit, 1);
}

bool CFilePropNotes::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The project file keeps line ends as "\r\n"; the edit shows them as plain line breaks.
    QString text = ToQt(m_strNotes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(text);
    return true;
}

void CFilePropNotes::OnOK() {
    // A page that was never created never loaded the notes into its edit, so saving from it would
    // replace them with empty text.
    if (!IsCreated())
        return;
    QString text = m_edit->toPlainText();
    // The edit returns bare "\n" line ends, so this cannot double a "\r": "a\nb" becomes "a\r\nb".
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    m_strNotes = FromQt(text);
}
