/*
 * Feeds small registry files to ImportREGFileIntoEditor and checks the two places where its
 * outcome shows: the script text in the editor and the messages caught by CTestPrompt. Each test
 * writes its file into its own temporary folder, passes the path, then reads editor and prompt
 * back. A file that is no registry file gives false and an error, while left-out entries still
 * give true and a notice. Thousands of left-out entries bring up a modal dialog instead, which a
 * callback set beforehand has to inspect and close.
 */
#include "codeedit/ui/CodeSenseCtrl.h"
#include "codeedit/ui/LeftOutListDlg.h"
#include "codeedit/ui/RegistryImportCommands.h"
#include "platform/Clipboard.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtPlacement.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One editor and one prompt serve all four imports here, so the message count adds up over the
// steps: 0 after the good file, 1 after the bad one and 2 after the key without a root.
TEST(RegistryImportCommands, REGLinesGoInAtTheCaretAndAFailureIsShown) {
    CTempFolder temp;
    CTestPrompt prompt;
    CCodeSenseCtrl editor;
    editor.SetText("-- before\r\n-- after");
    // Lines and columns count from 0, so the caret stands before "-- after".
    editor.SetSel({{1, 0}, {1, 0}});
    const std::string good = temp.Write("a.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Demo]\r\n"
                                                 "\"Name\"=\"Value\"\r\n");
    ASSERT_TRUE(ImportREGFileIntoEditor(editor, good, nullptr));
    const std::string text = editor.GetText();
    EXPECT_EQ(text.rfind("-- before\r\n", 0), 0u);
    // The key path's single backslash must come out doubled, because the script holds it inside a
    // quoted string.
    EXPECT_NE(text.find("Registry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Demo\",\"Name\",\"Value\",REG_SZ);"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 8), "-- after") << "inserted at the caret, before the last line";
    EXPECT_TRUE(prompt.Messages().empty());

    const std::string bad = temp.Write("b.reg", "not a registry file\r\n");
    EXPECT_FALSE(ImportREGFileIntoEditor(editor, bad, nullptr));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text.rfind(kRegImportFailed, 0), 0u);
    EXPECT_GT(prompt.Messages()[0].text.size(), std::string(kRegImportFailed).size()) << "with the reason";
    EXPECT_EQ(prompt.Messages()[0].caption, "Error");

    // A file of many lines arrives as one insert: one undo takes the whole import back.
    editor.SetText("-- start");
    // "-- start" has 8 characters, so column 8 is the end of the line.
    editor.SetSel({{0, 8}, {0, 8}});
    std::string many = "REGEDIT4\r\n";
    for (int i = 0; i < 20; ++i)
        many += "[HKEY_USERS\\K" + std::to_string(i) + "]\r\n\"v\"=\"1\"\r\n";
    ASSERT_TRUE(ImportREGFileIntoEditor(editor, temp.Write("many.reg", many), nullptr));
    // The loop writes K0 to K19, so finding the last key shows that the import ran to the end of
    // the file.
    EXPECT_NE(editor.GetText().find("\"K19\""), std::string::npos);
    editor.undo();
    EXPECT_EQ(editor.GetText(), "-- start");

    // A key without a registry root is named, and the keys around it are imported.
    editor.SetText("");
    // A left-out key is no failure: the result stays true and the caption is "Notice", not
    // "Error".
    EXPECT_TRUE(ImportREGFileIntoEditor(
        editor, temp.Write("c.reg", "REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"v\"=\"1\"\r\n[HKEY_NOWHERE\\B]\r\n"), nullptr));
    EXPECT_NE(editor.GetText().find("Registry.SetValue(HKEY_USERS,\"A\",\"v\",\"1\",REG_SZ);"), std::string::npos)
        << editor.GetText();
    ASSERT_EQ(prompt.Messages().size(), 2u);
    EXPECT_EQ(prompt.Messages()[1].caption, "Notice");
    EXPECT_NE(prompt.Messages()[1].text.find("Key [HKEY_NOWHERE\\B] was left out"), std::string::npos);
}

