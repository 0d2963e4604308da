/*
 * Builds the About dialog from Qt widgets; the version text is composed in the initialiser list,
 * before the body runs, so the label can take m_strVersion, and OK ends the dialog through
 * accept().
 */
#include "scripteditor/ui/AboutDlg.h"

#include "platform/qt/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace qnse {

std::string CAboutDlg::GetVersion() { return QNSE_VERSION; }

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_strVersion("Version: " + GetVersion()) {
    setWindowTitle(tr("About QNScriptEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("QNScriptEditor - the Lua script editor"), this));
    m_version = new QLabel(ToQt(m_strVersion), this);
    layout->addWidget(m_version);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace qnse
