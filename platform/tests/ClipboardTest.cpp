/*
 * Drives the in-memory clipboard through its text and named blocks, and checks how text handed
 * over in pieces is joined and cut.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

TEST(MemoryClipboard, TextAndNamedBlocksFollowTheEmptyFirstFlag) {
    CMemoryClipboard clip;
    EXPECT_FALSE(clip.HasText());
    EXPECT_EQ(clip.GetText(), "");
    clip.SetData("VRK_BLOCK", {1, 2, 3}, true);
    // The explicit length 7 carries the NUL and "def" into the string; a plain literal would stop
    // at "abc" and leave the cut untested.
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

TEST(MemoryClipboard, TextOfPiecesEndsAtTheFirstNulOrTheLimit) {
    using namespace std::string_literals;
    // The limit counts bytes over the joined pieces: with 3, "ab" fits whole and "cd" gives its
    // "c".
    const struct {
        std::vector<std::string> pieces;
        size_t maxBytes;
        std::string text;
    } rows[] = {
        {{}, std::string::npos, ""},
        {{"ab", "cd", "e"}, std::string::npos, "abcde"},
        {{"ab", "c\0d"s, "e"}, std::string::npos, "abc"},
        {{"ab", "cd"}, 3, "abc"},
        {{"ab", "cd"}, 2, "ab"},
        {{"ab", "cd"}, 0, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TextOfPieces(row.pieces, row.maxBytes), row.text) << row.maxBytes;
    CMemoryClipboard clip;
    clip.SetTextPieces({"<Clip", "board>", "rest"}, true);
    // Nine bytes take the five of "<Clip" and four of "board>", so the prefix ends inside the
    // second piece.
    EXPECT_EQ(clip.GetTextPrefix(9), "<Clipboar");
    EXPECT_EQ(clip.GetText(), "<Clipboard>rest");
}
