// The window of one script inside the main window: it owns the document and its view, shows
// the document's title (as the tab's text) and asks about unsaved changes before it closes.
#pragma once

#include <QMdiSubWindow>
#include <memory>

namespace qnse {

class CQNScriptEditorDoc;
class CQNScriptEditorView;
class CSEDocManager;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CSEDocManager& manager, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CQNScriptEditorDoc& Document() const { return *m_doc; }
    CQNScriptEditorView& View() const { return *m_view; }
    // Closes without asking (after the caller asked).
    void CloseWithoutAsking();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CQNScriptEditorDoc> m_doc;
    CQNScriptEditorView* m_view;
    bool m_asked = false;
};

}  // namespace qnse
