/*
 * These tests check the edits behind the screen list and the small lookups of the attributes
 * dialog. The list tests start from three screens X, Y and Z and pass rows as plain indexes, then
 * compare the names in order and the returned row or rows to select. Copy and paste go through a
 * text document, so pasting can be tested with hand-written text as well. Command states need no
 * screens at all, only a row count, the selected rows and whether the clipboard holds screens.
 */
#include "screenedit/ScreenAttributes.h"
#include "screenedit/ScreenListEdits.h"
#include "screenedit/tests/GalleryFixture.h"

#include <algorithm>

namespace {

// Fills the list with X, Y and Z, all of type 100. Each screen gets the document's languages, so
// that a test can select German on it and set a text there.
class ScreenListEditsTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        for (const char* name : {"X", "Y", "Z"}) {
            auto* screen = new CGalleryTestScreen(100);
            screen->SetName(name);
            screen->UpdateLanguages(&m_doc->m_Languages);
            m_list.AddTail(screen);
        }
    }
    std::vector<std::string> Names() const { return GetScreenNames(m_list); }

    CObjectList<CVRKScreenBase> m_list;
};

TEST(ScreenListCommandsTest, CommandsFollowTheSelection) {
    // Rows 0..2 of three; the columns are no row, the middle row, the first row, two rows.
    const std::vector<std::vector<int>> selections = {{}, {1}, {0}, {0, 2}};
    struct Case {
        int command;
        bool enabled[4];
    };
    // Commands that act on one screen need exactly one selected row. Cut, copy, remove and
    // deselect need at least one. Move up is also refused for row 0, while move down is allowed
    // there because two rows follow.
    const Case cases[] = {
        {ID_SCREENS_CUT, {false, true, true, true}},
        {ID_SCREENS_COPY, {false, true, true, true}},
        {ID_SCREENS_REMOVE, {false, true, true, true}},
        {ID_SCREENS_DESELECT_ALL, {false, true, true, true}},
        {ID_SCREENS_SELECT_ALL, {true, true, true, true}},
        {ID_SCREENS_ADD, {true, true, true, true}},
        {ID_SCREENS_MOVE_UP, {false, true, false, false}},
        {ID_SCREENS_MOVE_DOWN, {false, true, true, false}},
        {ID_SCREENS_PROPERTIES, {false, true, true, false}},
        {ID_SCREENS_PREVIEW, {false, true, true, false}},
        {ID_SCREENS_ADD_TO_GALLERY, {false, true, true, false}},
        {ID_SCREENS_IMPORT_LANGUAGE, {false, true, true, false}},
        {ID_SCREENS_EXPORT_FIRST + 1, {false, true, true, false}},
    };
    for (const Case& c : cases)
        for (size_t i = 0; i < selections.size(); ++i) {
            SScreenListState state;
            state.rows = 3;
            state.selected = selections[i];
            EXPECT_EQ(IsScreenListCommandEnabled(c.command, state), c.enabled[i]) << c.command << " column " << i;
        }
    SScreenListState all;
    // With every row selected there is nothing left to select. A list of one row cannot move it
    // either way, and paste depends on the clipboard alone, not on the selection.
    all.rows = 2;
    all.selected = {0, 1};
    EXPECT_FALSE(IsScreenListCommandEnabled(ID_SCREENS_SELECT_ALL, all));
    SScreenListState one;
    one.rows = 1;
    one.selected = {0};
    EXPECT_FALSE(IsScreenListCommandEnabled(ID_SCREENS_MOVE_UP, one));
    EXPECT_FALSE(IsScreenListCommandEnabled(ID_SCREENS_MOVE_DOWN, one));
    EXPECT_FALSE(IsScreenListCommandEnabled(ID_SCREENS_PASTE, one));
    one.clipboardHasScreens = true;
    EXPECT_TRUE(IsScreenListCommandEnabled(ID_SCREENS_PASTE, one));
}

