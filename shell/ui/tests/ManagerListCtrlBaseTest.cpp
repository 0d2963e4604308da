/*
 * Tests a list control that owns its records: how cell texts are cut, how copy, cut and paste
 * carry records as XML text through a clipboard, which commands are enabled, and how column widths
 * persist. RecordList builds a control from names; a test then selects rows, calls a method or
 * sends a key or mouse event, and checks the records along with the rows shown. Tests that use the
 * clipboard install one as their first local, before a list copies or pastes. The column width
 * test sets up its roots first for the same reason.
 */
#include "shell/ui/tests/ListTestRecords.h"

#include "common/ClipboardText.h"
#include "platform/AppProfile.h"
#include "platform/qt/CommandMap.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtClipboard.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Renaming this also means changing the lower-case spellings written out in the paste tests. The
// padding there is computed from its length, now 16 characters.
const std::string kTag = "VRK_TEST_RECORDS";

// A list control over its own records, shown in a window, with a clipboard of the test's own.
struct RecordList {
    // Sizes rise by ten with the row and notes repeat the name, so {"a", "b"} gives a, 0, "note a"
    // and b, 10, "note b". PreSubclassWindow runs before the first Add, so its setup is in place
    // when rows arrive.
    explicit RecordList(std::vector<std::string> names = {}, std::string element = kTag) : ctrl(std::move(element)) {
        ctrl.PreSubclassWindow();
        for (size_t i = 0; i < names.size(); ++i)
            ctrl.Add(new CListTestRecord(names[i], int(i) * 10, "note " + names[i]));
    }
    // Replaces the selection instead of adding to it, so an empty vector just deselects. The same
    // bits serve as state and mask, which switches both on and leaves other state bits alone.
    void Select(std::vector<int> rows) {
        ctrl.DeselectAll();
        for (int row : rows)
            ctrl.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Joins the names in record order without separators, so one string comparison checks count,
    // order and content.
    std::string Names() const {
        std::string names;
        for (const auto& r : ctrl.records)
            names += r->m_name;
        return names;
    }
    // sendEvent delivers the press straight to the control before it returns, so a test can check
    // the effect on the next line and needs no keyboard focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&ctrl, &press);
    }

    CRecordListCtrlBase ctrl;
};

// A separator becomes "-", and whatever follows a tab in an action text is dropped, so that
// "Copy\tCtrl+C" would compare as "Copy".
std::vector<std::string> MenuTexts(QMenu& menu) {
    std::vector<std::string> texts;
    for (QAction* action : menu.actions())
        texts.push_back(action->isSeparator() ? "-" : action->text().section('\t', 0, 0).toStdString());
    return texts;
}

} // namespace

// The limit applies to the finished cell text and the ellipsis comes on top: 300 characters become
// 250 plus three dots, 253 in all. With m_bItemIndexText set, the prefix "0:" uses up two of the
// 250 and leaves 248 for the note.
TEST(ManagerListCtrlBase, CellTextsAreCutAfter250Characters) {
    RecordList list({"a"});
    list.ctrl.records[0]->m_note = std::string(300, 'n');
    list.ctrl.records[0]->m_name = std::string(250, 'm');
    // The fields were changed directly on the record, so the row is redrawn before its text is
    // read back.
    list.ctrl.RedrawItems(0, 0);
    EXPECT_EQ(list.ctrl.GetShownText(0, 1), std::string(250, 'n') + "...");
    EXPECT_EQ(list.ctrl.GetShownText(0, 0), std::string(250, 'm')) << "250 characters fit";

    list.ctrl.m_bItemIndexText = true;
    list.ctrl.RedrawItems(0, 0);
    EXPECT_EQ(list.ctrl.GetShownText(0, 1), "0:" + std::string(248, 'n') + "...") << "texts by row index";
}

