/*
 * Checks how scripts travel from events or page members into editors and back when a property
 * sheet closes, and when a sheet or tab refuses to be left. A page takes its script before the
 * sheet is shown, the test edits through the page's editor, and PressButton ends the sheet as a
 * user would. Pages hand their text back on Cancel as well as on OK; ShowEventScriptsSheet is what
 * keeps cancelled texts out of the project. The two preferences of the shared document decide
 * whether faulty scripts hold a page and whether Cancel asks first.
 */
#include "codeedit/ui/tests/ScriptEditorFixture.h"

#include "codeedit/ui/EventScriptsSheet.h"
#include "codeedit/ui/ScriptChangeDetector.h"
#include "codeedit/ui/ScriptFilesListCtrl.h"
#include "codeedit/ui/ScriptMultiTabsPage.h"
#include "codeedit/ui/ScriptPage.h"
#include "common/QNEvent.h"
#include "common/ui/QNResizePropSheet.h"
#include "platform/ObjectList.h"
#include "platform/qt/ModalDriver.h"
#include "settings/GlobalIncludeLuaFile.h"

#include <QTabWidget>

namespace {

// A Lua block without its "end", so the syntax check must reject it.
const char* kFaulty = "if x then\r\n";

// Swaps in the editor whose file dialogs answer from the test, through the same factory method
// that the real page uses.
class CTestScriptPage : public CScriptPage {
public:
    using CScriptPage::CScriptPage;

protected:
    CScriptEditorEmbedded* MakeEditor() override { return new CAnsweringEmbeddedEditor; }
};

class CTestTabsPage : public CScriptMultiTabsPage {
protected:
    CScriptEditorEmbedded* MakeEditor() override { return new CAnsweringEmbeddedEditor; }
};

// The sheet owns the two pages, so the plain pointers to them are valid only as long as the sheet
// exists. Closing it with a button does not delete it, which is why tests can still read the
// pages' scripts afterwards.
class ScriptPagesTest : public ScriptEditorTestBase {
protected:
    // Two pages sharing a detector in a shown sheet.
    void OpenTwoPages() {
        // The pages have no parent: the sheet deletes them.
        m_sheet = std::make_unique<CQNResizePropSheet>("Actions");
        m_first = new CTestScriptPage("On Startup");
        m_second = new CTestScriptPage("On Shutdown");
        for (CScriptPage* page : {m_first, m_second}) {
            page->m_pChangeDetector = &m_detector;
            m_sheet->AddPage(page);
        }
        // Set before show(), because the first page has its editor as soon as the sheet is shown.
        m_first->m_strScript = "a = 1";
        m_second->m_strScript = "b = 2";
        m_sheet->show();
        ASSERT_NE(m_first->Editor(), nullptr);
    }
    // The sheet goes first, and the pages and editors with it, while the document still exists.
    void TearDown() override {
        m_sheet.reset();
        ScriptEditorTestBase::TearDown();
    }

    // Declared before the sheet, so that it outlives the pages that point to it.
    CScriptChangeDetector m_detector;
    CScriptPage* m_first = nullptr;
    CScriptPage* m_second = nullptr;
    std::unique_ptr<CQNResizePropSheet> m_sheet;
};

// Each case builds its own detector, editor and prompt, so neither changes nor messages carry over
// to the next.
TEST_F(ScriptPagesTest, CancelAsksOnlyWithThePreferenceAndARealChange) {
    struct Case {
        const char* why;
        int confirm;
        bool typeAndUndo;  // the text is typed and undone back
        bool changed;
        bool asked;
    };
    for (const Case& c : {Case{"a change with the preference on", 1, false, true, true},
                          Case{"a change undone", 1, true, false, false},
                          Case{"the preference off", 0, false, true, false},
                          Case{"nothing changed", 1, false, false, false}}) {
        SCOPED_TRACE(c.why);
        m_doc->m_Preferences.ConfirmScriptCancel = c.confirm;
        CScriptChangeDetector detector;
        CAnsweringEmbeddedEditor editor;
        editor.m_strScriptText = "x = 1";
        ASSERT_TRUE(editor.Create(nullptr));
        // Gives the detector the original text together with the editor whose text it is to be
        // compared with.
        detector.AddScript("x = 1", editor.GetCodeEditor());
        CQNCodeEditorWnd& code = *editor.GetCodeEditor();
        if (c.changed || c.typeAndUndo) {
            // "x = 1" has 5 characters, so the caret stands at its end and the typed 0 makes "x =
            // 10". Undo brings back "x = 1", which must not count as a change.
            code.SetSel({{0, 5}, {0, 5}});
            code.InsertTextAtCaret("0");
        }
        if (c.typeAndUndo)
            code.undo();
        EXPECT_EQ(detector.HasChanges(), c.changed);
        CTestPrompt prompt;
        prompt.QueueAnswer(IDNO);
        // True means that the sheet must stay open. The queued answer is No, so the result is true
        // exactly in the case where the question is asked.
        EXPECT_EQ(detector.ConfirmCancel(nullptr), c.asked);
        EXPECT_EQ(prompt.Messages().size(), c.asked ? 1u : 0u);
    }
}

TEST_F(ScriptPagesTest, NoKeepsTheSheetAndYesClosesItWithTheEditedTexts) {
    m_doc->m_Preferences.ConfirmScriptCancel = 1;
    OpenTwoPages();
    m_first->Editor()->GetCodeEditor()->SetText("a = 100");
    m_prompt.QueueAnswer(IDNO);
    m_sheet->PressButton(IDCANCEL);
    EXPECT_TRUE(m_sheet->isVisible());
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, CScriptChangeDetector::kConfirmText);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Confirm");
    // The mask drops the icon and default button bits and leaves the set of buttons.
    EXPECT_EQ(m_prompt.Messages()[0].type & MB_TYPEMASK, unsigned(MB_YESNO));

