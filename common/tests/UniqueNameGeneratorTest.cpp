/*
 * Checks how a free name is made from one that is taken: the number at its end is split off,
 * raised until the result is not in the list, and put back between a prefix and a suffix. A name
 * that is not taken comes back unchanged. Each test builds a generator with its own affixes, width
 * and first number, and runs a table through the shared check.
 */
#include "common/QNUniqueNameGenerator.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* name;
    std::vector<std::string> inUse;
    const char* expected;
    const char* why;
};

// The generator is const and used for all rows, so no row can depend on the names made before it.
void Check(const CQNUniqueNameGenerator& generator, const std::vector<Row>& rows) {
    for (const Row& row : rows)
        EXPECT_EQ(generator.GetUniqueName(row.name, row.inUse), row.expected) << row.why;
}

} // namespace

TEST(UniqueNameGenerator, BracketedNumbersByDefault) {
    // For "Screen [1]" the base is "Screen" and the number 1; 2 is in use as well, so 3 is taken.
    // Text that does not match both affixes stays in the base.
    Check(CQNUniqueNameGenerator(),
          {
              {"Screen", {"Screen"}, "Screen [1]", "second of a name"},
              {"Screen [1]", {"Screen", "Screen [1]", "Screen [2]"}, "Screen [3]", "copy of a numbered name"},
              {"Screen [9]", {"Screen [9]"}, "Screen [10]", "carry into a new digit"},
              {"Screen [1]", {"Screen"}, "Screen [1]", "a name not in use is kept, number and all"},
              {"Screen", {"screen"}, "Screen", "case differs: not the same name"},
              {" []", {" []"}, " [] [1]", "name made only of prefix and suffix keeps its full text"},
              {"Screen []", {"Screen []"}, "Screen [1]", "empty number between the affixes"},
              {"Screen [007]", {"Screen [007]"}, "Screen [8]", "leading zeros of the old number drop"},
              {"A [99999999999999999999]", {"A [99999999999999999999]"}, "A [100000000000000000000]",
               "numbers beyond 64 bits go on counting"},
              {"A[3]", {"A[3]"}, "A[3] [1]", "number without the prefix is part of the base"},
          });
}

TEST(UniqueNameGenerator, BareZeroPaddedNumbers) {
    // No affixes and at least two digits: 1 becomes "01", while 100 keeps all three. A name of
    // digits alone is taken whole as the base, so "12" gets "01" added.
    Check(CQNUniqueNameGenerator("", "", 2),
          {
              {"Package01", {"Package01"}, "Package02", "next package"},
              {"Package", {"Package"}, "Package01", "first number is padded"},
              {"Package99", {"Package99"}, "Package100", "width is a minimum"},
              {"12", {"12"}, "1201", "digits only: no trailing number"},
          });
}

TEST(UniqueNameGenerator, FirstNumberLetsScreensCountFromTwo) {
    // The last argument is the number used when the name has none. A name with a number counts on
    // from it: "Welcome 5" gives 6 although 2 is free.
    Check(CQNUniqueNameGenerator(" ", "", 1, 2),
          {
              {"Welcome", {"Welcome"}, "Welcome 2", "second screen"},
              {"Welcome", {"Welcome", "Welcome 2"}, "Welcome 3", "third screen"},
              {"Welcome 5", {"Welcome", "Welcome 5"}, "Welcome 6", "numbers above the first go on"},
          });
}
