// The Notes page keeps the entry's line ends and changes the notes only on OK.
#include "files/ui/FilePropNotes.h"
#include "platform/qt/ModalDriver.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opens the page in a sheet with the given notes, adds a line, presses the button and returns the
// notes the page holds afterwards.
std::string RunNotes(const std::string& notes, int button) {
    CPropertySheet sheet("Properties");
    auto* page = new CFilePropNotes;
    page->m_strNotes = notes;
    sheet.AddPage(page);
    WhenModalShown([&](QWidget*) {
        // "\r\n" must count as one line break; taken as two, it would give three blocks.
        EXPECT_EQ(page->Edit()->blockCount(), 2);
        page->Edit()->appendPlainText(QStringLiteral("third"));
        sheet.PressButton(button);
    });
    sheet.DoModal();
    // The result is copied out before the sheet, a local, is destroyed.
    return page->m_strNotes;
}

} // namespace

TEST(FilePropNotes, OkWritesTheLinesBackWithTheirLineEndsAndCancelKeepsTheNotes) {
    EXPECT_EQ(RunNotes("first\r\nsecond", IDOK), "first\r\nsecond\r\nthird");
    EXPECT_EQ(RunNotes("first\r\nsecond", IDCANCEL), "first\r\nsecond");
    // The help topic depends on the flag alone, so the page needs no sheet here.
    CFilePropNotes page;
    EXPECT_EQ(page.GetHelpTopic(), "FILE_PROP_NOTES");
    page.m_bFolderRef = true;
    EXPECT_EQ(page.GetHelpTopic(), "FOLDER_REF_PROP_NOTES");
}