    // The first No left the sheet and its edits as they were, so the same Cancel can be pressed
    // again.
    m_prompt.QueueAnswer(IDYES);
    m_sheet->PressButton(IDCANCEL);
    EXPECT_FALSE(m_sheet->isVisible());
    EXPECT_EQ(m_sheet->result(), IDCANCEL);
    EXPECT_EQ(m_first->m_strScript, "a = 100") << "the page hands the text back on Cancel too";
    EXPECT_EQ(m_second->m_strScript, "b = 2") << "a page never shown keeps its text";
}

// The check runs whenever the page is to be left, be it for another page or by OK.
TEST_F(ScriptPagesTest, AutoSyntaxCheckKeepsAFaultyPage) {
    m_doc->m_Preferences.AutoSyntaxCheck = 1;
    OpenTwoPages();
    m_first->Editor()->GetCodeEditor()->SetText(kFaulty);
    EXPECT_FALSE(m_sheet->SetActivePage(1));
    EXPECT_EQ(m_sheet->GetActiveIndex(), 0);
    m_sheet->PressButton(IDOK);
    EXPECT_TRUE(m_sheet->isVisible()) << "nor does OK close the sheet";
    EXPECT_FALSE(m_prompt.Messages().empty()) << "the check names the error";

    // The faulty text is still there. That the switch now succeeds shows that the preference is
    // read at each switch and not once at opening.
    m_doc->m_Preferences.AutoSyntaxCheck = 0;
    EXPECT_TRUE(m_sheet->SetActivePage(1));
}

TEST_F(ScriptPagesTest, ThePageHandsBackTextAndCaretAfterOK) {
    OpenTwoPages();
    CQNCodeEditorWnd& code = *m_first->Editor()->GetCodeEditor();
    code.SetText("a = 1\r\nb = 2\r\n");
    code.SetSel({{1, 3}, {1, 3}});
    m_sheet->PressButton(IDOK);
    EXPECT_EQ(m_sheet->result(), IDOK);
    EXPECT_EQ(m_first->m_strScript, "a = 1\r\nb = 2\r\n");
    EXPECT_EQ(m_first->m_nCaretLine, 1);
    EXPECT_EQ(m_first->m_nCaretColumn, 3);
}

// Opens and closes a sheet of event tabs over one list of events, which lasts through the whole
// test. That way a second Open shows what the first Close stored.
class ScriptTabsTest : public ScriptEditorTestBase {
protected:
    // Numbers start at 0 in each call: event 2 is named "Event 2" and holds the script "-- 2".
    void AddEvents(int count) {
        for (int i = 0; i < count; ++i)
            m_events.AddTail(new CQNEvent("Event " + std::to_string(i), "-- " + std::to_string(i), ""));
    }
    void Open() {
        m_sheet = std::make_unique<CQNResizePropSheet>("Screen Properties");
        m_page = std::make_unique<CTestTabsPage>();
        m_page->m_pEvents = &m_events;
        m_page->m_nShowTab = m_showTab;
        m_sheet->AddPage(m_page.get());
        m_sheet->show();
    }
    // The tab last shown is read before the page is deleted, and Open passes it to the next page.
    void Close(int button) {
        m_sheet->PressButton(button);
        m_showTab = m_page->m_nShowTab;
        m_page.reset();
        m_sheet.reset();
    }
    // Serves tests that leave the sheet open. The page goes before the sheet that shows it, and
    // both go before the document.
    void TearDown() override {
        m_page.reset();
        m_sheet.reset();
        ScriptEditorTestBase::TearDown();
    }

