#include "codeedit/ui/LeftOutListDlg.h"

#include "platform/Clipboard.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kFirstWidth = 720, kFirstHeight = 480;

std::string Lines(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += entry + "\r\n";
    return text;
}

} // namespace

CLeftOutListDlg::CLeftOutListDlg(const std::string& notice, const std::vector<std::string>& entries, QWidget* parent)
    : CDialog(parent), m_entries(entries), m_list(new QPlainTextEdit(this)) {
    setWindowTitle(tr("Notice"));
    auto* label = new QLabel(ToQt(notice + "\n" + std::to_string(entries.size()) + " entries"), this);
    label->setWordWrap(true);
    m_list->setReadOnly(true);
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QString text;
    for (const std::string& entry : entries)
        text += ToQt(entry) + '\n';
    text.chop(1);
    m_list->setPlainText(text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* copy = buttons->addButton(tr("&Copy All"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this, [this] { CopyAll(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(kFirstWidth, kFirstHeight);
}

void CLeftOutListDlg::CopyAll() { CClipboard::Current().SetText(Lines(m_entries), true); }

void CLeftOutListDlg::showEvent(QShowEvent* event) {
    CDialog::showEvent(event);
    // Smaller than the screen's work area, and inside it, so that OK and the list's scroll bars
    // are always within reach.
    const QRect area = GetWorkArea(this);
    const QSize frame = frameGeometry().size() - size();
    resize(std::min(width(), area.width() - frame.width()), std::min(height(), area.height() - frame.height()));
    const QSize outer = frameGeometry().size();
    move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
         area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_LeftOutListDlg.cpp"
