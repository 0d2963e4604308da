/*
 * Covers finding and replacing text. The search collects the positions of occurrences that do not
 * overlap, and the replacer gives either a new text or changes one in place under a length limit.
 * Both take case into account or not, and both treat an empty pattern as found nowhere.
 */
#include "common/QNCStringSearch.h"
#include "common/QNStringSearchReplace.h"

#include <gtest/gtest.h>

TEST(StringSearchReplace, ReplaceAllTable) {
    struct Row {
        const char* text;
        const char* find;
        const char* replace;
        bool matchCase;
        const char* expected;
        const char* why;
    };
    const Row rows[] = {
        {"", "a", "b", true, "", "empty text"},
        {"abc", "", "x", true, "abc", "empty find changes nothing"},
        {"ABCabc", "abc", "-", false, "--", "case ignored"},
        {"ABCabc", "abc", "-", true, "ABC-", "case matched"},
        {"%A%%A%", "%A%", "1", true, "11", "adjacent occurrences"},
        {"aaaa", "aa", "b", true, "bb", "occurrences never overlap"},
        {"aaa", "aa", "b", true, "ba", "scan resumes after the occurrence"},
        {"aba", "a", "aa", true, "aabaa", "inserted text is not searched again"},
        {"ab", "abc", "x", true, "ab", "pattern longer than the text"},
        {"xay", "a", "", true, "xy", "replace by nothing"},
        {"caf\xE9 CAF\xC9", "caf\xC9", "!", false, "! !", "accented capitals match their small letters"},
        {"\xF7\xD7", "\xD7", "x", false, "\xF7x", "division and multiplication signs stay apart"},
    };
    // Shared by all rows, so nothing left from one replacement may affect the next.
    CQNStringSearchReplace replacer;
    for (const Row& row : rows)
        EXPECT_EQ(replacer.ReplaceAll(row.text, row.find, row.replace, row.matchCase), row.expected) << row.why;
}

TEST(StringSearchReplace, FindAllGivesPositionsInTheGivenTextAndHonoursTheMaximum) {
    CQNCStringSearch search;
    // After a hit at 0 the scan goes on at 2, past the whole occurrence, so the one at 1 is not
    // counted.
    EXPECT_EQ(search.FindAll("aaaa", "aa"), 2);
    EXPECT_EQ(search.GetPositions(), (std::vector<int32_t>{0, 2}));
    // The fourth "a" at 6 is left out because the maximum of 3 is reached. Each search replaces
    // the positions of the one before.
    EXPECT_EQ(search.FindAll("a.a.a.a", "a", 3), 3);
    EXPECT_EQ(search.GetPositions(), (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(search.FindAllIgnoreCase("xAbxaB", "ab"), 2);
    EXPECT_EQ(search.GetPositions(), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(search.FindAll("abc", ""), 0) << "an empty pattern must not loop";
    EXPECT_TRUE(search.GetPositions().empty());
}

TEST(StringSearchReplace, InPlaceReplacementRefusesAnOversizedResult) {
    CQNStringSearchReplace replacer;
    std::string text = "aXa";
    // Two occurrences each grow by one byte: 3 + 2 = 5, one more than the 4 allowed. The limit
    // itself is still accepted, as the next call shows.
    EXPECT_FALSE(replacer.ReplaceAllInPlace(text, "a", "bb", true, 4));
    EXPECT_EQ(text, "aXa") << "unchanged when refused";
    EXPECT_TRUE(replacer.ReplaceAllInPlace(text, "a", "bb", true, 5));
    EXPECT_EQ(text, "bbXbb");
    EXPECT_TRUE(replacer.ReplaceAllInPlace(text, "bb", "", true, 1));
    EXPECT_EQ(text, "X") << "a shrinking result is measured after the removal";
    std::string tooLong = "aaaa";
    // The limit applies to the final text even when nothing is replaced: 4 bytes against 3.
    EXPECT_FALSE(replacer.ReplaceAllInPlace(tooLong, "z", "", true, 3)) << "nothing found, text already too long";
}