    CObjectList<CQNEvent> m_events;
    int m_showTab = 0;
    std::unique_ptr<CQNResizePropSheet> m_sheet;
    std::unique_ptr<CTestTabsPage> m_page;
};

// The confirm preference is off here, so Cancel closes the sheet without a question.
TEST_F(ScriptTabsTest, ScriptsCaretsAndBookmarksReachTheEventsAfterOKAndCancel) {
    AddEvents(3);
    for (const int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Cancel");
        Open();
        ASSERT_EQ(m_page->TabControl()->count(), 3);
        EXPECT_EQ(m_page->TabControl()->tabText(2).toStdString(), "Event 2");
        m_page->TabControl()->setCurrentIndex(1);
        CQNCodeEditorWnd& code = *m_page->Editor(1)->GetCodeEditor();
        // The button's number makes the text differ between the two rounds, so the second cannot
        // pass on what the first one stored.
        const std::string text = "x = " + std::to_string(button) + "\r\ny = 2\r\nz = 3";
        code.SetText(text);
        code.SetBookmarks({0, 2});
        code.SetSel({{2, 1}, {2, 1}});
        Close(button);
        const CQNEvent& event = *m_events.GetAt(1);
        EXPECT_EQ(event.m_strScript, text);
        EXPECT_EQ(event.m_nCaretLine, 2);
        EXPECT_EQ(event.m_nCaretColumn, 1);
        // The event keeps bookmarks as unsigned numbers while the editor returns int, hence the
        // two vector types in this test.
        EXPECT_EQ(event.m_bookmarks, (std::vector<uint32_t>{0, 2}));
        EXPECT_EQ(m_showTab, 1);
        EXPECT_EQ(m_events.GetAt(0)->m_strScript, "-- 0") << "untouched tabs keep their scripts";
    }
    // Reopened: the last tab shown, the caret where it was left.
    Open();
    EXPECT_EQ(m_page->TabControl()->currentIndex(), 1);
    const CCodeRange caret = m_page->Editor(1)->GetCodeEditor()->GetSel();
    EXPECT_EQ(caret.start.line, 2);
    EXPECT_EQ(caret.start.column, 1);
    EXPECT_EQ(m_page->Editor(1)->GetCodeEditor()->GetBookmarks(), (std::vector<int>{0, 2}));
}

// A sheet without events must open and close too. With 32 events, numbered 0 to 31, the 30 tabs
// end at index 29, and events 30 and 31 get no tab.
TEST_F(ScriptTabsTest, AtMostThirtyTabsAndNoneWithoutEvents) {
    Open();
    EXPECT_EQ(m_page->TabControl()->count(), 0);
    Close(IDOK);
    AddEvents(32);
    Open();
    EXPECT_EQ(m_page->TabControl()->count(), CScriptMultiTabsPage::kMaxTabs);
    m_page->TabControl()->setCurrentIndex(29);
    m_page->Editor(29)->GetCodeEditor()->SetText("changed");
    Close(IDOK);
    EXPECT_EQ(m_events.GetAt(29)->m_strScript, "changed");
    // An event beyond the last tab keeps its script when the sheet closes with OK.
    EXPECT_EQ(m_events.GetAt(31)->m_strScript, "-- 31");
}

TEST_F(ScriptTabsTest, AFaultyScriptRefusesTheTabSwitch) {
    m_doc->m_Preferences.AutoSyntaxCheck = 1;
    AddEvents(2);
    Open();
    m_page->Editor(0)->GetCodeEditor()->SetText(kFaulty);
    m_page->TabControl()->setCurrentIndex(1);
    // The tab control itself must return to the faulty tab, and the remembered tab must agree with
    // it.
    EXPECT_EQ(m_page->TabControl()->currentIndex(), 0);
    EXPECT_EQ(m_page->m_nShowTab, 0);
    EXPECT_FALSE(m_prompt.Messages().empty());
    // Once the script is correct, the same switch goes through.
    m_page->Editor(0)->GetCodeEditor()->SetText("x = 1");
    m_page->TabControl()->setCurrentIndex(1);
    EXPECT_EQ(m_page->m_nShowTab, 1);
}

