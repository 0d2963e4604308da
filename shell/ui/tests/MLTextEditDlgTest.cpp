/*
 * Drives the text editing dialog through its own buttons and checks saving, loading, error
 * messages, remembered geometry, page splitting and printing to PDF. ScriptedFiles answers the
 * file choosers with paths that the test sets beforehand, so no chooser opens, and CTestPrompt
 * collects the messages. The fixture supplies the folder in which the files are written.
 */
#include "platform/qt/ModalDriver.h"
#include "common/ui/SpellCheckEdit.h"
#include "shell/ui/MLTextEditDlg.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QPrinter>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class TextDialog : public testing::Test {
protected:
    // Must stay declared before m_dir, which is initialised from its path.
    CTestRoots m_folder;
    const fs::path m_dir{m_folder.Path()};
};

class ScriptedFiles : public CMLTextEditDlg {
public:
    std::string savePath, loadPath;

protected:
    std::string ChooseSaveFile() override { return savePath; }
    std::string ChooseLoadFile() override { return loadPath; }
};

} // namespace

TEST_F(TextDialog, SaveWritesTheEditedTextAndLoadReplacesIt) {
    CTestPrompt prompt;
    ScriptedFiles dlg;
    dlg.m_strText = "first";
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.Edit()->toPlainText(), "first");
    dlg.Edit()->setPlainText("line one\nline two");
    dlg.savePath = (m_dir / "out.txt").string();
    dlg.SaveButton()->click();
    EXPECT_EQ(ReadFileText(m_dir / "out.txt"), "line one\nline two");

    // The file holds the single byte E9, which is not valid UTF-8. The dialog's text must keep
    // that byte while the editor shows the letter it stands for. The unnamed stream closes at the
    // end of the statement, so the file is complete before it is loaded.
    std::ofstream(m_dir / "in.txt", std::ios::binary) << "loaded \xE9";
    dlg.loadPath = (m_dir / "in.txt").string();
    dlg.LoadButton()->click();
    EXPECT_EQ(dlg.m_strText, "loaded \xE9");
    EXPECT_EQ(dlg.Edit()->toPlainText(), QString::fromUtf8("loaded \u00e9"));
    EXPECT_TRUE(prompt.Messages().empty());
}

TEST_F(TextDialog, FileErrorsAreReportedAndKeepTheText) {
    CTestPrompt prompt;
    ScriptedFiles dlg;
    dlg.m_strText = "keep";
    dlg.EnsureInitialized();
    // The folders in this path are not created, so the file cannot be opened for writing.
    dlg.savePath = (m_dir / "no" / "such" / "out.txt").string();
    dlg.SaveButton()->click();
    dlg.loadPath = (m_dir / "missing.txt").string();
    dlg.LoadButton()->click();
    ASSERT_EQ(prompt.Messages().size(), 2u);
    EXPECT_EQ(prompt.Messages()[0].text, "Failed to save text file:\n\n" + dlg.savePath);
    EXPECT_EQ(prompt.Messages()[1].text, "Failed to load text file:\n\n" + dlg.loadPath);
    EXPECT_EQ(prompt.Messages()[1].caption, "Export Error");
    EXPECT_EQ(dlg.Edit()->toPlainText(), "keep");
}

TEST_F(TextDialog, ReopensWithItsLastSizeAndPlace) {
    {
        CMLTextEditDlg dlg;
        // Registered before DoModal, which does not return until the dialog closes. Escape
        // cancels, so the changed text must not reach m_strText.
        WhenModalShown([&](QWidget*) {
            dlg.setGeometry(21, 32, 640, 380);
            dlg.Edit()->setPlainText("changed");
            SendKey(&dlg, Qt::Key_Escape);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_strText, "");
    }
    // The first dialog is already destroyed here, so the geometry has to come from somewhere
    // outside that object.
    CMLTextEditDlg again;
    again.EnsureInitialized();
    EXPECT_EQ(again.geometry(), QRect(21, 32, 640, 380));
}

TEST(TextPagination, EachPageTakesTheLongestRunThatFits) {
    // Ten characters per 12-pixel line.
    const auto height = [](const std::string& run) { return int((run.size() + 9) / 10) * 12; };
    // A 36-pixel page holds three lines, or 30 characters, so 75 characters split into 30, 30 and
    // 15. On a 5-pixel page even one character is too high, yet each page takes one, as otherwise
    // the split would never advance.
    struct Row {
        size_t length;
        int pageHeight;
        std::vector<size_t> pages;
        const char* why;
    } rows[] = {
        {0, 36, {}, "an empty text prints no page"},
        {75, 36, {30, 30, 15}, "a long text continues from the first character that did not fit"},
        {30, 36, {30}, "exactly one page"},
        {3, 5, {1, 1, 1}, "a page lower than a line still takes one character"},
    };
    for (const Row& row : rows) {
        std::string text;
        // The letters vary with the position, so comparing the joined pages also reveals text
        // repeated or swapped at a page break.
        for (size_t i = 0; i < row.length; ++i)
            text += char('a' + i % 26);
        const std::vector<std::string> pages = CMLTextEditDlg::PaginateText(text, row.pageHeight, height);
        std::vector<size_t> sizes;
        std::string joined;
        for (const std::string& p : pages) {
            sizes.push_back(p.size());
            joined += p;
        }
        EXPECT_EQ(sizes, row.pages) << row.why;
        EXPECT_EQ(joined, text) << row.why;
    }
}

TEST_F(TextDialog, PrintingFillsPagesAndPrintsNothingForNoText) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((m_dir / "empty.pdf").string()));
    EXPECT_EQ(CMLTextEditDlg::PrintText(printer, ""), 0);
    EXPECT_FALSE(fs::exists(m_dir / "empty.pdf"));

    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "Line " + std::to_string(i) + " of a text that is longer than one page.\n";
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(QString::fromStdString((m_dir / "long.pdf").string()));
    const int pages = CMLTextEditDlg::PrintText(pdf, text);
    // The exact number of pages depends on font and paper, so only more than one is required.
    EXPECT_GT(pages, 1);
    EXPECT_GT(fs::file_size(m_dir / "long.pdf"), 0u);
}
