// A window left larger than a 1024x768 screen, or partly off it (as a place saved on a larger
// screen is), opens next time wholly on that screen, through the program's own set-up: the main
// window with its title bar, status bar and Output pane, a property sheet and a dialog. The
// shipped sample opens on that screen at the program's first start, with its recent-project menu.
#include "designer/tests/DesignProgramFixture.h"
#include "designer/tests/ScreenOfSize.h"

#include "common/ui/HistoryEdit.h"
#include "platform/qt/QtPlacement.h"
#include "shell/ui/ProjectSheets.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>

#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

const QSize kScreen(1024, 768);
// A window left at 1000x700 at 141,189 on a larger screen, as the program keeps it for the next start.
const QRect kLargerScreenPlace(141, 189, 1000, 700);

class WindowsFitTheScreenJourney : public DesignProgramFixture {
public:
    static QRect OnScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }
    // What of WINDOW lies outside the available area of its screen; empty when nothing does.
    static std::string Outside(const QWidget& window, const std::vector<const QWidget*>& parts = {}) {
        const QRect area = window.screen()->availableGeometry();
        std::string outside;
        const auto check = [&](const char* what, const QRect& rect) {
            if (!area.contains(rect))
                outside += std::string(what) + " " + std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
                           std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + "; ";
        };
        check("the frame", window.frameGeometry());
        for (const QWidget* part : parts)
            check(part->objectName().isEmpty() ? part->metaObject()->className() : part->objectName().toUtf8().data(),
                  OnScreen(*part));
        return outside;
    }
};

} // namespace

TEST_F(WindowsFitTheScreenJourney, APlaceSavedOnALargerScreenOpensWhollyOnA1024x768Screen) {
    if (!screenofsize::OnScreenOfSize(kScreen, m_t.Path()))
        return;
    StartProgram();
    Frame().Command(CMainFrame::ID_VIEW_OUTPUT)->trigger();
    Frame().setGeometry(kLargerScreenPlace);
    Settle();
    ASSERT_FALSE(Outside(Frame()).empty()) << "the window is left partly off the screen";
    ASSERT_TRUE(Frame().close()) << "closing saves the window's place";
    const CWindowPlacement larger{0, CWindowPlacement::SW_SHOWNORMAL, {-1, -1}, {-1, -1}, {141, 189, 1141, 889}};
    for (const char* name : {"Uninstall_Settings", "ProjRptDlg"})
        ASSERT_TRUE(SaveWindowPlacement(name, larger));
    m_program.reset();

    StartProgram();
    Settle();
    const QRect area = Frame().screen()->availableGeometry();
    EXPECT_EQ(area.size(), kScreen);
    ASSERT_TRUE(Frame().statusBar()->isVisible());
    ASSERT_TRUE(Frame().OutputEdit()->isVisible());
    EXPECT_EQ(Outside(Frame(), {Frame().statusBar(), Frame().OutputEdit()}), "");
    EXPECT_TRUE(Frame().grab().save(ScreenshotFolder() + "/journey-window-fitted-1024x768.png"));

    const struct {
        const char* what;
        std::function<void()> open;
    } windows[] = {
        {"Uninstall Settings", [this] { Frame().ShowSheet(CProjectSheets::uninstallSettings, 0); }},
        {"Tools > Project Report", [this] { Frame().Command(32805)->trigger(); }},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.what);
        std::string outside = "not shown";
        WhenModalShown([&](QWidget* shown) {
            Settle();
            outside = Outside(*shown);
            static_cast<QDialog*>(shown)->reject();
        });
        window.open();
        EXPECT_EQ(outside, "");
    }
}

TEST_F(WindowsFitTheScreenJourney, TheSampleOpensWhollyOnA1024x768ScreenAtTheFirstStart) {
    if (!screenofsize::OnScreenOfSize(kScreen, m_t.Path()))
        return;
    fs::copy(fs::path(VRK_SOURCE_DIR) / "samples", m_t / "project", fs::copy_options::recursive);
    CBuildSwitches switches;
    switches.projectPath = m_t / "project/sample.vrk";
    StartProgram(switches);
    Settle();
    EXPECT_EQ(Outside(Frame(), {Frame().statusBar()}), "");
    EXPECT_TRUE(Frame().grab().save(ScreenshotFolder() + "/journey-sample-1024x768.png"));

    // File > Recent Projects, drawn where it opens over the window.
    QMenu* file = Frame().Menu("&File");
    ASSERT_NE(file, nullptr);
    const QRect title = Frame().menuBar()->actionGeometry(file->menuAction());
    const QPoint below = Frame().menuBar()->mapTo(&Frame(), title.bottomLeft());
    file->popup(Frame().mapToGlobal(below));
    Settle();
    QMenu* recent = Frame().RecentFilesMenu();
    const QRect entry = file->actionGeometry(recent->menuAction());
    ASSERT_FALSE(entry.isEmpty()) << "File holds Recent Projects";
    const QPoint beside = below + entry.topRight();
    recent->popup(Frame().mapToGlobal(beside));
    Settle();
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions()[0]->text().toStdString(), "&1 " + m_t / "project/sample.vrk");
    QPixmap picture = Frame().grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(below, file->grab());
        painter.drawPixmap(beside, recent->grab());
    }
    recent->hide();
    file->hide();
    EXPECT_TRUE(picture.save(ScreenshotFolder() + "/journey-recent-projects-menu.png"));
}
