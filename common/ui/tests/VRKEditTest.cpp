/*
 * Works a CVRKEdit as a user does, through Ctrl keys, menu commands and mouse presses, and checks
 * the text, the selection, the menu states and the remembered browse folder. The fixture supplies
 * a shown and focused field without spell checking. What answers a command, a fake service or a
 * WhenModalShown callback, is set up before the key is sent, because the dialog opens and closes
 * inside PressCtrl and the text is compared right after it.
 */
#include "common/ui/VRKEdit.h"

#include "common/ui/FileReferenceChooser.h"
#include "common/ui/SpellCheckDlg.h"
#include "common/ui/SpellCheckSetup.h"
#include "common/ui/VarListDlg.h"
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// sendEvent delivers at once and does not take ownership, so the events can live on the stack and
// their effect is there when the function returns.
void PressCtrl(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(widget, &release);
}

// Searches depth first, going into submenus, and gives null when the id is not found. An action
// without data reads as 0, so the id looked for must not be 0. The action belongs to its menu and
// is valid only as long as that menu lives.
QAction* Command(QMenu& menu, int id) {
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() == id)
            return action;
        if (action->menu())
            if (QAction* inner = Command(*action->menu(), id))
                return inner;
    }
    return nullptr;
}

bool HasSubmenu(QMenu& menu) {
    for (QAction* action : menu.actions())
        if (action->menu())
            return true;
    return false;
}

// Answers in place of a dialog: it counts the calls and returns a fixed text with true, as if the
// user had chosen it.
class FakeReferenceChooser : public CFileReferenceChooser {
public:
    int calls = 0;
    bool Choose(QWidget*, std::string& text, const CFileReferenceRequest&) override {
        ++calls;
        text = "%SrcDir%\\readme.txt";
        return true;
    }
};

class VRKEditTest : public ::testing::Test {
protected:
    // Spell checking is switched off before show(), so these tests need no dictionary files. The
    // window is made active before setFocus, because a widget has the keyboard focus only in the
    // active window.
    VRKEditTest() {
        m_edit.m_bSpellCheck = false;
        m_edit.show();
        QApplication::setActiveWindow(&m_edit);
        m_edit.setFocus();
    }

    CTestRoots m_roots;
    CTestPrompt m_prompt;
    CVRKEdit m_edit;
};

