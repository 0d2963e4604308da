/*
 * Connects the Help button and F1 to one handler, which asks the active page for its topic and
 * passes it to the help displayer.
 */
#include "files/ui/FilePropSheet.h"

#include "shell/VRKHelpTopicDisplayer.h"

#include <QPushButton>
#include <QShortcut>

CFilePropSheet::CFilePropSheet(const std::string& caption, CVRKHelpTopicDisplayer* help, QWidget* parent)
    : CPropertySheet(caption, parent), m_help(help) {
    SetApplyButton(false);
    GetButton(IDHELP)->show();
    setSizeGripEnabled(true);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &CFilePropSheet::OnHelp);
}

std::string CFilePropSheet::ActiveHelpTopic() const {
    // The cast goes sideways from the page to the interface it also inherits; a page without that
    // interface, or no page, gives null and so an empty topic.
    const auto* source = dynamic_cast<const CFilePropHelpSource*>(GetActivePage());
    return source ? source->GetHelpTopic() : std::string();
}

void CFilePropSheet::OnHelp() {
    const std::string topic = ActiveHelpTopic();
    if (m_help && !topic.empty())
        m_help->ShowTopic(topic);
}
