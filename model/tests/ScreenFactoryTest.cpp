/*
 * Checks the table that maps screen type numbers to creator functions: which numbers can be
 * registered, and that the built-in creators return screens reporting their own number.
 */
#include "model/ScreenFactory.h"

#include "screens/VRKScreenBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compared as an address only; no object lives there, so it must not be dereferenced or deleted.
CVRKScreenBase* const kMarker = reinterpret_cast<CVRKScreenBase*>(0x10);
bool g_lastFlag = false;

CVRKScreenBase* Create(bool whileInstalling) {
    g_lastFlag = whileInstalling;
    return kMarker;
}

} // namespace

TEST(ScreenFactory, OnlyRegisteredTypeNumbersMakeScreens) {
    const ScreenCreator builtIn = FindScreenCreator(175);
    for (unsigned type : {102u, 180u, 95u, 0u, 176u})
        EXPECT_FALSE(RegisterScreenType(type, &Create)) << type;
    ASSERT_TRUE(RegisterScreenType(175, nullptr));
    EXPECT_EQ(CreateScreenObject(175), nullptr) << "a type nobody registered";
    ASSERT_TRUE(RegisterScreenType(175, &Create));
    EXPECT_EQ(CreateScreenObject(175, true), kMarker);
    EXPECT_TRUE(g_lastFlag);
    EXPECT_EQ(CreateScreenObject(102), nullptr);
    EXPECT_EQ(CreateScreenObject(180), nullptr);
    EXPECT_EQ(FindScreenCreator(175), &Create);
    // The registration outlasts this test, and the test of the sixteen types needs the real
    // creator for 175.
    RegisterScreenType(175, builtIn);
}

TEST(ScreenFactory, EachOfTheSixteenTypesMakesAScreenOfItsType) {
    for (unsigned type = 100; type <= 175; type += 5) {
        std::unique_ptr<CVRKScreenBase> screen(CreateScreenObject(type));
        ASSERT_NE(screen, nullptr) << type;
        EXPECT_EQ(screen->GetType(), int(type));
    }
}