TEST(ManagerListCtrlBase, TwoCopiedRowsPasteIntoAnEmptyListAsEqualRecords) {
    CTestClipboard clipboard;
    RecordList source({"alpha", "beta", "gamma"});
    // This note holds what a trip through XML could damage: a CR LF pair, markup characters,
    // quotes and a byte above 127.
    source.ctrl.records[2]->m_note = "line one\r\nline <two> & \"three\"\xE9";
    source.Select({0, 2});
    ASSERT_TRUE(source.ctrl.Copy());
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with the element.
    EXPECT_EQ(GetClipboardText().rfind("<" + kTag + ">", 0), 0u) << GetClipboardText();

    RecordList target;
    ASSERT_TRUE(target.ctrl.CanPaste());
    ASSERT_TRUE(target.ctrl.Paste());
    ASSERT_EQ(target.ctrl.records.GetCount(), 2u);
    EXPECT_EQ(RecordBytes(*target.ctrl.records[0]), RecordBytes(*source.ctrl.records[0]));
    // Source row 2 arrives as target row 1, because the unselected row between is skipped and the
    // order is kept.
    EXPECT_EQ(RecordBytes(*target.ctrl.records[1]), RecordBytes(*source.ctrl.records[2]));
    EXPECT_EQ(target.ctrl.GetItemCount(), 2);
    EXPECT_EQ(target.ctrl.GetShownText(1, 0), "gamma");
    EXPECT_NE(target.ctrl.records[0], source.ctrl.records[0]) << "copies, not the same records";
}

TEST(ManagerListCtrlBase, CopyAndPasteGoThroughTheSystemClipboard) {
    // Installs the Qt clipboard class instead of CTestClipboard, and does so before either list
    // copies or pastes.
    CInstalled<CClipboard, CQtClipboard> clipboard;
    RecordList source({"one", "two"});
    source.Select({1});
    ASSERT_TRUE(source.ctrl.Copy());
    RecordList target({"zero"});
    ASSERT_TRUE(target.ctrl.Paste());
    EXPECT_EQ(target.Names(), "zerotwo");
}

// The tag with both brackets has to end within the first 72 characters. It takes 16 + 2 = 18, so
// 54 spaces put its end exactly at 72 and paste is enabled; with 55 spaces the closing bracket is
// character 73 and paste is disabled. The declaration case needs 45 + 18 = 63 characters and fits.
TEST(ManagerListCtrlBase, PasteIsEnabledOnlyByTheTagWithinTheFirst72Characters) {
    CTestClipboard clipboard;
    struct Case {
        std::string text;
        bool enabled;
        const char* why;
    };
    const std::string decl = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";
    const std::vector<Case> cases = {
        {"<" + kTag + "><Count>0</Count></" + kTag + ">", true, "the list's own element"},
        {"<vrk_test_records></vrk_test_records>", true, "letter case is ignored"},
        {decl + "<" + kTag + ">", true, "after a short declaration"},
        {std::string(72 - kTag.size() - 2, ' ') + "<" + kTag + ">", true, "ending exactly at character 72"},
        {std::string(72 - kTag.size() - 1, ' ') + "<" + kTag + ">", false, "starting too late"},
        {"<OTHER_RECORDS></OTHER_RECORDS>", false, "another list's element"},
        {"plain text", false, "no element at all"},
        {"", false, "an empty clipboard"},
    };
    RecordList list({"a"});
    RecordList noClipboard({"a"}, "");
    for (const Case& c : cases) {
        CopyTextToClipboard(c.text);
        EXPECT_EQ(list.ctrl.CanPaste(), c.enabled) << c.why;
        // An action keeps its enabled state until something sets it, so the command is updated
        // after the clipboard has changed and before isEnabled is read.
        list.ctrl.Commands().Update(CManagerListCtrlBase::ID_LIST_PASTE);
        EXPECT_EQ(list.ctrl.Commands().Action(CManagerListCtrlBase::ID_LIST_PASTE)->isEnabled(), c.enabled) << c.why;
        EXPECT_FALSE(noClipboard.ctrl.CanPaste()) << "a list without a clipboard element never pastes";
    }
}

