// The project's sheets and tool dialogs behind the design window's commands: each opens over the
// open project with the main window as parent, and after OK the window updates what the sheet
// changed (views, auto-save timer, undo levels, looks).
#pragma once

#include "settings/ui/PreferencesPages.h"
#include "shell/ui/ProjectSheets.h"

#include <map>
#include <functional>

class CMainFrame;

class CDesignSheets : public CProjectSheets, public CPreferencesEffects {
public:
    using Runner = std::function<bool(int& page, CDesignDoc& document, QWidget* parent)>;

    explicit CDesignSheets(CMainFrame& frame);

    bool Provides(Sheet sheet, int page) const override;
    bool Show(Sheet sheet, int& page, CDesignDoc& document, QWidget* parent) override;

    // What the Preferences dialog's changes do in the design window.
    void SetAutoSaveTimer(int minutes) override;
    void SetUndoLevels(int levels) override;
    void ApplyGuiThemes() override;
    void RedrawFileViews() override;

private:
    CMainFrame& m_frame;
    std::map<Sheet, Runner> m_runners;
};
