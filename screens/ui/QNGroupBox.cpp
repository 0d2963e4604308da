/*
 * Shows a group box as a flat Qt frame, takes plain moves and fonts from the screen code and
 * translates them to Qt, and hands input events to the design mode handler first.
 */
#include "screens/ui/QNGroupBox.h"

#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"
#include "screens/ui/DesignModeInput.h"

CQNGroupBox::CQNGroupBox(QWidget* parent, bool designMode) : QGroupBox(parent), m_designMode(designMode) {
    setFlat(true);
}

void CQNGroupBox::MoveWindow(const CRect& rect, bool repaint) {
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint)
        update();
}

bool CQNGroupBox::event(QEvent* event) {
    if (m_designMode && ForwardDesignModeInput(this, event))
        return true;
    return QGroupBox::event(event);
}

void CQNGroupBox::SetWindowText(const std::string& text) {
    // The text is kept with its marks, so GetWindowText returns what was set and not the changed
    // title.
    m_strText = text;
    std::string title;
    // "&Save && Exit" becomes "Save && Exit", and a lone '&' at the end is dropped.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            title += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            title += "&&";
            ++i;
        }
    }
    setTitle(ToQt(title));
}

void CQNGroupBox::SetWindowFont(const CFontSpec& font) { setFont(ToQFont(font)); }

void CQNGroupBox::SetRightToLeft(bool rtl) { setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight); }