// What the import leaves out of the script is named after it, beside the lines it did write.
TEST(RegistryImportCommands, EntriesLeftOutOfTheScriptAreNamedAfterTheImport) {
    CTempFolder temp;
    CTestPrompt prompt;
    CCodeSenseCtrl editor;
    // In a registry file "=-" asks for the value to be deleted, which has no counterpart among the
    // script's Registry actions.
    const std::string file = temp.Write("d.reg", "REGEDIT4\r\n[HKEY_USERS\\K]\r\n\"Old\"=-\r\n\"New\"=\"1\"\r\n");
    ASSERT_TRUE(ImportREGFileIntoEditor(editor, file, nullptr));
    EXPECT_NE(editor.GetText().find("Registry.SetValue(HKEY_USERS,\"K\",\"New\",\"1\",REG_SZ);"), std::string::npos);
    EXPECT_EQ(editor.GetText().find("Old"), std::string::npos);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, std::string(kRegImportLeftOut) +
                                             "\r\nValue \"Old\" of [HKEY_USERS\\K] was left out: the Registry "
                                             "actions cannot delete a value.");
    EXPECT_EQ(prompt.Messages()[0].caption, "Notice");
}

// A long list of left-out entries (keys without a registry root, thousands of them) is shown
// whole in a list that scrolls inside a 1024 x 768 screen and can be copied.
TEST(RegistryImportCommands, ALongListOfLeftOutEntriesFitsTheScreenAndCanBeCopied) {
    CTempFolder temp;
    CTestPrompt prompt;
    CMemoryClipboard clipboard;
    // Install hands back the clipboard used before. It is put back at the end, because this one is
    // a local that dies with the test.
    CClipboard* previous = CClipboard::Install(&clipboard);
    CCodeSenseCtrl editor;
    std::string file = "REGEDIT4\r\n";
    for (int i = 0; i < 5000; ++i)
        file += "[Software\\Key" + std::to_string(i) + "]\r\n\"Value\"=\"" + std::to_string(i) + "\"\r\n";
    const std::string path = temp.Write("rootless.reg", file);
    // The callback fills these in while the dialog is open; they are checked once the import has
    // returned.
    int lines = 0;
    QRect shown;
    QRect area;
    // Set up before the import, because the import does not return until the dialog is closed.
    WhenModalShown([&](QWidget* window) {
        auto* dialog = qobject_cast<CLeftOutListDlg*>(window);
        ASSERT_NE(dialog, nullptr) << "a list, not a message box";
        lines = dialog->List()->document()->blockCount();
        // 5000 keys with one value each give 10000 lines, numbered 0 to 9999, so the last one
        // names the value of Key4999.
        EXPECT_EQ(dialog->List()->document()->findBlockByNumber(9999).text().toStdString(),
                  "Value \"Value\" of [Software\\Key4999] was left out: its key was left out.");
        shown = dialog->frameGeometry();
        area = GetWorkArea(dialog);
        const QString folder = QDir(QCoreApplication::applicationDirPath() + "/../test-screenshots").absolutePath();
        QDir().mkpath(folder);
        EXPECT_TRUE(dialog->grab().save(folder + "/registry-import-left-out-list.png"));
        dialog->CopyAll();
        // Closes the dialog, which lets the waiting import return.
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(ImportREGFileIntoEditor(editor, path, nullptr));
    EXPECT_EQ(lines, 10000) << "each key and each value is named";
    EXPECT_TRUE(area.contains(shown)) << "the dialog lies inside the screen's work area";
    EXPECT_LE(shown.width(), 1024);
    EXPECT_LE(shown.height(), 768);
    const std::string copied = clipboard.GetText();
    EXPECT_EQ(copied.rfind("Key [Software\\Key0] was left out: ", 0), 0u);
    // One line break for each entry, the last one included.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 10000);
    EXPECT_TRUE(prompt.Messages().empty());
    CClipboard::Install(previous);
}

} // namespace
