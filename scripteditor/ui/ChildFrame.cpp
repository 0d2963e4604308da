/*
 * Joins a script's document and view in one tab: the document comes first because the view takes a
 * reference to it, and titleChanged renames the tab. Closing goes through closeEvent, where a
 * refused SaveModified keeps the window open.
 */
#include "scripteditor/ui/ChildFrame.h"

#include "platform/qt/QtText.h"
#include "scripteditor/ui/ScriptEditorDoc.h"
#include "scripteditor/ui/ScriptEditorView.h"

#include <QCloseEvent>

namespace qnse {

CChildFrame::CChildFrame(CSEDocManager& manager, QWidget* parent)
    : QMdiSubWindow(parent), m_doc(std::make_unique<CQNScriptEditorDoc>(manager)) {
    m_view = new CQNScriptEditorView(*m_doc, this);
    setWidget(m_view);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_doc.get(), &CQNScriptEditorDoc::titleChanged, this,
            [this] { setWindowTitle(ToQt(m_doc->GetTitle())); });
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::CloseWithoutAsking() {
    // Set before close(), because closeEvent reads it during that call.
    m_asked = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (!m_asked && !m_doc->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

}  // namespace qnse
