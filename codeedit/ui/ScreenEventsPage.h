// The "Actions" page of a screen's property sheet: one tab per event of the screen, over the
// screen's own event list. The sheet puts the whole screen back on Cancel, so the page writes
// into the screen directly, including which tab was shown last.
#pragma once

#include "codeedit/ui/ScriptMultiTabsPage.h"

class CVRKScreenBase;

class CScreenEventsPage : public CScriptMultiTabsPage {
    Q_OBJECT
public:
    explicit CScreenEventsPage(CVRKScreenBase& screen);
    ~CScreenEventsPage() override;

private:
    CVRKScreenBase& m_screen;
};

// For the screen property sheet's registration of its events page.
CPropertyPage* MakeScreenEventsPage(CVRKScreenBase& screen);
