// The view of a script: the Lua code editor window filling it, which reads and writes the
// file itself. Edits mark the document modified; the focus goes on to the editor.
#pragma once

#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/SaveTarget.h"

#include <QWidget>
#include <functional>
#include <string>

namespace qnse {

class CQNScriptEditorDoc;

// The script editor's editor window: after its settings dialog the frame copies the hot keys.
class CScriptEditorWnd : public CQNCodeEditorWnd {
    Q_OBJECT
public:
    explicit CScriptEditorWnd(QWidget* parent);
    void SetSettingsDone(std::function<void()> done) { m_settingsDone = std::move(done); }

protected:
    bool ShowPropertiesDialog() override;

private:
    std::function<void()> m_settingsDone;
};

class CQNCodeEditorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEditorId = 150;

    CQNCodeEditorView(CQNScriptEditorDoc& doc, QWidget* parent = nullptr);

    CQNScriptEditorDoc& GetDocument() const { return m_doc; }
    CScriptEditorWnd* Editor() const { return m_editor; }

    // Writes the text to PATH; false, with the reason, when it was not written. With EXPECTED it
    // replaces only that file, and WRITTEN then describes the file written (see
    // vrk::WriteFileAtomic).
    bool SaveFile(const std::string& path, std::string* reason, const vrk::CSavedFile* expected,
                  vrk::CSavedFile& written);
    // The editor's text or its modified state changed.
    void OnEditorChanged();
    // Loads the document's file (a new document starts empty); false when it cannot be read,
    // and LoadFailure says why.
    virtual bool OnInitialUpdate();
    const std::string& LoadFailure() const { return m_loadFailure; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CQNScriptEditorDoc& m_doc;
    CScriptEditorWnd* m_editor;
    bool m_loading = false;
    std::string m_loadFailure;
};

}  // namespace qnse
