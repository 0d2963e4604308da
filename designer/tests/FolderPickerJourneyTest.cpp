// The folder pickers as a user meets them, through the program's own set-up on the offscreen
// platform: a picker opens at its folder, expanded and scrolled to it, however far down the tree
// it lies and however late the folders above it load; the theme picker opens at the users'
// themes folder, or at the nearest folder above it while it does not exist yet.
#include "designer/tests/DesignProgramFixture.h"

#include "common/DirectoryManager.h"
#include "platform/FolderPicker.h"
#include "platform/qt/ModalDriver.h"
#include "shell/ui/ShellFolderDialog.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTreeView>

#include <functional>

namespace fs = std::filesystem;

namespace {

class FolderPickerJourney : public DesignProgramFixture {
protected:
    // Whether the picker's selection is FOLDER and its row shows in the tree once the folders
    // above it have loaded, and still shows a while later, when folders that load late could
    // have scrolled it away. The folders load on another thread, which a busy machine may hold
    // back for seconds, so each sight is waited for rather than timed: the later one too, since
    // a late row may have arrived a moment before the look and the view follows it shortly.
    static bool ShowsSelected(CShellFolderDialog& picker, const fs::path& folder) {
        QTreeView* tree = picker.Tree();
        const auto shown = [&] {
            return fs::path(picker.SelectedFolder()) == folder &&
                   tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()));
        };
        const auto settle = [](qint64 ms, const std::function<bool()>& done) {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < ms && !done()) {
                QCoreApplication::processEvents();
                QThread::msleep(20);
            }
        };
        settle(30000, shown);
        settle(1500, [] { return false; });
        settle(5000, shown);
        return shown();
    }
};

} // namespace

TEST_F(FolderPickerJourney, APickerOpensScrolledToItsFolderWithTheFolderExpanded) {
    StartProgram();
    // Far down the tree: many folders above it in its own folder.
    for (int i = 0; i < 60; ++i)
        m_t.MakeFolder("pick/f" + std::to_string(100 + i));
    const fs::path folder = m_t.MakeFolder("pick/f159");
    m_t.MakeFolder("pick/f159/inner");
    bool seen = false;
    WhenModalShown([&](QWidget* window) {
        auto* picker = qobject_cast<CShellFolderDialog*>(window);
        ASSERT_NE(picker, nullptr);
        seen = true;
        EXPECT_TRUE(ShowsSelected(*picker, folder)) << "the selected folder is in sight";
        EXPECT_TRUE(picker->Tree()->isExpanded(picker->Tree()->currentIndex())) << "its folders show";
        EXPECT_TRUE(picker->grab().save(ScreenshotFolder() + "/folder-picker-opens-at-its-folder.png"));
        static_cast<QDialog*>(picker)->reject();
    });
    std::string chosen;
    CFolderPicker::Current()->Pick("Select Folder", folder.string(), BIF_RETURNONLYFSDIRS | BIF_EDITBOX, chosen);
    EXPECT_TRUE(seen);
}

TEST_F(FolderPickerJourney, TheMissingThemePickerOpensAtTheUsersThemesFolder) {
    StartProgram();
    fs::path expected = GetProgramFolder(2);
    while (!fs::is_directory(expected) && expected.has_parent_path() && expected != expected.parent_path())
        expected = expected.parent_path();
    bool seen = false;
    WhenModalShown([&](QWidget* window) {
        auto* picker = qobject_cast<CShellFolderDialog*>(window);
        ASSERT_NE(picker, nullptr);
        seen = true;
        EXPECT_TRUE(ShowsSelected(*picker, expected)) << "opens at " << expected;
        static_cast<QDialog*>(picker)->reject();
    });
    m_prompt->QueueAnswer(IDOK);
    EXPECT_EQ(Doc().m_Themes.LocateMissingTheme("Gone"), nullptr);
    EXPECT_TRUE(seen);
}
