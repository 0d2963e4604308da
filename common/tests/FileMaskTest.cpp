/*
 * Checks how a mask text is split into patterns, how it is validated, and which files it selects.
 * Patterns are separated by a bar and compared without regard to letter case. The scan tests write
 * a small folder, run a mask over it in taking or leaving-out mode, and compare the relative names
 * in the order they were added.
 */
#include "common/FileInfoArray.h"
#include "common/FileMask.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Patterns = std::vector<std::string>;

TEST(FileMask, SetMaskNormalises) {
    const struct {
        const char* text;
        Patterns patterns;
        const char* why;
    } rows[] = {
        {"|*.txt||*.TXT|*.doc|", {"*.txt", "*.doc"}, "separators at the ends, empty piece, duplicate"},
        {"", {"*.*"}, "empty text"},
        {"|||", {"*.*"}, "separators only"},
        {"*.txt | *.doc", {"*.txt ", " *.doc"}, "blanks kept"},
        {"a*|A*|b*|a*", {"a*", "b*"}, "first of each kept, in order"},
    };
    for (const auto& r : rows) {
        CFileMask mask(r.text);
        EXPECT_EQ(mask.GetFields(), r.patterns) << r.why;
    }
    CFileMask mask("|*.txt||*.TXT|*.doc|");
    EXPECT_EQ(mask.GetMask(), "*.txt|*.doc");
    EXPECT_EQ(mask.GetFieldCount(), 2);
    EXPECT_EQ(mask.GetField(1), "*.doc");
}

TEST(FileMask, CopiesAndAssignments) {
    CFileMask a("*.a|*.A");
    CFileMask b(a);
    EXPECT_EQ(b.GetMask(), "*.a");
    b = "x|y";
    EXPECT_EQ(b.GetMask(), "x|y");
    a = b;
    EXPECT_EQ(a.GetMask(), "x|y");
    CFileMask& self = a;
    a = self;
    EXPECT_EQ(a.GetMask(), "x|y");
    // A mask that was never given a text stays empty, whereas one set from an empty text becomes
    // *.* as tested above.
    EXPECT_EQ(CFileMask().GetMask(), "");
}

TEST(FileMask, CheckMaskText) {
    // The first pattern may have 260 characters but a later one only 259, as if the separator
    // before it counted. For a lone bar the leading-separator code 1 wins over the trailing one,
    // 2.
    const std::string p260(260, 'a');
    const struct {
        std::string text;
        int code;
    } rows[] = {
        {"", 0},
        {"*.txt|*.doc", 0},
        {"*.txt||*.doc", 0},
        {"|*.txt", 1},
        {"*.txt|", 2},
        {"|", 1},
        {"C:*.txt", 3},
        {"a\\b", 3},
        {"a/b", 3},
        {"\"a\"", 3},
        {"<a>", 3},
        {p260, 0},
        {p260 + "a", 4},
        {p260 + "|" + std::string(259, 'b'), 0},
        {p260 + "|" + std::string(260, 'b'), 4},
        {"x|" + std::string(260, 'b') + "|y", 4},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CFileMask::CheckMaskText(r.text), r.code) << r.text.substr(0, 20) << " (" << r.text.size() << ")";
    EXPECT_FALSE(CFileMask::HasInvalidCharacters("*?|[]"));
}

class MaskScan : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.txt", "B.TXT", "c.doc", "d.tmp", "E.Tmp", "notes.txt.bak", "sub/f.txt", "sub/g.tmp"})
            m_t.Write(std::string("dir/") + name);
    }
    std::vector<std::string> Scan(const std::string& mask, bool recurse, bool leaveOut) {
        CFileInfoArray files;
        int added = CFileMask(mask).AddMatchingFiles(files, m_t / "dir", recurse, leaveOut);
        std::vector<std::string> names;
        // The 5 is the length of "/dir/".
        for (const CFileInfo& f : files)
            names.push_back(f.GetFilePath().substr(m_t.Path().size() + 5));
        EXPECT_EQ(added, int(names.size()));
        return names;
    }
    CTempFolder m_t;
};

TEST_F(MaskScan, AFileThatTwoPatternsMatchIsTakenOnce) {
    EXPECT_EQ(Scan("*.txt|a*|*.DOC", false, false), (Patterns{"a.txt", "B.TXT", "c.doc"}));
    // Files come grouped by pattern: the first one goes through the whole tree, then * adds only
    // what is not yet there.
    EXPECT_EQ(Scan("*.txt|*", true, false),
              (Patterns{"sub/f.txt", "a.txt", "B.TXT", "sub/g.tmp", "c.doc", "d.tmp", "E.Tmp", "notes.txt.bak"}));
}

TEST_F(MaskScan, LeavingOutIgnoresLetterCase) {
    EXPECT_EQ(Scan("*.TMP", false, true), (Patterns{"a.txt", "B.TXT", "c.doc", "notes.txt.bak"}));
    // The bracket range takes a.txt as well as B.TXT, and *.tmp takes three files, so three of the
    // eight remain.
    EXPECT_EQ(Scan("*.tmp|[A-B]*", true, true), (Patterns{"sub/f.txt", "c.doc", "notes.txt.bak"}));
}

} // namespace
