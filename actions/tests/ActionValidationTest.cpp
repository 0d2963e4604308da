/*
 * Tests the checks on what a user types for an action: argument values against their constraints,
 * and the names of variables. Both use tables of input, expected verdict and exact message. The
 * constraint table sits in a function of its own so that it can run under the normal locale and
 * again under one with a decimal comma.
 */
#include "actions/ActionArgument.h"
#include "testsupport/CommaDecimalLocale.h"

#include <gtest/gtest.h>

namespace {

void ExpectConstraintsTable() {
    struct Row {
        std::string dataType, constraints, value;
        bool valid;
        std::string message;
        const char* why;
    };
    // Constraints are "minimum,maximum" with both ends allowed: under "0,5", five characters pass
    // and six fail. A star leaves the maximum open. For numbers, text that is not a plain number
    // passes without a range check.
    const Row rows[] = {
        {"string", "NONE", "", true, "", "none in any case"},
        {"string", "3,*", "ab", false, "String must be at least 3 characters in length", "below minimum"},
        {"string", "3,*", "abcdefghij", true, "", "open maximum"},
        {"multiline", "0,5", "abcdef", false, "String must not exceed 5 characters in length", "above maximum"},
        {"string", "0,5", "abcde", true, "", "equal to maximum"},
        {"string", "5", "abc", false, "Invalid constraint specified.", "single field"},
        {"number", "0,10", "-", true, "", "a lone minus is a plain number worth 0"},
        {"number", "0,10", "-1", false, "Number must be greater than 0.000000.", "below minimum"},
        {"number", "0,10", "10.5", false, "Number must be less than 10.000000.", "above maximum"},
        {"number", "0,10", "10", true, "", "equal to a bound"},
        {"number", "0,10", "1.", true, "", "dot last is no plain number"},
        {"number", "0,10", "x+1", true, "", "an expression is not judged"},
        {"number", "0,2.9", "2.5", true, "", "a real maximum admits 2.5"},
        {"number", "0,2.9", "3", false, "Number must be less than 2.900000.", "above a real maximum"},
        {"number", "1,2,3", "2", false, "Invalid constraint specified.", "three fields"},
        {"combo", "a,b", "zzz", true, "", "other data types are always valid"},
    };
    for (const Row& row : rows) {
        CActionArgument arg;
        arg.m_strDataType = row.dataType;
        arg.m_strConstraints = row.constraints;
        // Starts empty for each row, so a valid value also proves that no message is written.
        std::string message;
        EXPECT_EQ(arg.Validate(row.value, message), row.valid) << row.why;
        EXPECT_EQ(message, row.message) << row.why;
    }
}

} // namespace

TEST(ActionValidation, ArgumentConstraintsTable) { ExpectConstraintsTable(); }

// Under a German desktop the C library would read "2.9" as 2 and refuse 2.5.
TEST(ActionValidation, ArgumentConstraintsTableUnderACommaDecimalLocale) {
    CCommaDecimalLocale locale;
    // Without a usable locale the table would only repeat the test above, so the test is skipped.
    if (!locale.SkipReason().empty())
        GTEST_SKIP() << locale.SkipReason();
    ExpectConstraintsTable();
}

TEST(ActionValidation, VariableNamesTable) {
    // Positions count from 1: in "my-var" the hyphen has index 2 and is reported as 3.
    const std::string badChar = "Only alphanumeric characters and the following characters (. _ [ ]) are valid in "
                                "variables.  The character at position 3 is in error.";
    struct Row {
        std::string name;
        bool valid;
        std::string message;
    };
    // Accented letters in the 8-bit text are accepted, but the byte D7, a multiplication sign in
    // Latin-1, is not. Digits and dots are allowed, though not in first place, and an empty name
    // is valid.
    const Row rows[] = {
        {"result", true, ""},
        {"tbl[1].x", true, ""},
        {"_x9", true, ""},
        {"caf\xE9_\xC9t\xE9", true, ""},
        {"ab\xD7", false, badChar},
        {"", true, ""},
        {"1abc", false, "The first character in a variable cannot be numeric."},
        {"my-var", false, badChar},
        {".x", false, "Only alphanumeric characters and the following characters (. _ [ ]) are valid in "
                      "variables.  The character at position 1 is in error."},
    };
    for (const Row& row : rows) {
        std::string message;
        EXPECT_EQ(ValidateVariableName(row.name, message), row.valid) << row.name;
        EXPECT_EQ(message, row.message) << row.name;
    }
}
