// Shortcut keys as Qt sequences and as the 16-bit word of a Windows shortcut.
#include "files/ui/HotKeyWord.h"

#include <gtest/gtest.h>

TEST(HotKeyWord, SequencesAndWordsRoundTrip) {
    const struct {
        QKeySequence sequence;
        uint16_t word;
    } rows[] = {
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), 0x0374},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), 0x0641},
        {QKeySequence(Qt::CTRL | Qt::Key_7), 0x0237},
        {QKeySequence(Qt::ALT | Qt::Key_Insert), 0x0C2D},
        {QKeySequence(Qt::CTRL | Qt::Key_Semicolon), 0x02BA},
        {QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5)), 0x0265},
        {QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)), 0x0A0D},
        {QKeySequence(Qt::SHIFT | Qt::Key_Return), 0x010D},
        {QKeySequence(Qt::Key_F24), 0x0087},
        {QKeySequence(), 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(HotKeyWordFromSequence(r.sequence), r.word) << r.sequence.toString().toStdString();
        EXPECT_EQ(SequenceFromHotKeyWord(r.word), r.sequence) << std::hex << r.word;
    }
    // Only the first key of a longer sequence counts; unknown codes give nothing.
    EXPECT_EQ(HotKeyWordFromSequence(QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_B)), 0x024B);
    EXPECT_TRUE(SequenceFromHotKeyWord(0x02FF).isEmpty());
    EXPECT_EQ(HotKeyWordFromSequence(QKeySequence(Qt::CTRL | Qt::Key_MediaPlay)), 0);
}