TEST_F(VRKEditTest, CtrlBInsertsTheChosenVariableAtTheCaretAndUndoTakesItOut) {
    m_edit.m_VariableNames = {"%ProductName%", "%AppFolder%"};
    // The text is C:\\setup with two backslashes, and caret position 3 lies between them. The
    // inserted name therefore ends up with one backslash on each side.
    m_edit.setText("C:\\\\setup");
    m_edit.setCursorPosition(3);
    WhenModalShown([](QWidget* modal) {
        auto* dlg = qobject_cast<CVarListDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Insert Variable");
        dlg->List()->setCurrentItem(dlg->List()->findItems("%AppFolder%", Qt::MatchExactly).front());
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    PressCtrl(&m_edit, Qt::Key_B);
    EXPECT_EQ(m_edit.text(), "C:\\%AppFolder%\\setup");
    // setText clears the undo history, so the insertion is the only step there is to take back.
    m_edit.OnCommand(ID_EDIT_UNDO_CMD);
    EXPECT_EQ(m_edit.text(), "C:\\\\setup");
}

TEST_F(VRKEditTest, WithOnlyFileReferenceOnTheMenuHasNoInsertSubmenuButCtrlRWorks) {
    FakeReferenceChooser chooser;
    // The chooser is declared before the scope that installs it, so it is still alive when the
    // scope ends.
    CServiceScope<CFileReferenceChooser> installed(&chooser);
    m_edit.m_bInsertVariable = m_edit.m_bInsertFilePath = m_edit.m_bInsertFolderPath = false;
    m_edit.setText("x");
    m_edit.setCursorPosition(1);
    std::unique_ptr<QMenu> menu = m_edit.CreateContextMenu();
    EXPECT_FALSE(HasSubmenu(*menu));
    EXPECT_EQ(Command(*menu, ID_INSERT_FILEREFERENCE), nullptr);

    PressCtrl(&m_edit, Qt::Key_B);
    EXPECT_EQ(m_edit.text(), "x") << "a key whose command is off is the line edit's own";
    PressCtrl(&m_edit, Qt::Key_R);
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(m_edit.text(), "x%SrcDir%\\readme.txt");
}

TEST_F(VRKEditTest, MenuCommandsFollowSelectionAndReadOnly) {
    struct Row {
        bool readOnly;
        bool select;
        std::vector<int> enabled;
        const char* why;
    } rows[] = {
        {true, true, {ID_EDIT_COPY_CMD, ID_EDIT_SELECTALL_CMD}, "read-only: only Copy and Select All"},
        {false, true, {ID_EDIT_CUT_CMD, ID_EDIT_COPY_CMD, ID_EDIT_DELETE_CMD, ID_EDIT_SELECTALL_CMD},
         "a selection to cut, copy and delete"},
        {false, false, {ID_EDIT_SELECTALL_CMD}, "nothing selected"},
    };
    // With an empty clipboard Paste must be disabled in each row, whatever was copied before the
    // test. Undo is disabled as well, since setText clears its history; that is why neither id is
    // in a list of enabled commands.
    QApplication::clipboard()->clear();
    for (const Row& row : rows) {
        // setText also drops the selection, so it has to come before setSelection.
        m_edit.setText("some text");
        m_edit.setReadOnly(row.readOnly);
        if (row.select)
            m_edit.setSelection(0, 4);
        else
            m_edit.deselect();
        std::unique_ptr<QMenu> menu = m_edit.CreateContextMenu();
        for (int id : {ID_EDIT_UNDO_CMD, ID_EDIT_CUT_CMD, ID_EDIT_COPY_CMD, ID_EDIT_PASTE_CMD, ID_EDIT_DELETE_CMD,
                       ID_EDIT_SELECTALL_CMD}) {
            // An id that is not in the row's list must still be on the menu, but disabled.
            const bool expected = std::find(row.enabled.begin(), row.enabled.end(), id) != row.enabled.end();
            ASSERT_NE(Command(*menu, id), nullptr);
            EXPECT_EQ(Command(*menu, id)->isEnabled(), expected) << row.why << ", command " << id;
        }
    }
    m_edit.setReadOnly(false);
    m_edit.clear();
    // The temporary menu lives until the end of the full expression, so its action is still valid
    // when isEnabled() is called.
    EXPECT_FALSE(Command(*m_edit.CreateContextMenu(), ID_EDIT_SELECTALL_CMD)->isEnabled()) << "nothing to select";
}

TEST_F(VRKEditTest, RightClickIntoAnUnfocusedFieldSelectsAll) {
    // A second field is needed here so that the focus can be somewhere else. The window owns both
    // fields and deletes them when it goes out of scope.
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new CVRKEdit(&window);
    edit->m_bSpellCheck = false;
    edit->move(0, 40);
    edit->setText("value");
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    ASSERT_FALSE(edit->hasFocus());
    ClickAt(edit, QPoint(5, 5)); // left click: focus, no selection
    EXPECT_FALSE(edit->hasSelectedText());
    // The left click gave the focus to edit, so it is moved away again before the right press.
    other->setFocus();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "value");
}

TEST_F(VRKEditTest, InsertFilePathRemembersItsFolderInsertFolderPathDoesNot) {
    const std::string file = m_roots.Write("docs/readme.txt", "x");
    const std::string folder = m_roots.MakeFolder("pictures");
    WriteProfileString("Prefs", "LastQNBrowseFolder", m_roots.Path());
    m_edit.setText("[]");
    // A selection of length 0 only places the caret, here between the brackets.
    m_edit.setSelection(1, 0);
    WhenModalShown([&](QWidget* modal) {
        auto* dlg = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->directory().absolutePath().toStdString(), m_roots.Path());
        dlg->selectFile(QString::fromStdString(file));
        // accept() is protected in QFileDialog but public in QDialog. The cast makes it callable,
        // and as it is virtual the file dialog's own version still runs.
        static_cast<QDialog*>(dlg)->accept();
    });
    PressCtrl(&m_edit, Qt::Key_F);
    EXPECT_EQ(m_edit.text().toStdString(), "[" + file + "]");
    EXPECT_EQ(GetProfileString("Prefs", "LastQNBrowseFolder"), m_roots / "docs");

    CTestFolderPicker picker;
    picker.QueueFolder(folder);
    // Covers the path without its brackets: it starts at 1 and is as long as the file name
    // inserted above.
    m_edit.setSelection(1, int(file.size()));
    PressCtrl(&m_edit, Qt::Key_D);
    EXPECT_EQ(m_edit.text().toStdString(), "[" + folder + "]") << "the selection is replaced";
    ASSERT_EQ(picker.Questions().size(), 1u);
    // The folder picker starts in the folder that the file dialog stored, yet its own choice,
    // "pictures", is not stored: the profile still holds "docs" afterwards.
    EXPECT_EQ(picker.Questions()[0].initialFolder, m_roots / "docs");
    EXPECT_EQ(GetProfileString("Prefs", "LastQNBrowseFolder"), m_roots / "docs");

    WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    PressCtrl(&m_edit, Qt::Key_F);
    EXPECT_EQ(m_edit.text().toStdString(), "[" + folder + "]") << "Cancel changes nothing";
}

} // namespace
