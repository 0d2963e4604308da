// Every property sheet of the design program, opened as a user opens it from the window and from
// the pages and views that open sheets of their own: none offers an Apply button. These sheets put
// their contents back when they are cancelled, so an Apply would promise a commit that Cancel
// then takes away; and on the Screens sheet a screen added and "applied" survives no Cancel.
#include "designer/tests/DesignProgramFixture.h"

#include "codeedit/ui/QNCodeEditorWnd.h"
#include "codeedit/ui/ScriptEditorEmbedded.h"
#include "codeedit/ui/ScriptPage.h"
#include "screenedit/ScreenListEdits.h"
#include "settings/projectsettings/ui/AppearanceThemePage.h"
#include "shell/ui/FrameCommands.h"

#include <QComboBox>
#include <QPushButton>

#include <set>

namespace {

class SheetApplyJourney : public DesignProgramFixture {
public:
    // Notes SHEET and whether it offers Apply, opens the sheets its pages open, then cancels it.
    void Walk(CPropertySheet& sheet) {
        Settle();
        const std::string title = sheet.windowTitle().toStdString();
        m_seen.insert(title);
        const QPushButton* apply = sheet.GetButton(ID_APPLY_NOW);
        if (apply && apply->isVisible())
            m_offering.push_back(title);
        for (int index = 0; index < sheet.GetPageCount(); ++index) {
            if (!sheet.SetActivePage(index))
                continue;
            Settle();
            CPropertyPage* page = sheet.GetPage(index);
            if (auto* screens = dynamic_cast<CScreensManagerPage*>(page);
                screens && m_seen.count("Screen Properties") == 0) {
                screens->SelectRows({0});
                OpenNested([screens] { screens->OnCommand(ID_SCREENS_PROPERTIES); });
            }
            if (auto* themes = dynamic_cast<CAppearanceThemePage*>(page);
                themes && m_seen.count("Theme Properties") == 0) {
                themes->ThemeList()->setCurrentIndex(themes->ThemeList()->findText("Meadow"));
                OpenNested([themes] { themes->OnEdit(); });
            }
            if (auto* script = dynamic_cast<CScriptPage*>(page);
                script && script->Editor() &&
                m_seen.count("Action Properties: Dialog.Message") == 0) {
                CQNCodeEditorWnd& code = *script->Editor()->GetCodeEditor();
                code.SetText("Dialog.Message(\"Note\", \"Text\");");
                code.SetSel({{0, 3}, {0, 3}});
                OpenNested([&code] { code.EditAction(); });
            }
        }
        sheet.PressButton(IDCANCEL);
        if (sheet.isVisible())
            static_cast<QDialog&>(sheet).reject();
    }
    // Runs OPEN, walking the sheet it shows.
    void OpenNested(const std::function<void()>& open) {
        WhenModalShown([this](QWidget* window) {
            if (auto* sheet = dynamic_cast<CPropertySheet*>(window))
                Walk(*sheet);
            else if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
        });
        open();
        Settle();
    }

    std::set<std::string> m_seen;
    std::vector<std::string> m_offering;
};

} // namespace

TEST_F(SheetApplyJourney, NoSheetOffersAnApplyThatCancelWouldTakeBack) {
    StartProgram();
    m_t.Write("source/readme.txt", "Read me.");
    AddFolderFiles(m_t / "source");
    m_t.MakeFolder("work");
    Save(m_t / "work/apply.vrk");

    // Every command of the window that opens a sheet, and the views' own.
    std::set<CProjectSheets::Sheet> sheets;
    for (const FrameCommand& command : FrameCommandTable())
        if (command.sheet != CProjectSheets::none && *command.menu &&
            sheets.insert(command.sheet).second)
            OpenNested([&] {
                Frame().UpdateCommands();
                Frame().Command(command.id)->trigger();
            });
    for (int id : {32958, 33051})
        OpenNested([&] { Frame().Command(id)->trigger(); });
    View(0).OnEditSelectAll();
    OpenNested([&] { View(0).OnEditProperties(); });

    for (const char* title :
         {"Screens", "Uninstall Screens", "Screen Properties", "Theme Properties", "Actions",
          "Action Properties: Dialog.Message", "Project Settings", "Build Settings", "Columns",
          "readme.txt Properties"})
        EXPECT_EQ(m_seen.count(title), 1u) << "the walk reached " << title;
    std::string offering;
    for (const std::string& title : m_offering)
        offering += "\n  " + title;
    EXPECT_TRUE(m_offering.empty()) << "sheets that offer Apply:" << offering;
}

// The user's case: a Custom screen added, Apply pressed where it is offered, then Cancel. An
// applied screen is kept; without Apply, Cancel puts the screens back as it promises.
TEST_F(SheetApplyJourney, ACustomScreenAddedOnTheScreensSheetIsNeverLostUnsaid) {
    StartProgram();
    const size_t before = Doc().m_BeforeInstallingScreens.GetCount();
    bool offered = false;
    WhenModalShown([&](QWidget* window) {
        auto* sheet = static_cast<CPropertySheet*>(window);
        CScreensManagerPage* page = ShowFirstScreensList(*sheet);
        ASSERT_NE(page, nullptr);
        AddScreenOfType(*page, "Custom");
        Settle();
        ASSERT_EQ(Doc().m_BeforeInstallingScreens.GetCount(), before + 1) << "the screen was added";
        QPushButton* apply = sheet->GetButton(ID_APPLY_NOW);
        offered = apply && apply->isVisible();
        if (offered)
            apply->click();
        sheet->PressButton(IDCANCEL);
    });
    Frame().ShowSheet(CProjectSheets::screens, 0);
    Settle();
    EXPECT_EQ(Doc().m_BeforeInstallingScreens.GetCount(), offered ? before + 1 : before)
        << (offered ? "the applied screen was lost on Cancel" : "Cancel puts the screens back");
    EXPECT_FALSE(offered) << "the Screens sheet offers no Apply";
}
