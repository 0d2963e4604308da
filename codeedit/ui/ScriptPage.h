// A property page that edits one event script in the embedded script editor. The owner sets
// the script text, the help topic and, optionally, the sheet's change detector,
// and after the sheet closes (OK or Cancel alike) reads the text and the caret back; it keeps
// them only after OK. With the automatic syntax check on, a script that does not compile keeps
// its page.
#pragma once

#include "codeedit/ui/ScriptEditorEmbedded.h"
#include "platform/qt/PropertySheet.h"

#include <string>

class CScriptChangeDetector;

// Shared by the script pages on leaving a page or tab: false (the editor focused, the text as
// typed) when the project cannot hold a character of the script or, with the automatic syntax
// check on, when the script does not compile.
bool ScriptCanLeavePage(CScriptEditorEmbedded& editor);

class CScriptPage : public CPropertyPage {
    Q_OBJECT
public:
    explicit CScriptPage(const std::string& title, int caretLine = 0, int caretColumn = 0);
    ~CScriptPage() override;

    // The embedded editor once the page has been shown; null before.
    CScriptEditorEmbedded* Editor() const { return m_Editor; }
    void ShowHelp() override;

    std::string m_strScript;
    std::string m_strHelpTopic;
    // A caption over the editor in place of the event's variables (a script of no event).
    std::string m_strLabelText;
    // The copy of the text the page opened with.
    std::string m_strStartScript;
    CScriptChangeDetector* m_pChangeDetector = nullptr;
    // The event whose script this is (not owned), for its variables and bookmarks; optional.
    CQNEvent* m_pEvent = nullptr;
    int m_nCaretLine;
    int m_nCaretColumn;

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;
    bool CanCancel() override;
    void OnOK() override { SaveScript(); }
    void OnCancel() override { SaveScript(); }
    // Escape in the script closes the sheet as it does anywhere else in it (Cancel asks first
    // when a script changed), unless it closes the editor's own list or tip.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Makes the embedded editor; tests give one with their own dialogs.
    virtual CScriptEditorEmbedded* MakeEditor() { return new CScriptEditorEmbedded; }

private:
    // Reads the text and the caret back while the editor exists.
    void SaveScript();

    CScriptEditorEmbedded* m_Editor = nullptr;
};