TEST(ScreenListCommandsTest, PastedNamesAreFreeWhateverTheirCase) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        const char* expected;
    };
    // A free name is kept as it is. Otherwise a two-digit number is added, or counted on if the
    // name already ends in one: Ready 05 becomes Ready 06, not Ready 05 01. With Welcome and
    // welcome 01 taken, the next is Welcome 02.
    const Case cases[] = {
        {"Welcome", {"Other"}, "Welcome"},
        {"Welcome", {"WELCOME"}, "Welcome 01"},
        {"Welcome", {"Welcome", "welcome 01"}, "Welcome 02"},
        {"Ready 05", {"Ready 05"}, "Ready 06"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakePastedScreenName(c.name, c.names), c.expected) << c.name;
}

TEST_F(ScreenListEditsTest, PasteInsertsInClipboardOrderWithFreeNames) {
    m_list[0]->GetLanguageManager().SelectLanguage(7, {1});
    m_list[0]->GetLanguageManager().SetMessage("IDS_HEADER_TEXT", "Kopf");
    // Rows 0 and 2 are copied, so the text holds X and Z. The same text is pasted twice below, and
    // the numbers continue from 01 to 02.
    const std::string text = CopyScreensToText(m_list, {0, 2});
    ASSERT_NE(text.find("<VRK7_CB_SCREENS>"), std::string::npos);
    EXPECT_EQ(CopyScreensToText(m_list, {}), "");

    // The return value gives the rows of the new screens. Inserting at 1 puts them at 1 and 2 and
    // pushes Y and Z down.
    EXPECT_EQ(PasteScreensFromText(m_list, text, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"X", "X 01", "Z 01", "Y", "Z"}));
    // The texts come along in every language.
    m_list[1]->GetLanguageManager().SelectLanguage(7, {1});
    EXPECT_EQ(m_list[1]->GetLanguageManager().GetMessage("IDS_HEADER_TEXT"), "Kopf");

    // A position past the end appends: the list has five screens by now, so the new rows are 5 and
    // 6.
    EXPECT_EQ(PasteScreensFromText(m_list, text, 99), (std::vector<int>{5, 6}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"X", "X 01", "Z 01", "Y", "Z", "X 02", "Z 02"}));

    // Nothing from a text that is not a screens document; a screen of no known type is skipped.
    EXPECT_TRUE(PasteScreensFromText(m_list, "<Other><Screen><Type>100</Type></Screen></Other>", 0).empty());
    EXPECT_TRUE(PasteScreensFromText(m_list, "not xml", 0).empty());
    // The skipped screen takes up no row, so Good lands at 0 although it is second in the text.
    EXPECT_EQ(PasteScreensFromText(m_list,
                                   "<VRK7_CB_SCREENS><Screen><Type>102</Type><Name>Bad</Name></Screen>"
                                   "<Screen><Type>100</Type><Name>Good</Name></Screen></VRK7_CB_SCREENS>",
                                   0),
              (std::vector<int>{0}));
    EXPECT_EQ(m_list[0]->GetName(), "Good");
}

