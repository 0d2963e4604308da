// The "Actions" page of a screen's property sheet: one tab per event of the screen, over the
// screen's own event list. The sheet puts the whole screen back on Cancel, so the page writes
// into the screen directly, including which tab was shown last.
#pragma once

#include "codeedit/ui/ScriptMultiTabsPage.h"

#include <string>

class CVRKScreenBase;

class CScreenEventsPage : public CScriptMultiTabsPage {
    Q_OBJECT
public:
    // HELPTOPIC is the topic of the screen's type, which the sheet's launcher knows.
    CScreenEventsPage(CVRKScreenBase& screen, std::string helpTopic);
    ~CScreenEventsPage() override;

private:
    CVRKScreenBase& m_screen;
};
