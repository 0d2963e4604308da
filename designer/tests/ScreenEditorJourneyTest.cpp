// The screen editor as a user opens it, through the program's own set-up on the offscreen
// platform: a Custom screen's editor shows the whole screen without a scroll bar, its sheet
// carries the program's icon, and after Insert > Button the cursor and a line under the canvas
// say where the new control goes.
#include "designer/tests/DesignProgramFixture.h"

#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"
#include "screenedit/ui/ScreenEditorWnd.h"
#include "screenedit/ui/ScreenPropsCustom.h"
#include "screenedit/ui/ScreensManagerPage.h"
#include "shell/ui/ProjectSheets.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

namespace {

class ScreenEditorJourney : public DesignProgramFixture {};

} // namespace

TEST_F(ScreenEditorJourney, TheEditorOpensOnTheWholeScreenAndSaysWhereANewControlGoes) {
    StartProgram();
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
            CScreenEditorWnd* canvas = custom->Canvas();
            EXPECT_EQ(canvas->verticalScrollBar()->maximum(), 0) << "the whole height of the screen shows";
            EXPECT_EQ(canvas->horizontalScrollBar()->maximum(), 0) << "the whole width of the screen shows";
            const QRect frame(custom->Canvas()->Model().FrameRect().left, custom->Canvas()->Model().FrameRect().top,
                              custom->Canvas()->Model().FrameRect().Width(),
                              custom->Canvas()->Model().FrameRect().Height());
            EXPECT_TRUE(canvas->viewport()->rect().contains(frame)) << "the drawn window is inside the canvas";
            EXPECT_TRUE(properties->screen()->availableGeometry().contains(properties->frameGeometry()))
                << "the sheet stays on the screen";
            EXPECT_FALSE(properties->windowIcon().isNull()) << "the program's icon, not the toolkit's";
            EXPECT_TRUE(properties->grab().save(ScreenshotFolder() + "/screen-editor-as-it-opens.png"));

            std::unique_ptr<QMenu> insert(custom->CreateInsertMenu());
            QAction* button = nullptr;
            for (QAction* action : insert->actions())
                if (action->text() == "Button")
                    button = action;
            ASSERT_NE(button, nullptr);
            button->trigger();
            EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::CrossCursor) << "before the mouse moves";
            EXPECT_TRUE(custom->AddHint()->isVisible());
            EXPECT_TRUE(custom->AddHint()->text().contains("button")) << custom->AddHint()->text().toStdString();
            EXPECT_TRUE(properties->grab().save(ScreenshotFolder() + "/screen-editor-insert-button.png"));
            static_cast<CPropertySheet*>(properties)->PressButton(IDCANCEL);
        });
        page->OnCommand(ID_SCREENS_PROPERTIES);
        sheet->PressButton(IDCANCEL);
    });
    Frame().ShowSheet(CProjectSheets::screens, 0);
    EXPECT_TRUE(opened);
}