TEST_F(ScreenListEditsTest, RemoveMoveAndDropKeepTheOrderAndTheRowToSelect) {
    // The last argument is the direction. The first row cannot go up nor the last one down; the
    // call returns false then.
    EXPECT_FALSE(MoveScreen(m_list, 0, -1));
    EXPECT_TRUE(MoveScreen(m_list, 0, 1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Y", "X", "Z"}));
    EXPECT_FALSE(MoveScreen(m_list, 2, 1));

    // Row 0 dragged below row 2, then row 2 dragged to the top.
    EXPECT_EQ(MoveDroppedScreen(m_list, 3, 0), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"X", "Z", "Y"}));
    EXPECT_EQ(MoveDroppedScreen(m_list, 0, 2), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Y", "X", "Z"}));
    EXPECT_EQ(MoveDroppedScreen(m_list, 4, 0), -1);

    // The result is the row to select next: the one that moved into the gap, or the new last row
    // if the end was removed. An emptied list gives -1.
    EXPECT_EQ(RemoveScreens(m_list, {2}), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Y", "X"}));
    EXPECT_EQ(RemoveScreens(m_list, {0}), 0);
    EXPECT_EQ(RemoveScreens(m_list, {0}), -1);
    EXPECT_TRUE(m_list.IsEmpty());
}

TEST_F(ScreenListEditsTest, UndoBringsBackARemovedScreen) {
    CScreenListUndo undo(m_list);
    // The first saved state is the starting point that undo returns to, so it offers nothing to
    // undo by itself. Each later state is saved after its change.
    undo.SaveUndoState();
    EXPECT_FALSE(undo.CanUndo());
    RemoveScreens(m_list, {1});
    undo.SaveUndoState();
    ASSERT_TRUE(undo.CanUndo());
    undo.Undo();
    EXPECT_EQ(Names(), (std::vector<std::string>{"X", "Y", "Z"}));
    undo.Redo();
    EXPECT_EQ(Names(), (std::vector<std::string>{"X", "Z"}));
}

TEST(ScreenListCommandsTest, NewScreensOfferTheFourteenBuiltInTypesSorted) {
    const auto types = GetCreatableScreenTypes();
    ASSERT_EQ(types.size(), 14u);
    // Pairs compare by name first, so this is the order by name. Types 170 and 175 are known
    // elsewhere, for example to the help topics and button rows below, but are not offered for
    // creation.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
    EXPECT_EQ(types.front(), (std::pair<std::string, int>{"Buttons", 165}));
    for (const auto& type : types)
        EXPECT_TRUE(type.second != 170 && type.second != 175) << type.first;
}

TEST(ScreenAttributesTest, BannerChoiceAndStyleMapBothWays) {
    struct Case {
        int style;
        int choice;
    };
    const Case cases[] = {{2, 0}, {1, 1}, {0, 2}};
    for (const Case& c : cases) {
        // The default of -1 is no real choice or style, so a value missing from the mapping would
        // fail here. The last two checks use values outside the range, which return the default.
        EXPECT_EQ(BannerChoiceFromStyle(c.style, -1), c.choice);
        EXPECT_EQ(BannerStyleFromChoice(c.choice, -1), c.style);
    }
    EXPECT_EQ(BannerChoiceFromStyle(7, 1), 1);
    EXPECT_EQ(BannerStyleFromChoice(-1, 2), 2);
}

TEST(ScreenAttributesTest, OnlyAnotherScreensNameIsADuplicate) {
    const std::vector<std::string> names = {"Welcome", "Finish"};
    struct Case {
        const char* id;
        const char* starting;
        const std::vector<std::string>* names;
        bool duplicate;
    };
    // The comparison respects case, unlike the one for pasted names. A screen keeping its starting
    // name is no duplicate, and with an empty starting name or no list of names nothing is
    // reported.
    const Case cases[] = {
        {"Finish", "Welcome", &names, true},   {"Welcome", "Welcome", &names, false},
        {"finish", "Welcome", &names, false},  {"Finish", "", &names, false},
        {"Finish", "Welcome", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDuplicateScreenID(c.id, c.starting, c.names), c.duplicate) << c.id << "/" << c.starting;
    EXPECT_EQ(GetAttributesHelpTopic(175), "CUSTOM_PROGRESS_ATTRIBUTES");
    EXPECT_EQ(GetAttributesHelpTopic(120), "EDIT_FIELD_ATTRIBUTES");
    // An unknown type has no attributes topic, while the events lookup falls back to a general
    // one.
    EXPECT_EQ(GetAttributesHelpTopic(99), "");
    EXPECT_EQ(GetScreenEventsHelpTopic(165), "BUTTONS_ACTIONS");
    EXPECT_EQ(GetScreenEventsHelpTopic(99), "SCREEN_EVENTS");
    EXPECT_EQ(GetScreenButtonRows(155).size(), 1u);
    EXPECT_EQ(GetScreenButtonRows(170).size(), 4u);
}

} // namespace
