// A shortcut key of a Windows shortcut is stored as one 16-bit word: the low byte the
// virtual-key code, the high byte the modifiers (shift 0x01, control 0x02, alt 0x04, extended
// key 0x08). These turn Qt's key sequences into that word and back through a table of the
// virtual keys a shortcut can use.
#pragma once

#include <QKeySequence>

#include <cstdint>

enum : uint16_t { HOTKEYF_SHIFT = 0x01, HOTKEYF_CONTROL = 0x02, HOTKEYF_ALT = 0x04, HOTKEYF_EXT = 0x08 };

// The word of the sequence's first key; 0 for an empty sequence or a key without a virtual key.
uint16_t HotKeyWordFromSequence(const QKeySequence& sequence);
// The sequence of a word; empty for 0 or a virtual key the table does not hold.
QKeySequence SequenceFromHotKeyWord(uint16_t word);
