// A property page with one tab per event of a screen, each tab an embedded script editor.
// The events' scripts, carets and bookmarks are written back into the event records when the
// sheet closes, whether with OK or Cancel; the owner keeps them only after OK. At most 30
// events get a tab.
#pragma once

#include "codeedit/ui/ScriptChangeDetector.h"
#include "codeedit/ui/ScriptEditorEmbedded.h"
#include "platform/qt/PropertySheet.h"

#include <array>
#include <string>

class CQNActionEditorObject;
class CQNEvent;
class QTabWidget;
template <class T> class CObjectList;

class CScriptMultiTabsPage : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kMaxTabs = 30;

    explicit CScriptMultiTabsPage(const std::string& title = "Actions");
    ~CScriptMultiTabsPage() override;

    QTabWidget* TabControl() const { return m_TabCtrl; }
    // The editor of a tab; null beyond the tabs built.
    CScriptEditorEmbedded* Editor(int tab) const;
    CScriptChangeDetector& ChangeDetector() { return m_ChangeDetector; }
    void ShowHelp() override;

    // The owner's events (not owned); null builds no tab.
    CObjectList<CQNEvent>* m_pEvents = nullptr;
    // The tab to show; after the sheet, the one last shown.
    int m_nShowTab = 0;
    std::string m_strHelpTopic;
    // The screen's control constants, handed to every editor (not owned).
    const CObjectList<CQNActionEditorObject>* m_pCtrlConstants = nullptr;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool CanCancel() override;
    void OnOK() override { SaveScripts(); }
    void OnCancel() override { SaveScripts(); }
    // Makes each tab's editor; tests give ones with their own dialogs.
    virtual CScriptEditorEmbedded* MakeEditor() { return new CScriptEditorEmbedded; }

private:
    void BuildTabs();
    void ShowSelectedTab();
    // A tab was chosen: refused while the shown script fails the automatic syntax check.
    void OnTabChanged(int index);
    void FocusCurrentEditor();
    // Writes each editor's text, caret and bookmarks into its event.
    void SaveScripts();

    CScriptChangeDetector m_ChangeDetector;
    QTabWidget* m_TabCtrl;
    std::array<CScriptEditorEmbedded*, kMaxTabs> m_Editors{};
};
