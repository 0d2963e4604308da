// The sheets that edit the project's event scripts: the Actions sheet (one page per install
// event), the Uninstall Actions sheet (one per uninstall event) and the global functions
// editor. The pages share one change detector, so Cancel asks before changed scripts go; the
// scripts reach the project only after OK, which records an undo state and marks the project
// modified.
#pragma once

#include "codeedit/ui/ScriptPage.h"

class CDesignDoc;
class QWidget;

enum class EventScriptsSheet { actions, uninstallActions };

// Runs the sheet at PAGE; true after OK, and PAGE is then the page that was showing.
bool ShowEventScriptsSheet(CDesignDoc& document, EventScriptsSheet sheet, int& page, QWidget* parent);
// Runs the global functions editor; true after OK.
bool ShowGlobalFunctionsEditor(CDesignDoc& document, QWidget* parent);

// A page for the project's global functions, for a sheet of the owner's own (the Resources
// sheet): the script goes into the project when the sheet closes with OK.
class CGlobalFunctionsPage : public CScriptPage {
    Q_OBJECT
public:
    explicit CGlobalFunctionsPage(CDesignDoc& document);

protected:
    void OnOK() override;

private:
    CDesignDoc& m_document;
};
