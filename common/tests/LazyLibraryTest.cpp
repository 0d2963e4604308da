// A library opened on first use: a missing one, or one that lacks a function, is reported with
// its name, never called.
#include "common/LazyLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CLazyLibrary g_missing{"libvrk-no-such-library.so.1"};
CLazyLibrary g_maths{"libm.so.6"};
// The C library's own declaration gives the type, as a library header would.
const CLazyFunction<double(double)> Cbrt{g_maths, "cbrt"};
// The same library taken for one with a function it lacks.
CLazyLibrary g_shortMaths{"libm.so.6"};
const CLazyFunction<double(double)> Absent{g_shortMaths, "vrk_no_such_function"};

} // namespace

TEST(LazyLibrary, AMissingLibraryIsReportedByNameAndAPresentOneAnswersThroughItsFunctions) {
    EXPECT_FALSE(g_missing.Open());
    EXPECT_FALSE(g_missing.Open()) << "asked again, the answer stays";
    EXPECT_NE(g_missing.Error().find("libvrk-no-such-library.so.1 could not be loaded"), std::string::npos)
        << g_missing.Error();

    ASSERT_TRUE(g_maths.Open()) << g_maths.Error();
    EXPECT_EQ(g_maths.Error(), "");
    EXPECT_DOUBLE_EQ(Cbrt(27.0), 3.0);
    EXPECT_DOUBLE_EQ(Cbrt(-8.0), std::cbrt(-8.0));
}

// A library of the expected name that lacks one of the functions declared of it is refused when
// it is opened, naming the library and the function, rather than when the feature calls it.
TEST(LazyLibrary, ALibraryLackingADeclaredFunctionIsRefusedByNameAndFunction) {
    EXPECT_FALSE(g_shortMaths.Open());
    EXPECT_EQ(g_shortMaths.Error(),
              "the library libm.so.6 could not be used: it has no function vrk_no_such_function");
    EXPECT_FALSE(g_shortMaths.Open()) << "asked again, the answer stays";
}
