// A library opened on first use: a missing one is reported with its name, never called.
#include "common/LazyLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CLazyLibrary g_missing{"libvrk-no-such-library.so.1"};
CLazyLibrary g_maths{"libm.so.6"};
// The C library's own declaration gives the type, as a library header would.
const CLazyFunction<double(double)> Cbrt{g_maths, "cbrt"};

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
