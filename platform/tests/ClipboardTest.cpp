#include "platform/Clipboard.h"

#include <gtest/gtest.h>

TEST(MemoryClipboard, TextAndNamedBlocksFollowTheEmptyFirstFlag) {
    CMemoryClipboard clip;
    EXPECT_FALSE(clip.HasText());
    EXPECT_EQ(clip.GetText(), "");
    clip.SetData("VRK_BLOCK", {1, 2, 3}, true);
    clip.SetText(std::string("abc\0def", 7), false);
    EXPECT_EQ(clip.GetText(), "abc") << "text ends at its first NUL";
    EXPECT_TRUE(clip.HasFormat("VRK_BLOCK")) << "kept without empty-first";
    clip.SetText("new", true);
    EXPECT_FALSE(clip.HasFormat("VRK_BLOCK"));
    EXPECT_EQ(clip.GetText(), "new");
    clip.Empty();
    EXPECT_FALSE(clip.HasText());
    EXPECT_TRUE(clip.GetData("VRK_BLOCK").empty());
}
