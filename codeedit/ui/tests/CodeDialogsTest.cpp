/*
 * Tests the find-and-replace dialog and the settings dialog against real editor controls. The find
 * tests fill the dialog's boxes, call its search methods directly without showing it, and then
 * read the text and selection back from the editor. Where the encoding matters, the script goes
 * through a file on disk, so that opening and saving it are covered too. The settings test runs a
 * real modal dialog, and its handler has to be in place before the command that opens it.
 */
#include "codeedit/ui/CodeFindDlg.h"
#include "codeedit/ui/CodeSettingsDlg.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// One Replace All case: the text, the two boxes and options, then the expected count and resulting
// text; why labels a failure.
struct FindRow {
    std::string text;
    std::string find;
    bool matchCase;
    bool wholeWord;
    std::string replace;
    int replaced;
    std::string after;
    const char* why;
};

}  // namespace

TEST(CodeFindDlg, ReplaceAllHonoursCaseAndWholeWords) {
    const FindRow rows[] = {
        {"a = A + a2 + a", "a", true, true, "b", 2, "b = A + a2 + b", "whole words of that case"},
        {"a = A + a2 + a", "a", false, true, "b", 3, "b = b + a2 + b", "any case"},
        {"a = A + a2 + a", "a", true, false, "b", 3, "b = A + b2 + b", "inside words too"},
        {"caf\xE9 CAF\xC9", "caf\xE9", false, false, "x", 2, "x x", "accented letters fold"},
        {"none here", "zz", true, false, "y", 0, "none here", "nothing found"},
        {"a a", "a", true, false, "aa", 2, "aa aa", "a replacement holding the text is not searched again"},
    };
    // A new editor and dialog for each row keep the options and caret of one case out of the next.
    for (const FindRow& row : rows) {
        CCodeSenseCtrl editor;
        editor.SetText(row.text);
        CCodeFindDlg dialog(&editor, true);
        // The row strings hold one byte per character, so \xE9 becomes the single character é in
        // the box.
        dialog.FindEdit()->setText(QString::fromLatin1(row.find.c_str()));
        dialog.ReplaceEdit()->setText(QString::fromLatin1(row.replace.c_str()));
        dialog.MatchCase()->setChecked(row.matchCase);
        dialog.WholeWord()->setChecked(row.wholeWord);
        EXPECT_EQ(dialog.ReplaceAll(), row.replaced) << row.why;
        EXPECT_EQ(editor.GetText(), row.after) << row.why;
    }
}

TEST(CodeFindDlg, FindNextWrapsAndReplaceTakesOnlyTheSelectedMatch) {
    CCodeSenseCtrl editor;
    editor.SetText("x = 1\r\ny = x\r\n");
    editor.SetSel({{1, 0}, {1, 0}});
    CCodeFindDlg dialog(&editor, true);
    dialog.FindEdit()->setText("x");
    dialog.ReplaceEdit()->setText("z");
    ASSERT_TRUE(dialog.FindNext());
    EXPECT_EQ(editor.GetSel().start, (CTextPosition{1, 4}));
    ASSERT_TRUE(dialog.FindNext());
    EXPECT_EQ(editor.GetSel().start, (CTextPosition{0, 0})) << "past the end the search starts at the top";
    dialog.Replace();
    EXPECT_EQ(editor.GetText(), "z = 1\r\ny = x\r\n");
    EXPECT_EQ(editor.GetSel().start, (CTextPosition{1, 4})) << "and the next match is selected";
    dialog.FindEdit()->setText("missing");
    EXPECT_FALSE(dialog.FindNext());
    // A failed search has to tell the user so in the status label, not just return false.
    EXPECT_FALSE(dialog.Status()->text().isEmpty());
}

