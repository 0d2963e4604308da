/*
 * Converts between a Qt key sequence and the 16-bit hot key word, using one table in both
 * directions. To make a word, the key and its keypad flag select a virtual key and the extended
 * flag; to read a word, the code and the extended flag select the row. Digits, letters and
 * function keys are worked out by arithmetic instead. The order of the rows matters, because
 * several rows share a virtual key and the earlier one is preferred when a word is read.
 */
#include "files/ui/HotKeyWord.h"

namespace {

// Key and keypad together identify a row when a word is made. Qt::Key_Minus, for instance, is 0x6D
// on the keypad and 0xBD elsewhere.
struct KeyRow {
    Qt::Key key;
    uint8_t vk;
    bool keypad;
    bool extended;
};

// Keys whose virtual key is not simply their character's code.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Backspace, 0x08, false, false}, {Qt::Key_Tab, 0x09, false, false},
    {Qt::Key_Return, 0x0D, false, false},    {Qt::Key_Enter, 0x0D, true, true},
    {Qt::Key_Pause, 0x13, false, false},     {Qt::Key_CapsLock, 0x14, false, false},
    {Qt::Key_Escape, 0x1B, false, false},    {Qt::Key_Space, 0x20, false, false},
    {Qt::Key_PageUp, 0x21, false, true},     {Qt::Key_PageDown, 0x22, false, true},
    {Qt::Key_End, 0x23, false, true},        {Qt::Key_Home, 0x24, false, true},
    {Qt::Key_Left, 0x25, false, true},       {Qt::Key_Up, 0x26, false, true},
    {Qt::Key_Right, 0x27, false, true},      {Qt::Key_Down, 0x28, false, true},
    {Qt::Key_Print, 0x2C, false, true},      {Qt::Key_Insert, 0x2D, false, true},
    {Qt::Key_Delete, 0x2E, false, true},     {Qt::Key_Help, 0x2F, false, false},
    {Qt::Key_0, 0x60, true, false},          {Qt::Key_1, 0x61, true, false},
    {Qt::Key_2, 0x62, true, false},          {Qt::Key_3, 0x63, true, false},
    {Qt::Key_4, 0x64, true, false},          {Qt::Key_5, 0x65, true, false},
    {Qt::Key_6, 0x66, true, false},          {Qt::Key_7, 0x67, true, false},
    {Qt::Key_8, 0x68, true, false},          {Qt::Key_9, 0x69, true, false},
    {Qt::Key_Asterisk, 0x6A, true, false},   {Qt::Key_Plus, 0x6B, true, false},
    {Qt::Key_Minus, 0x6D, true, false},      {Qt::Key_Period, 0x6E, true, false},
    {Qt::Key_Slash, 0x6F, true, true},       {Qt::Key_NumLock, 0x90, false, true},
    {Qt::Key_ScrollLock, 0x91, false, false}, {Qt::Key_Semicolon, 0xBA, false, false},
    {Qt::Key_Equal, 0xBB, false, false},     {Qt::Key_Comma, 0xBC, false, false},
    {Qt::Key_Minus, 0xBD, false, false},     {Qt::Key_Period, 0xBE, false, false},
    {Qt::Key_Slash, 0xBF, false, false},     {Qt::Key_QuoteLeft, 0xC0, false, false},
    {Qt::Key_BracketLeft, 0xDB, false, false}, {Qt::Key_Backslash, 0xDC, false, false},
    {Qt::Key_BracketRight, 0xDD, false, false}, {Qt::Key_Apostrophe, 0xDE, false, false},
    {Qt::Key_Plus, 0xBB, false, false},      {Qt::Key_Colon, 0xBA, false, false},
    {Qt::Key_Less, 0xBC, false, false},
};

// Returns 0 when the key has no virtual key. The table goes first, so keypad 5 gives 0x65, while
// the main 5 finds no row and gives its own code, 0x35. The last line calls the function again
// with keypad false, so it recurses once at most; keypad Left thus ends at the plain Left row,
// 0x25 with the extended flag.
uint8_t VirtualKey(Qt::Key key, bool keypad, bool& extended) {
    extended = false;
    for (const KeyRow& row : kKeys)
        if (row.key == key && row.keypad == keypad) {
            extended = row.extended;
            return row.vk;
        }
    // Off the keypad the digits and letters are their own codes; the function keys follow F1.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return uint8_t(key);
    // F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return uint8_t(0x70 + (key - Qt::Key_F1));
    // A keypad key the table lacks is taken as the same key elsewhere.
    return keypad ? VirtualKey(key, false, extended) : 0;
}

} // namespace

uint16_t HotKeyWordFromSequence(const QKeySequence& sequence) {
    if (sequence.isEmpty())
        return 0;
    // The word has room for one key, so further keys of a multi-key sequence are dropped.
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    bool extended = false;
    const uint8_t vk = VirtualKey(combination.key(), modifiers.testFlag(Qt::KeypadModifier), extended);
    if (!vk)
        return 0;
    uint16_t flags = extended ? HOTKEYF_EXT : 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= HOTKEYF_SHIFT;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= HOTKEYF_CONTROL;
    if (modifiers.testFlag(Qt::AltModifier))
        flags |= HOTKEYF_ALT;
    // Ctrl+Alt+K has flags 0x02 | 0x04 = 0x06 and key 0x4B, which makes 0x064B.
    return uint16_t(flags << 8 | vk);
}

QKeySequence SequenceFromHotKeyWord(uint16_t word) {
    const uint8_t vk = uint8_t(word & 0xFF);
    const uint8_t flags = uint8_t(word >> 8);
    if (!vk)
        return {};
    // The first row of the code, unless a later one also matches the extended flag (the
    // keypad's Enter differs from the main one only by that flag).
    const bool extended = flags & HOTKEYF_EXT;
    const KeyRow* found = nullptr;
    // For 0x0D with the extended flag, Return is found first and Enter then replaces it. For 0xBB,
    // Equal and Plus have the same flag, so Equal stays, and a sequence made with Plus comes back
    // with Equal. A row whose flag differs is still used when no better one follows.
    for (const KeyRow& row : kKeys)
        if (row.vk == vk && (!found || (found->extended != extended && row.extended == extended)))
            found = &row;
    Qt::Key key = found ? found->key : Qt::Key_unknown;
    const bool keypad = found && found->keypad;
    // These ranges reverse the arithmetic in VirtualKey: 0x74 becomes F1 + 4 = F5, and 0x87 is
    // F24, the last one accepted.
    if (key == Qt::Key_unknown) {
        if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A))
            key = Qt::Key(vk);
        else if (vk >= 0x70 && vk <= 0x87)
            key = Qt::Key(Qt::Key_F1 + (vk - 0x70));
        else
            return {};
    }
    Qt::KeyboardModifiers modifiers;
    // Without this flag a keypad 5 would come back as the main 5 and get a different virtual key
    // the next time it is stored.
    if (keypad)
        modifiers |= Qt::KeypadModifier;
    if (flags & HOTKEYF_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (flags & HOTKEYF_CONTROL)
        modifiers |= Qt::ControlModifier;
    if (flags & HOTKEYF_ALT)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, key));
}