TEST(ManagerListCtrlBase, HostileClipboardTextChangesNothing) {
    CTestClipboard clipboard;
    const std::string open = "<" + kTag + ">", close = "</" + kTag + ">";
    const std::string record = "<Record><Name>x</Name><Size>1</Size></Record>";
    struct Case {
        std::string text;
        const char* why;
    };
    // Passing the quick tag check is not enough. The lower-case element enables paste in the test
    // above, yet Paste refuses it here, since reading the records needs the exact letter case. A
    // count of 3 with two records fails, and so does a missing count. A broken second record also
    // discards the good first one: a paste takes effect as a whole or not at all.
    const std::vector<Case> cases = {
        {open + "<Count>1</Count>" + record, "not well formed: the element never closes"},
        {open + "<Count>1</Count><Record><Name>x</Record>" + close, "not well formed: crossed tags"},
        {open + "\x01\xFF<<>>&&;" + std::string(200'000, '<') + close, "not XML after the tag, and huge"},
        {"<vrk_test_records><Count>1</Count>" + record + "</vrk_test_records>", "the tag in another letter case"},
        {"<Outer>" + open + "<Count>1</Count>" + record + close + "</Outer>", "the element is not at the top"},
        {open + "<Count>99999999999999999999</Count>" + record + record + close, "a huge count"},
        {open + "<Count>3</Count>" + record + record + close, "a count the records do not reach"},
        {open + "<Count>2</Count>" + record + "<Record><Size>5</Size></Record>" + close, "a broken second record"},
        {open + close, "no count"},
    };
    RecordList list({"a", "b"});
    list.Select({1});
    const std::vector<uint8_t> before = ListBytes(list.ctrl.records);
    // Each text is tried by a direct call, which must return false, and by Ctrl+V. The bytes were
    // taken once before the loop, so a partial paste by either route would show.
    for (const Case& c : cases) {
        CopyTextToClipboard(c.text);
        EXPECT_FALSE(list.ctrl.Paste()) << c.why;
        list.Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(ListBytes(list.ctrl.records), before) << c.why;
        EXPECT_EQ(list.ctrl.GetItemCount(), 2) << c.why;
    }
}

// Deleting from the highest row down keeps the remaining indexes valid: taking out row 0 first
// would turn rows 2 and 3 into 1 and 2. The copied text still has the rows from top to bottom, so
// pasting after b gives "bacd".
TEST(ManagerListCtrlBase, CutCopiesThenDeletesTheSelectedRowsLastFirst) {
    CTestClipboard clipboard;
    RecordList list({"a", "b", "c", "d"});
    list.Select({0, 2, 3});
    ASSERT_TRUE(list.ctrl.Cut());
    EXPECT_EQ(list.Names(), "b");
    EXPECT_EQ(list.ctrl.GetItemCount(), 1);
    list.Select({0});
    ASSERT_TRUE(list.ctrl.Paste());
    EXPECT_EQ(list.Names(), "bacd");

    list.ctrl.DeselectAll();
    EXPECT_FALSE(list.ctrl.Cut()) << "nothing selected";
    EXPECT_FALSE(list.ctrl.DeleteSelected());

    // A known text goes in first, so a copy or cut that wrote to the clipboard would show up in
    // the comparison below.
    CopyTextToClipboard("kept");
    RecordList noClipboard({"a"}, "");
    noClipboard.Select({0});
    EXPECT_FALSE(noClipboard.ctrl.Copy());
    EXPECT_FALSE(noClipboard.ctrl.Cut());
    noClipboard.Key(Qt::Key_C, Qt::ControlModifier);
    noClipboard.Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(GetClipboardText(), "kept") << "Ctrl+C and Ctrl+X do nothing";
    EXPECT_EQ(noClipboard.Names(), "a");
}

// The first part checks which entries the menu contains: without a clipboard element Cut, Copy and
// Paste are left out, and without moving both move entries go together with their separator. The
// second part checks which commands are enabled for a given selection.
TEST(ManagerListCtrlBase, ContextMenuOffersWhatTheListAllows) {
    CTestClipboard clipboard;
    struct Case {
        std::string element;
        bool move;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {kTag, true, {"Add", "Replace...", "-", "Cut", "Copy", "Paste", "Delete", "-", "Move Up", "Move Down"}},
        {"", true, {"Add", "Replace...", "-", "Delete", "-", "Move Up", "Move Down"}},
        {kTag, false, {"Add", "Replace...", "-", "Cut", "Copy", "Paste", "Delete"}},
    };
    for (const Case& c : cases) {
        RecordList list({"a", "b"}, c.element);
        list.ctrl.EnableMoveItems(c.move);
        // Created without a parent, so no Qt object will delete the menu and the unique_ptr has
        // to.
        std::unique_ptr<QMenu> menu(list.ctrl.CreateContextMenu(nullptr));
        EXPECT_EQ(MenuTexts(*menu), c.entries);
    }

    RecordList list({"a", "b", "c"});
    list.ctrl.EnableMoveItems(true);
    // Updates the command before reading it, so that the answer reflects the selection at the time
    // of the call.
    auto enabled = [&list](int id) {
        list.ctrl.Commands().Update(id);
        return list.ctrl.Commands().Action(id)->isEnabled();
    };
    using C = CManagerListCtrlBase;
    list.ctrl.DeselectAll();
    EXPECT_TRUE(enabled(C::ID_LIST_ADD));
    for (int id : {C::ID_LIST_EDIT, C::ID_LIST_CUT, C::ID_LIST_COPY, C::ID_LIST_DELETE, C::ID_LIST_MOVE_UP,
                   C::ID_LIST_MOVE_DOWN})
        EXPECT_FALSE(enabled(id)) << id << " with nothing selected";
    list.Select({0});
    EXPECT_TRUE(enabled(C::ID_LIST_EDIT));
    EXPECT_FALSE(enabled(C::ID_LIST_MOVE_UP)) << "the first row";
    EXPECT_TRUE(enabled(C::ID_LIST_MOVE_DOWN));
    list.Select({2});
    EXPECT_TRUE(enabled(C::ID_LIST_MOVE_UP));
    EXPECT_FALSE(enabled(C::ID_LIST_MOVE_DOWN)) << "the last row";
    // Edit and Move Down were enabled for row 0 alone and are refused once row 1 joins it, while
    // Delete takes both rows and leaves "c".
    list.Select({0, 1});
    EXPECT_FALSE(enabled(C::ID_LIST_EDIT));
    EXPECT_FALSE(enabled(C::ID_LIST_MOVE_DOWN)) << "two rows";
    EXPECT_TRUE(enabled(C::ID_LIST_DELETE));
    EXPECT_TRUE(list.ctrl.Commands().Execute(C::ID_LIST_DELETE));
    EXPECT_EQ(list.Names(), "c");
    EXPECT_FALSE(list.ctrl.Commands().Execute(C::ID_LIST_EDIT)) << "a disabled command does not run";
    EXPECT_EQ(list.ctrl.edits, 0);

    list.ctrl.resize(300, 200);
    list.ctrl.show();
    // sendEvent returns after the event has been handled. A menu that ran its own loop until
    // closed would no longer be visible at the check below, so it has to open without blocking. It
    // must also be a child of the control for findChild to see it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), list.ctrl.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(list.ctrl.viewport(), &event);
    auto* shown = list.ctrl.findChild<QMenu*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible()) << "the right button opens the menu";
    shown->close();
}

TEST(ManagerListCtrlBase, KeysRunTheirCommandsAndTellTheParent) {
    CTestClipboard clipboard;
    RecordList list({"a", "b"});
    std::vector<int> notified;
    QObject::connect(&list.ctrl, &CManagerListCtrlBase::notifyParent, [&notified](int code) { notified.push_back(code); });
    list.Select({0});
    list.Key(Qt::Key_Space);
    EXPECT_EQ(list.ctrl.edits, 1);
    // Row 0 stays selected when "new" is added at the end, so Ctrl+C copies a and Delete removes
    // it, which turns "abnew" into "bnew". Ctrl+V with row 1 selected then gives "bnewa".
    list.Key(Qt::Key_Insert);
    EXPECT_EQ(list.Names(), "abnew");
    list.Key(Qt::Key_C, Qt::ControlModifier);
    list.Key(Qt::Key_Delete);
    EXPECT_EQ(list.Names(), "bnew");
    list.Select({1});
    list.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(list.Names(), "bnewa");
    // The parentheses build five zeros, for Space, Insert, Ctrl+C, Delete and Ctrl+V; braces would
    // build the two values 5 and 0.
    EXPECT_EQ(notified, std::vector<int>(5, 0)) << "one notice with code 0 for each key";

    // The middle one of three rows can go both up and down, so both commands are enabled. Two of
    // the four keys run each of them.
    list.Select({1});
    list.Key(Qt::Key_Up, Qt::ControlModifier);
    list.Key(Qt::Key_N, Qt::ControlModifier);
    list.Key(Qt::Key_Down, Qt::ControlModifier);
    list.Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(list.ctrl.movesUp, 2);
    EXPECT_EQ(list.ctrl.movesDown, 2);
    EXPECT_EQ(list.ctrl.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), unsigned(LVIS_SELECTED | LVIS_FOCUSED))
        << "a key that ran a command does not also move the focus";
}