// The editor counts characters and a QString UTF-16 units: a match after an emoji is where the
// user sees it, and Replace All writes exactly the bytes asked for.
TEST(CodeFindDlg, FindAndReplaceAllInAUtf8ScriptCountCharacters) {
    // One UTF-8 case: the file's line, the search text, the range FindNext should select in
    // characters, the replacement, and the exact bytes expected in the saved file.
    struct Row {
        const char* line;
        const char* find;
        CCodeRange selected;
        const char* replace;
        const char* saved;
        const char* why;
    };
    // In the second row "-- " takes columns 0 to 2, the emoji column 3 and the space column 4, so
    // abc is at 5 to 8. Counted in UTF-16 units the emoji would take two columns and the match
    // would start at 6.
    const Row rows[] = {
        {"-- abc abc\n", "abc", {{0, 3}, {0, 6}}, "XYZ", "-- XYZ XYZ\n", "no wide character"},
        {"-- \xF0\x9F\x98\x80 abc abc\n", "abc", {{0, 5}, {0, 8}}, "XYZ", "-- \xF0\x9F\x98\x80 XYZ XYZ\n",
         "an emoji before the match"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x8E\x89 abc abc\n", "abc", {{0, 3}, {0, 6}}, "XYZ",
         "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89 XYZ XYZ\n", "two emojis before it"},
        {"x a\xF0\x9F\x98\x80" "b a\xF0\x9F\x98\x80" "b\n", "a\xF0\x9F\x98\x80" "b", {{0, 2}, {0, 5}}, "Z", "x Z Z\n",
         "an emoji inside the match"},
        {"-- \xD0\x96\xD1\x83\xD0\xBA \xD0\xB6\xD1\x83\xD0\xBA\n", "\xD0\xB6\xD1\x83\xD0\xBA", {{0, 3}, {0, 6}},
         "\xD0\x81\xD0\xB6", "-- \xD0\x81\xD0\xB6 \xD0\x81\xD0\xB6\n", "a Cyrillic word, any case"},
    };
    CTempFolder temp;
    for (const Row& row : rows) {
        const std::string path = temp.Write("script.lua", row.line);
        CCodeSenseCtrl editor;
        ASSERT_TRUE(editor.OpenFile(path)) << row.why;
        CCodeFindDlg dialog(&editor, true);
        // insert() is checked by a line edit's validator as typed text is, while setText() would
        // put the text in unchecked.
        dialog.FindEdit()->insert(QString::fromUtf8(row.find));
        dialog.ReplaceEdit()->insert(QString::fromUtf8(row.replace));
        EXPECT_EQ(dialog.FindEdit()->text(), QString::fromUtf8(row.find)) << "a UTF-8 script's box takes it: " << row.why;
        editor.SetSel({{0, 0}, {0, 0}});
        ASSERT_TRUE(dialog.FindNext()) << row.why;
        EXPECT_EQ(editor.GetSel().start, row.selected.start) << row.why;
        EXPECT_EQ(editor.GetSel().end, row.selected.end) << row.why;
        // Compared in lower case because the Cyrillic row searches for a lower-case word and first
        // hits its capitalised form.
        EXPECT_EQ(editor.selectedText().toLower(), QString::fromUtf8(row.find).toLower()) << row.why;
        // The count takes in the match FindNext has just selected: both occurrences are replaced,
        // wherever the caret stands.
        EXPECT_EQ(dialog.ReplaceAll(), 2) << row.why;
        ASSERT_TRUE(editor.SaveFile(path)) << row.why;
        EXPECT_EQ(ReadFileText(path), row.saved) << row.why;
    }
}

TEST(CodeFindDlg, AScriptsBoxesTakeWhatItsEncodingHolds) {
    CTempFolder temp;
    CCodeSenseCtrl editor;
    // A lone \xE9 is not valid UTF-8, so this file is opened as a code page 1252 script, and the
    // dialog's boxes accept just what that encoding holds.
    ASSERT_TRUE(editor.OpenFile(temp.Write("old.lua", "-- caf\xE9\r\n")));
    CCodeFindDlg dialog(&editor, true);
    dialog.FindEdit()->insert(QString::fromUtf8("\xD0\x96"));
    dialog.ReplaceEdit()->insert(QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_TRUE(dialog.FindEdit()->text().isEmpty()) << "a code page 1252 script cannot hold it";
    EXPECT_TRUE(dialog.ReplaceEdit()->text().isEmpty());
    // The same é that the file stores as one byte is accepted when it comes from UTF-8 input: the
    // limit is on characters, not on how they were encoded.
    dialog.FindEdit()->insert(QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(dialog.FindEdit()->text(), QString::fromUtf8("caf\xC3\xA9"));
}

TEST(CodeSettingsDlg, OkAppliesTheSettingsAndTheEditorSavesItsPreferences) {
    CTempFolder temp;
    CQNCodeEditorWnd editor;
    editor.RegisterLuaLanguage();
    editor.SetPreferencesFile(temp / "_codeprefs.xml");
    // Set up before OnCommand, which does not return until the modal dialog closes; the handler
    // runs while the dialog is open, changes it and accepts it.
    WhenModalShown([](QWidget* window) {
        auto* dialog = qobject_cast<CCodeSettingsDlg*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->TabSize()->setValue(7);
        dialog->LineNumbers()->setChecked(false);
        static_cast<QDialog*>(dialog)->accept();
    });
    editor.OnCommand(ID_CODE_EDITORSETTINGS);
    EXPECT_EQ(editor.tabWidth(), 7);
    EXPECT_EQ(editor.GetLineNumbering().Enabled, 0);
    // Accepting has written the file already; no call to SavePreferences is made here.
    const std::string saved = ReadFileText(temp / "_codeprefs.xml");
    EXPECT_NE(saved.find("<TABSIZE>7</TABSIZE>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Enabled>0</Enabled>"), std::string::npos) << saved;

    // Cancel changes nothing and writes nothing.
    std::remove((temp / "_codeprefs.xml").c_str());
    WhenModalShown([](QWidget* window) {
        auto* dialog = qobject_cast<CCodeSettingsDlg*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->TabSize()->setValue(2);
        static_cast<QDialog*>(dialog)->reject();
    });
    editor.OnCommand(ID_CODE_EDITORSETTINGS);
    // Still the 7 accepted earlier, not the 2 entered before the dialog was rejected.
    EXPECT_EQ(editor.tabWidth(), 7);
    EXPECT_EQ(ReadFileText(temp / "_codeprefs.xml"), "");
}
