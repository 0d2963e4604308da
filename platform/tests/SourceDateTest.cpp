/*
 * Checks how a build date given as text is read as seconds since 1970, and how such a time is
 * split into calendar fields.
 */
#include "platform/SourceDate.h"

#include <gtest/gtest.h>

TEST(SourceDate, OnlyAPlainNumberOfSecondsIsTaken) {
    const struct {
        const char* text;
        std::optional<int64_t> time;
    } cases[] = {
        {"1700000000", 1700000000},
        {"0", 0},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"1.5", std::nullopt},
        {"17e8", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSourceDate(c.text), c.time) << '"' << c.text << '"';
}

TEST(SourceDate, FieldsAreInUniversalTimeWhenTheDateComesFromOutside) {
    // 2023-11-14 22:13:20 UTC
    std::tm fields{};
    // 1700000000 is 19675 whole days and 80000 seconds, and 80000 seconds are 22:13:20. tm_year
    // counts from 1900 and tm_mon from 0, hence the additions below.
    ASSERT_TRUE(BuildTimeFields(1700000000, true, fields));
    EXPECT_EQ(fields.tm_year + 1900, 2023);
    EXPECT_EQ(fields.tm_mon + 1, 11);
    EXPECT_EQ(fields.tm_mday, 14);
    EXPECT_EQ(fields.tm_hour, 22);
    EXPECT_EQ(fields.tm_min, 13);
}