// itemEdited depends on the result of the edit, not on the double click: with editResult false the
// edit still runs and its count reaches 2, but the signal count stays at 1.
TEST(ManagerListCtrlBase, DoubleClickEditsTheOneSelectedRow) {
    RecordList list({"a", "b"});
    int edited = 0;
    QObject::connect(&list.ctrl, &CManagerListCtrlBase::itemEdited, [&edited] { ++edited; });
    list.ctrl.resize(400, 200);
    list.ctrl.show();
    // The rectangle is asked for after resize and show, when the view has its layout, so that the
    // click lands on row 1.
    const QPoint second = list.ctrl.visualRect(list.ctrl.model()->index(1, 0)).center();
    ClickAt(list.ctrl.viewport(), second, true);
    EXPECT_EQ(list.ctrl.edits, 1);
    EXPECT_EQ(edited, 1);
    list.ctrl.editResult = false;
    ClickAt(list.ctrl.viewport(), second, true);
    EXPECT_EQ(list.ctrl.edits, 2);
    EXPECT_EQ(edited, 1) << "an edit that did nothing is not reported";
}

// A saved 21 wins even over a wider current 120, but a saved 10 is treated like a missing one: the
// column keeps its current width, raised to 20 if it is narrower.
TEST(ManagerListCtrlBase, ColumnWidthsAreKeptByIndexAndSmallSavedWidthsYield) {
    // Declared first so that it outlives the lists: locals are destroyed in reverse order, and a
    // list's widths have to reach the profile by the time it is gone.
    CTestRoots roots;
    {
        RecordList list;
        list.ctrl.SetColumnWidthsSection("Slides");
        list.ctrl.LoadColumnWidths();
        EXPECT_EQ(list.ctrl.GetColumnWidth(0), 120) << "nothing saved: the wider current width stays";
        EXPECT_EQ(list.ctrl.GetColumnWidth(1), 20) << "nothing saved: a narrow column gets 20";
        list.ctrl.SetColumnWidth(0, 10);
        list.ctrl.SetColumnWidth(1, 240);
    }
    // The inner scope has destroyed the list, so its widths must be in the profile now, with the
    // column index as the key.
    EXPECT_EQ(GetProfileInt("Slides", "0", -1), 10);
    EXPECT_EQ(GetProfileInt("Slides", "1", -1), 240);
    {
        RecordList list;
        list.ctrl.SetColumnWidthsSection("Slides");
        list.ctrl.LoadColumnWidths();
        EXPECT_EQ(list.ctrl.GetColumnWidth(0), 120) << "a saved 10 yields to the current 120";
        EXPECT_EQ(list.ctrl.GetColumnWidth(1), 240);
    }
    WriteProfileInt("Slides", "0", 21);
    // The profile now holds 21 for column 0, so the 120 below shows that loading did not look
    // there before the section was set.
    RecordList list;
    list.ctrl.LoadColumnWidths();
    EXPECT_EQ(list.ctrl.GetColumnWidth(0), 120) << "without a section nothing is read";
    list.ctrl.SetColumnWidthsSection("Slides");
    list.ctrl.LoadColumnWidths();
    EXPECT_EQ(list.ctrl.GetColumnWidth(0), 21);
}
