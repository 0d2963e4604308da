/*
 * Covers a text file held in memory as lines: loading and saving with their result codes,
 * searching, and inserting or removing lines. Lines are divided only at CR LF, and the bytes are
 * otherwise left alone, so text that is loaded and saved comes back unchanged. Even empty text
 * counts as one empty line, which shapes the counts and the insert and remove results throughout.
 */
#include "common/QNTextFile.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>


namespace {

CQNTextFile WithText(const std::string& text) {
    CQNTextFile file;
    file.SetText(text);
    return file;
}

} // namespace

TEST(TextFile, NewObjectHoldsOneEmptyLine) {
    CQNTextFile file;
    EXPECT_EQ(file.GetLineCount(), 1);
    EXPECT_EQ(file.GetLine(0), "");
    EXPECT_EQ(file.GetText(), "");
}

TEST(TextFile, LoadSizesAndFailures) {
    CTempFolder temp;
    CQNTextFile file;
    // The limit itself is still accepted; one byte more gives code 3. That refusal empties the
    // text but keeps the path of the last file loaded.
    const std::string exact = temp.Write("exact.txt", std::string(CQNTextFile::MAX_FILE_SIZE, 'a'));
    EXPECT_EQ(file.Load(exact), 0);
    EXPECT_EQ(file.GetText().size(), CQNTextFile::MAX_FILE_SIZE);
    EXPECT_EQ(file.GetPath(), exact);

    const std::string big = temp.Write("big.txt", std::string(CQNTextFile::MAX_FILE_SIZE + 1, 'a'));
    EXPECT_EQ(file.Load(big), 3);
    EXPECT_EQ(file.GetText(), "");
    EXPECT_EQ(file.GetPath(), exact);
    EXPECT_EQ(file.GetLineCount(), 1); // no lines left over from the text before

    // A missing file gives 1 and a folder gives 2, so callers can tell them apart from a file that
    // is too large.
    EXPECT_EQ(file.Load(temp / "missing.txt"), 1);
    EXPECT_EQ(file.Load(temp.MakeFolder("folder")), 2);

    std::string kept = "kept";
    // Unlike Load, which empties its text on this failure, the free function leaves the caller's
    // string as it was.
    EXPECT_EQ(ReadTextFileToString(big, kept), 3);
    EXPECT_EQ(kept, "kept");
}

TEST(TextFile, LinesSplitOnlyAtCrLfAndBytesStayAsTheyAre) {
    CTempFolder temp;
    CQNTextFile file;
    // The length is given because the text contains a zero byte, where a plain literal would end.
    // A lone LF or CR does not split a line, and the final CR LF opens a third, empty line.
    const std::string bytes = std::string("a\nb\rc\r\n\xE9\0z\r\n", 12);
    ASSERT_EQ(file.Load(temp.Write("mixed.txt", bytes)), 0);
    EXPECT_EQ(file.GetText(), bytes);
    ASSERT_EQ(file.GetLineCount(), 3);
    EXPECT_EQ(file.GetLine(0), "a\nb\rc");
    EXPECT_EQ(file.GetLine(1), std::string("\xE9\0z", 3));
    EXPECT_EQ(file.GetLine(2), "");
    ASSERT_EQ(file.Save(), 0);
    EXPECT_EQ(ReadFileText(temp / "mixed.txt"), bytes);
    // Saving under another name writes a copy; the object stays tied to the path it was loaded
    // from.
    ASSERT_EQ(file.Save(temp / "other.txt"), 0);
    EXPECT_EQ(file.GetPath(), temp / "mixed.txt");
}

TEST(TextFile, SaveWithoutAPathWritesNowhere) {
    CTempFolder temp;
    CQNTextFile file;
    EXPECT_EQ(file.Load(temp / "missing.txt"), 1);
    EXPECT_EQ(file.GetLineCount(), 1);
    // The failed load set no path, so Save has no target and returns 1.
    EXPECT_EQ(file.Save(), 1);
    EXPECT_EQ(file.Save(temp / "no-folder/x.txt"), 1);
}

TEST(TextFile, FindLine) {
    const CQNTextFile file = WithText("Alpha\r\nbeta\r\nGamma beta");
    struct Row {
        const char* text;
        int start;
        bool caseSensitive;
        int end;
        int expected;
    };
    const Row rows[] = {
        {"beta", 0, true, -1, 1},    {"beta", 2, true, -1, 2},   {"BETA", 0, true, -1, -1},
        {"BETA", 0, false, -1, 1},   {"alpha", 0, false, -1, 0}, {"beta", 1, true, 1, -1},
        {"Gamma", 0, true, 2, -1},   {"", 1, true, -1, 1},       {"x", 3, true, -1, -1},
        {"Alpha", -1, true, -1, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(file.FindLine(row.text, row.start, row.caseSensitive, row.end), row.expected)
            << row.text << " from " << row.start;
}

TEST(TextFile, InsertAndRemoveLines) {
    struct Row {
        const char* text;
        bool insert;
        int index;
        int result;
        const char* after;
    };
    // Index -1 appends, while an index equal to the line count is refused, so 2 fails for two
    // lines. Inserting into empty text gives "T" without a line end, and removing the only line
    // leaves empty text.
    const Row rows[] = {
        {"a\r\nb", true, 0, 0, "T\r\na\r\nb"},
        {"a\r\nb", true, 1, 0, "a\r\nT\r\nb"},
        {"a\r\nb", true, -1, 0, "a\r\nb\r\nT"},
        {"a\r\nb", true, 2, 1, "a\r\nb"},
        {"a\r\nb", true, -2, 1, "a\r\nb"},
        {"", true, 0, 0, "T"},
        {"", true, -1, 0, "T"},
        {"a\r\nb\r\nc", false, 1, 0, "a\r\nc"},
        {"a\r\nb\r\nc", false, 2, 0, "a\r\nb"},
        {"a\r\nb\r\nc", false, 0, 0, "b\r\nc"},
        {"a\r\nb\r\nc", false, 3, 1, "a\r\nb\r\nc"},
        {"a", false, 0, 0, ""},
    };
    for (const Row& row : rows) {
        CQNTextFile file = WithText(row.text);
        EXPECT_EQ(row.insert ? file.InsertLine("T", row.index) : file.RemoveLine(row.index),
                  row.result)
            << row.text << " at " << row.index;
        EXPECT_EQ(file.GetText(), row.after) << row.text << " at " << row.index;
    }
    // The project file reader's use: put a declaration line in front.
    CQNTextFile file = WithText("<DocumentData/>\r\n");
    ASSERT_EQ(file.FindLine("<?xml"), -1);
    ASSERT_EQ(file.InsertLine("<?xml version=\"1.0\"?>", 0), 0);
    EXPECT_EQ(file.GetText(), "<?xml version=\"1.0\"?>\r\n<DocumentData/>\r\n");
    // The declaration, the element, and the empty line after the final CR LF.
    EXPECT_EQ(file.GetLineCount(), 3);
}
