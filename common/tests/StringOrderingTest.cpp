/*
 * Pins down two orderings: version texts, compared part by part as signed whole numbers of any
 * length, and the place where a text goes in a sorted list, compared byte by byte.
 */
#include "common/StringOrdering.h"

#include <gtest/gtest.h>

TEST(StringOrdering, CompareVersionStrings) {
    struct Row {
        const char* a;
        const char* b;
        // The exact values -1, 0 and 1 are compared, not just the sign.
        int expected;
        const char* why;
    };
    const Row rows[] = {
        {"1.2.10", "1.2.9", 1, "numeric, not textual"},
        {"1.2.9", "1.2.10", -1, "and the other way"},
        {"V2.0", "2", 0, "leading V skipped, missing part is 0"},
        {"v3", "3.0.0", 0, "small v too"},
        {"1.0.0", "1", 0, "trailing zeros"},
        {"1.2beta", "1.0", 0, "a part with letters counts 0"},
        {"1..3", "1.0.3", 0, "an empty part counts 0"},
        {"-1", "0", -1, "signed parts"},
        {"+5", "5", 0, "plus sign"},
        {"-", "0", 0, "a lone sign is 0"},
        {"VV1", "0", 0, "only one V is skipped"},
        {"", "", 0, "empty texts"},
        {"1.007", "1.7", 0, "leading zeros"},
        {"99999999999999999999", "99999999999999999998", 1, "beyond 64 bits"},
        {"-99999999999999999999", "-99999999999999999998", -1, "negative beyond 64 bits"},
        {"2.-1", "2.-2", 1, "negative parts order by value"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CompareVersionStrings(row.a, row.b), row.expected) << row.why;
}

TEST(StringOrdering, VersionPartsBeyondTwoHundredAreIgnored) {
    // 399 dots separate 400 parts, so the digit added next lands in part 400. Only the first 200
    // are compared, all empty and equal to 0.
    std::string a(399, '.'), b(399, '.');  // 400 empty parts each
    a += "1";
    b += "2";
    EXPECT_EQ(CompareVersionStrings(a, b), 0);
    std::string c(199, '.'), d(199, '.');  // the 200th part still counts
    EXPECT_EQ(CompareVersionStrings(c + "1", d + "2"), -1);
}

TEST(StringOrdering, FindSortedPosition) {
    const std::vector<std::string> list = {"a", "b", "c"};
    // The result is the index of the first entry greater than the text: for "b" that is "c" at 2.
    // No greater entry gives no position, as does a null list.
    EXPECT_EQ(FindSortedPosition(&list, "b"), 2u) << "equal texts go after";
    EXPECT_EQ(FindSortedPosition(&list, "B"), 0u) << "upper case sorts first";
    EXPECT_EQ(FindSortedPosition(&list, "d"), std::nullopt);
    EXPECT_EQ(FindSortedPosition(&list, "\xE9"), std::nullopt) << "bytes compare unsigned";
    EXPECT_EQ(FindSortedPosition(nullptr, "a"), std::nullopt);
}
