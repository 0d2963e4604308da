/*
 * Checks how message boxes are answered without a user. `ShowMessage` passes each message to the
 * prompt installed at that moment, and the tests install one that takes the default button or one
 * that follows a script. Installing lasts as long as the scope or the test prompt lives, after
 * which the previous prompt is back.
 */
#include "platform/Prompt.h"

#include "platform/ServiceSlot.h"
#include "testsupport/InstalledService.h"

#include <gtest/gtest.h>

TEST(Prompt, DefaultAnswerFollowsTheDefaultButton) {
    // The default button bits pick by position among the buttons the box has: the second of abort,
    // retry, ignore is retry. A position the box lacks falls back to the first button.
    struct Row {
        unsigned type;
        int answer;
        const char* why;
    } rows[] = {
        {MB_OK, IDOK, "only button"},
        {MB_OK | MB_DEFBUTTON2, IDOK, "out of range falls back to the first button"},
        {MB_YESNO | MB_ICONQUESTION, IDYES, "icons do not change the buttons"},
        {MB_YESNO | MB_DEFBUTTON2, IDNO, "second button"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, "third button"},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY, "middle of three"},
        {MB_RETRYCANCEL, IDRETRY, "first of retry/cancel"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PromptDefaultAnswer(row.type), row.answer) << row.why;
}

TEST(Prompt, UnattendedPromptAnswersAtOnceAndReportsTheMessage) {
    std::vector<std::string> lines;
    // The callback writes to `lines` by reference, so `lines` is declared first and outlives the
    // prompt.
    CUnattendedPrompt unattended([&](const std::string& line) { lines.push_back(line); });
    CServiceScope<CPrompt> scope(&unattended);
    EXPECT_EQ(ShowMessage("Overwrite?", "Confirm", MB_YESNO | MB_DEFBUTTON2), IDNO);
    // With only a text given the box has a single OK button, and the reported line has no caption
    // or colon in front.
    EXPECT_EQ(ShowMessage("Done"), IDOK);
    EXPECT_EQ(lines, (std::vector<std::string>{"Confirm: Overwrite?", "Done"}));
}

TEST(Prompt, ScriptedPromptAnswersInOrderAndRecordsEveryMessage) {
    // Takes effect by being constructed; no separate scope is needed.
    CTestPrompt scripted;
    scripted.QueueAnswer(IDNO);
    scripted.QueueAnswer(IDCANCEL);
    EXPECT_EQ(ShowMessage("first", "Confirm", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(ShowMessage("second", "Confirm", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(ShowMessage("third", "Notice", MB_YESNO), IDYES) << "queue used up: default button";
    ASSERT_EQ(scripted.Messages().size(), 3u);
    // The third message was answered without the queue and is recorded all the same.
    EXPECT_EQ(scripted.Messages()[2].caption, "Notice");
    EXPECT_EQ(scripted.Messages()[2].type, unsigned(MB_YESNO));
}

TEST(Prompt, ScriptedAnswerThatTheBoxDoesNotOfferIsATestFault) {
    CTestPrompt scripted;
    scripted.QueueAnswer(IDCANCEL);
    // The unfit answer is accepted when queued and fails only when a box without a Cancel button
    // is shown.
    EXPECT_THROW(ShowMessage("Continue?", "Confirm", MB_YESNO), std::logic_error);
}

TEST(Prompt, ScopeRestoresThePreviousPrompt) {
    CTestPrompt outer;
    {
        CTestPrompt inner;
        ShowMessage("inner");
        EXPECT_EQ(inner.Messages().size(), 1u);
    }
    ShowMessage("outer");
    // A count of one shows that the inner message did not reach the outer prompt as well.
    ASSERT_EQ(outer.Messages().size(), 1u);
    EXPECT_EQ(outer.Messages()[0].text, "outer");
}
