// The code editor of the Actions sheet keeps its set-up when the code preferences file in the
// user's folder is not a preferences file, through the program's own set-up on the offscreen
// platform: its code-tip key (Ctrl+Shift+Space) stays, and its font and undo limit are those it
// has without the file.
#include "designer/tests/DesignProgramFixture.h"

#include "codeedit/CodeCommands.h"
#include "codeedit/CodeHotKeys.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "common/DirectoryManager.h"
#include "platform/qt/ModalDriver.h"

#include <fstream>
#include <optional>

namespace {

// What the Actions sheet's code editor was set up with.
struct EditorSetUp {
    CCodeHotKeyTable hotKeys;
    std::optional<int> fontHeight;
    int undoLimit = 0;
};

class CodePreferencesJourney : public DesignProgramFixture {
public:
    // Project > Actions opened and closed again; what its code editor had.
    EditorSetUp ActionsEditor() {
        EditorSetUp seen;
        bool found = false;
        WhenModalShown([&](QWidget* sheet) {
            auto* editor = sheet->findChild<CQNCodeEditorWnd*>();
            if (editor) {
                found = true;
                seen.hotKeys = CCodeSenseCtrl::HotKeyTable();
                if (editor->GetCodeFont())
                    seen.fontHeight = editor->GetCodeFont()->lfHeight;
                seen.undoLimit = editor->GetUndoLimit();
            }
            SendKey(sheet, Qt::Key_Escape);
        });
        Frame().Command(32862)->trigger();
        EXPECT_TRUE(found) << "the Actions sheet has its code editor";
        return seen;
    }
};

} // namespace

// The editor's font and undo limit are those it has without any file; its code-tip key, which
// the editor sets up for itself, stays.
TEST_F(CodePreferencesJourney, APreferencesFileWithoutItsRootChangesNothingInTheActionsEditor) {
    StartProgram();
    const std::string file = GetProgramFolder(5) + "/_codeprefs.xml";
    std::filesystem::remove(file);
    const EditorSetUp without = ActionsEditor();

    std::filesystem::create_directories(GetProgramFolder(5));
    std::ofstream(file) << "<Settings><Font><lfHeight>-30</lfHeight></Font><HotKeys/>"
                           "<UndoLevels><UndoLimit>5</UndoLimit></UndoLevels></Settings>";
    const EditorSetUp rootless = ActionsEditor();
    EXPECT_EQ(rootless.hotKeys.FindCommand({HOTKEYF_CONTROL | HOTKEYF_SHIFT, ' '}), CMD_CODETIP);
    EXPECT_EQ(rootless.fontHeight, without.fontHeight);
    EXPECT_NE(rootless.fontHeight, std::optional<int>(-30));
    EXPECT_EQ(rootless.undoLimit, without.undoLimit);
}
