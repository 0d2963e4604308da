/*
 * Shows a warning message above a read-only, scrollable list of file names. The constructor only
 * creates and arranges the widgets; OnInitDialog then copies the caption, message and names from
 * the public members into them. Changing m_Files later has no effect on the box until FillList is
 * called again.
 */
#include "files/ui/FileListDlg.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

CFileListDlg::CFileListDlg(QWidget* parent) : CDialog(parent) {
    setSizeGripEnabled(true);
    setWindowIcon(QApplication::windowIcon());
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_list = new QPlainTextEdit(this);
    m_list->setReadOnly(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(m_message, 0, 1);
    layout->addWidget(m_list, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // The list's row and the message's column take the extra space when the dialog is enlarged.
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);
    resize(420, 300);
}

bool CFileListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillList();
    m_message->setText(ToQt(m_strMessage));
    setWindowTitle(ToQt(m_strCaption));
    return true;
}

// Replaces the whole text, so it can be called repeatedly. Names "a" and "b" end up as "a\nb\n",
// which shows an empty last line; an empty m_Files empties the box.
void CFileListDlg::FillList() {
    std::string text;
    for (const std::string& file : m_Files)
        text += file + "\r\n";
    // The box breaks lines at "\n" alone.
    m_list->setPlainText(ToQt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
