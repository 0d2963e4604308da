#include "screens/ui/QNGroupBox.h"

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
