// Drives Project > Actions for the window tests that work on its script pages.
#pragma once

#include "codeedit/ui/ScriptPage.h"
#include "designer/tests/DesignProgramFixture.h"

#include <functional>

// Opens Project > Actions in FRAME and runs STEP on its sheet and script page; STEP closes it.
inline void WithActionsDialog(CMainFrame& frame, const std::function<void(CPropertySheet&, CScriptPage&)>& step) {
    bool shown = false;
    WhenModalShown([&](QWidget* window) {
        auto* sheet = dynamic_cast<CPropertySheet*>(window);
        ASSERT_NE(sheet, nullptr);
        auto* page = dynamic_cast<CScriptPage*>(sheet->GetActivePage());
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->Editor(), nullptr);
        DesignProgramFixture::Settle();
        shown = true;
        step(*sheet, *page);
    });
    frame.UpdateCommands();
    frame.Command(32862)->trigger();
    DesignProgramFixture::Settle();
    ASSERT_TRUE(shown);
}
