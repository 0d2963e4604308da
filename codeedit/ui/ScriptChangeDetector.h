// Remembers the text each script editor of a sheet started with, so that Cancel can ask
// before changed scripts are thrown away.
#pragma once

#include <QPointer>
#include <string>
#include <vector>

class CQNCodeEditorWnd;
class QWidget;

struct CScriptChangeData {
    std::string m_strStartText;
    QPointer<CQNCodeEditorWnd> m_pEditor;
};

class CScriptChangeDetector {
public:
    static constexpr const char* kConfirmText =
        "You made changes to one or more of the scripts.\r\nAre you sure that you want to cancel?\r\n\r\n"
        "Note: You can turn this confirmation off from\r\nEdit > Preferences.";

    virtual ~CScriptChangeDetector() = default;

    void AddScript(const std::string& text, CQNCodeEditorWnd* editor);
    void RemoveAll() { m_scripts.clear(); }
    // True when an editor that still exists holds a text other than the one it started with.
    bool HasChanges() const;
    // True when the cancel is refused: the preference to confirm is on, a script changed and
    // the answer to the question was not Yes.
    bool ConfirmCancel(QWidget* page) const;

private:
    std::vector<CScriptChangeData> m_scripts;
};