TEST_F(ScriptTabsTest, CancelAsksAboutAChangedTab) {
    m_doc->m_Preferences.ConfirmScriptCancel = 1;
    AddEvents(2);
    Open();
    // The changed tab is not the current one, so the question must take account of tabs in the
    // background.
    m_page->Editor(1)->GetCodeEditor()->SetText("changed");
    m_prompt.QueueAnswer(IDNO);
    m_sheet->PressButton(IDCANCEL);
    EXPECT_TRUE(m_sheet->isVisible());
    EXPECT_EQ(m_prompt.Messages().size(), 1u);
}

// A page hands its text back even on Cancel, so this checks the step after it: the event's script
// and the modified flag may change only when the sheet returns with OK.
TEST_F(ScriptPagesTest, ScriptsReachTheProjectOnlyAfterOK) {
    CQNEvent& startup = *m_doc->m_ProjectData.FindEvent(kEventOnStartup);
    startup.m_strScript = "old";
    // Cleared after the script was set directly, so that the flag later tells what the sheet did.
    m_doc->SetModifiedFlag(false);
    // Cancel comes first, because it has to find the script still "old" and the project
    // unmodified; after OK neither holds.
    for (const int button : {IDCANCEL, IDOK}) {
        std::vector<std::string> titles;
        // Set anew in each round and before the call below, which does not return until the sheet
        // is closed.
        WhenModalShown([&](QWidget* window) {
            auto* sheet = static_cast<CPropertySheet*>(window);
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                titles.push_back(sheet->GetPage(i)->GetTitle());
            // The first page is the startup event's, as the list of titles below confirms.
            auto* page = static_cast<CScriptPage*>(sheet->GetPage(0));
            ASSERT_NE(page->Editor(), nullptr);
            page->Editor()->GetCodeEditor()->SetText("new");
            sheet->PressButton(button);
        });
        int page = 0;
        EXPECT_EQ(ShowEventScriptsSheet(*m_doc, EventScriptsSheet::actions, page, nullptr), button == IDOK);
        EXPECT_EQ(titles, (std::vector<std::string>{kEventOnStartup, kEventOnPreInstall, kEventOnInstallError,
                                                    kEventOnPostInstall, kEventOnShutdown}))
            << "every install event but the global functions";
        EXPECT_EQ(startup.m_strScript, button == IDOK ? "new" : "old");
        EXPECT_EQ(m_doc->IsModified(), button == IDOK);
    }
}

// The list holds b.lua at index 0 and two spellings of a.lua at 1 and 2. Counting from the start
// gives 2, counting from index 2 gives 1, and the first match is at 1.
TEST(ScriptFilesListCtrl, FileNamesAreFoundWithoutRegardToCase) {
    CObjectList<CGlobalIncludeLuaFile> files;
    for (const char* path : {"C:\\b.lua", "C:\\A.LUA", "c:\\a.lua"})
        files.AddTail(new CGlobalIncludeLuaFile)->Filename = path;
    CScriptFilesListCtrl list;
    list.SetList(&files);
    list.InitColumns();
    EXPECT_EQ(list.CountItemsByFileName("C:\\a.lua"), 2);
    EXPECT_EQ(list.CountItemsByFileName("C:\\a.lua", 2), 1);
    EXPECT_EQ(list.FindItemByFileName("C:\\a.lua"), 1);
    EXPECT_EQ(list.FindItemByFileName("C:\\c.lua"), -1);
    EXPECT_EQ(list.FindItemByData(files.GetAt(2)), 2);
    // The search starts at the given index, so item 0 is not found from 1 on, and -1 stands for no
    // match.
    EXPECT_EQ(list.FindItemByData(files.GetAt(0), 1), -1);
    files.GetAt(0)->BuildConfigs = {"Debug", "Release"};
    // Several configurations are joined by a comma without a space.
    EXPECT_EQ(list.GetColumnText(files.GetAt(0), 1, "Build Configurations"), "Debug,Release");
    EXPECT_EQ(list.GetColumnText(files.GetAt(0), 0, "Filename"), "C:\\b.lua");
    EXPECT_EQ(list.GetColumnText(files.GetAt(0), 0, "filename"), "") << "column names are compared exactly";
}

} // namespace
