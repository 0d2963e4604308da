// The screen editor as a user opens it, through the program's own set-up on the offscreen
// platform: a Custom screen's editor shows the whole screen without a scroll bar, its sheet
// carries the program's icon, and after Insert > Button the cursor and a line under the canvas
// say where the new control goes; every text of the editor, each name in its control chooser
// included, shows whole.
#include "designer/tests/DesignProgramFixture.h"
#include "designer/tests/WindowChecks.h"

#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "screenedit/ui/ScreenEditorWnd.h"
#include "screenedit/ui/ScreenPropsCustom.h"
#include "screenedit/ui/ScreensManagerPage.h"
#include "screens/VRKCtrlBase.h"
#include "shell/ui/ProjectSheets.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

#include <functional>
#include <set>

namespace {

class ScreenEditorJourney : public DesignProgramFixture {
public:
    // Opens the editor of a Custom screen added from the gallery, as a user does, and gives its
    // sheet and page to DRIVE.
    void InEditor(const std::function<void(QWidget& sheet, CScreenPropsCustom& page)>& drive) {
        bool opened = false;
        WhenModalShown([&](QWidget* window) {
            auto* sheet = static_cast<CPropertySheet*>(window);
            CScreensManagerPage* page = ShowFirstScreensList(*sheet);
            ASSERT_NE(page, nullptr);
            AddScreenOfType(*page, "Custom");
            WhenModalShown([&](QWidget* properties) {
                auto* custom = properties->findChild<CScreenPropsCustom*>();
                ASSERT_NE(custom, nullptr);
                if (auto* tabs = properties->findChild<QTabWidget*>())
                    tabs->setCurrentIndex(tabs->indexOf(custom));
                Settle();
                opened = true;
                drive(*properties, *custom);
                static_cast<CPropertySheet*>(properties)->PressButton(IDCANCEL);
            });
            page->OnCommand(ID_SCREENS_PROPERTIES);
            sheet->PressButton(IDCANCEL);
        });
        Frame().ShowSheet(CProjectSheets::screens, 0);
        EXPECT_TRUE(opened);
    }
};

} // namespace

TEST_F(ScreenEditorJourney, TheEditorOpensOnTheWholeScreenAndSaysWhereANewControlGoes) {
    StartProgram();
    InEditor([&](QWidget& properties, CScreenPropsCustom& custom) {
        CScreenEditorWnd* canvas = custom.Canvas();
        EXPECT_EQ(canvas->verticalScrollBar()->maximum(), 0) << "the whole height of the screen shows";
        EXPECT_EQ(canvas->horizontalScrollBar()->maximum(), 0) << "the whole width of the screen shows";
        const auto drawn = canvas->Model().FrameRect();
        const QRect frame(drawn.left, drawn.top, drawn.Width(), drawn.Height());
        EXPECT_TRUE(canvas->viewport()->rect().contains(frame)) << "the drawn window is inside the canvas";
        const QRect screen = properties.screen()->availableGeometry();
        const QRect sheet = properties.frameGeometry();
        EXPECT_TRUE(screen.contains(sheet)) << "the sheet stays on the screen: " << sheet.width() << "x"
                                            << sheet.height() << " on " << screen.width() << "x" << screen.height();
        EXPECT_FALSE(properties.windowIcon().isNull()) << "the program's icon, not the toolkit's";
        EXPECT_TRUE(properties.grab().save(ScreenshotFolder() + "/screen-editor-as-it-opens.png"));

        std::unique_ptr<QMenu> insert(custom.CreateInsertMenu());
        QAction* button = nullptr;
        for (QAction* action : insert->actions())
            if (action->text() == "Button")
                button = action;
        ASSERT_NE(button, nullptr);
        button->trigger();
        EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::CrossCursor) << "before the mouse moves";
        EXPECT_TRUE(custom.AddHint()->isVisible());
        EXPECT_TRUE(custom.AddHint()->text().contains("button")) << custom.AddHint()->text().toStdString();
        EXPECT_TRUE(properties.grab().save(ScreenshotFolder() + "/screen-editor-insert-button.png"));
    });
}

// With controls on the screen, the control chooser shows each of their names whole, as every
// other text of the editor.
TEST_F(ScreenEditorJourney, EveryTextOfTheEditorShowsWholeWithEachControlNameChosen) {
    StartProgram();
    std::set<std::string> cut;
    int names = 0;
    InEditor([&](QWidget& sheet, CScreenPropsCustom& custom) {
        // The canvas's Add menu: a button, a check box and a package tree.
        for (const int command : {33106, 33093, 33110})
            custom.Canvas()->OnCommand(command);
        Settle();
        QComboBox* chooser = custom.ControlList();
        names = chooser->count();
        for (int i = 0; i < chooser->count(); ++i) {
            chooser->setCurrentIndex(i);
            Settle();
            for (const std::string& fault : windowchecks::CutTexts(&sheet))
                cut.insert(fault);
        }
        int longest = 0;
        for (int i = 0; i < chooser->count(); ++i)
            if (chooser->itemText(i).size() > chooser->itemText(longest).size())
                longest = i;
        chooser->setCurrentIndex(longest);
        Settle();
        EXPECT_TRUE(sheet.grab().save(ScreenshotFolder() + "/screen-editor-control-chooser.png"));
    });
    EXPECT_EQ(names, 4) << "the prompt and the three controls placed";
    std::string all;
    for (const std::string& fault : cut)
        all += "\n  " + fault;
    EXPECT_TRUE(cut.empty()) << cut.size() << " cut:" << all;
}
