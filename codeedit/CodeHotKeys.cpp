/*
 * Binds keys and two-key chords to command numbers and turns the table into a byte buffer and
 * back. The bindings live in one vector, and a command lookup compares all four key bytes and
 * takes the first match. For a chord, StartsChord answers for the first key and FindCommand for
 * the complete pair. ToBuffer and FromBuffer share one layout, so a change to either needs the
 * same change in the other.
 */
#include "codeedit/CodeHotKeys.h"

#include "codeedit/CodeCommands.h"
#include "platform/ByteOrder.h"

#include <algorithm>

namespace {

const char kMagic[4] = {'V', 'K', 'H', 'K'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 8;
constexpr size_t kBindingSize = 8;

// With the second pair left at 0 the result is a single key, because IsChord looks at nVirtKey2.
CCodeHotKey Key(uint8_t modifiers, uint8_t key, uint8_t modifiers2 = 0, uint8_t key2 = 0) {
    return {modifiers, key, modifiers2, key2};
}

}  // namespace

// The macro loop relies on consecutive command numbers: i = 0 binds the digit '1' to 214, and i =
// 9 binds '0' to 223, which is CMD_PLAYMACRO10.
CCodeHotKeyTable CCodeHotKeyTable::Defaults() {
    CCodeHotKeyTable table;
    // A capital letter or digit serves directly as the key code, since Windows gives those keys
    // their ASCII values.
    constexpr uint8_t ctrl = HOTKEYF_CONTROL, shift = HOTKEYF_SHIFT, alt = HOTKEYF_ALT;
    // The keys the menus of the script editor show for the same commands.
    table.Register(Key(ctrl, 'Z'), CMD_UNDO);
    table.Register(Key(ctrl, 'Y'), CMD_REDO);
    table.Register(Key(ctrl, 'X'), CMD_CUT);
    table.Register(Key(ctrl, 'C'), CMD_COPY);
    table.Register(Key(ctrl, 'V'), CMD_PASTE);
    table.Register(Key(ctrl, 'A'), CMD_SELECTALL);
    table.Register(Key(ctrl, 'P'), SE_CMD_PRINT);
    // These the editor window also takes itself, whatever the table holds.
    table.Register(Key(ctrl, 'E'), SE_CMD_EDITACTION);
    table.Register(Key(ctrl, VK_F7), SE_CMD_SYNTAXCHECK);
    table.Register(Key(ctrl, 'B'), SE_CMD_INSERTVARIABLE);
    table.Register(Key(ctrl, 'L'), SE_CMD_INSERTFILEPATH);
    table.Register(Key(ctrl, 'D'), SE_CMD_INSERTFOLDERPATH);
    table.Register(Key(ctrl, 'F'), CMD_FIND);
    table.Register(Key(ctrl, 'H'), CMD_REPLACE);
    table.Register(Key(ctrl | shift, 'U'), CMD_UPPERCASESELECTION);
    table.Register(Key(ctrl, 'U'), CMD_LOWERCASESELECTION);
    table.Register(Key(ctrl | alt, 'T'), CMD_TOGGLEWHITESPACEDISPLAY);
    table.Register(Key(ctrl, VK_F2), CMD_BOOKMARKTOGGLE);
    table.Register(Key(shift, VK_F2), CMD_BOOKMARKPREV);
    table.Register(Key(0, VK_F2), CMD_BOOKMARKNEXT);
    table.Register(Key(ctrl | shift, VK_F2), CMD_BOOKMARKCLEARALL);
    table.Register(Key(ctrl | shift, 'R'), CMD_RECORDMACRO);
    // Ctrl+M then a digit plays the macro of that number (0 for the tenth).
    for (int i = 0; i < 10; ++i)
        table.Register(Key(ctrl, 'M', 0, uint8_t('0' + (i + 1) % 10)), CMD_PLAYMACRO1 + i);
    table.Register(Key(alt, VK_RETURN), CMD_PROPERTIES);
    table.Register(Key(ctrl, VK_SPACE), CMD_CODELIST);
    return table;
}

void CCodeHotKeyTable::Register(const CCodeHotKey& key, int command) {
    for (Binding& binding : m_bindings) {
        if (binding.key == key) {
            // Rebinding changes the command in place, so the key keeps its position in the table
            // and in the buffer.
            binding.command = command;
            return;
        }
    }
    m_bindings.push_back({key, command});
}

bool CCodeHotKeyTable::Unregister(const CCodeHotKey& key) {
    const auto it = std::find_if(m_bindings.begin(), m_bindings.end(),
                                 [&](const Binding& binding) { return binding.key == key; });
    if (it == m_bindings.end())
        return false;
    m_bindings.erase(it);
    return true;
}

std::vector<CCodeHotKey> CCodeHotKeyTable::GetHotKeysForCmd(int command) const {
    std::vector<CCodeHotKey> keys;
    for (const Binding& binding : m_bindings)
        if (binding.command == command)
            keys.push_back(binding.key);
    return keys;
}

// The first key of a chord is not found by itself: in the default table Ctrl+M alone gives -1,
// while StartsChord reports true for it.
int CCodeHotKeyTable::FindCommand(const CCodeHotKey& key) const {
    for (const Binding& binding : m_bindings)
        if (binding.key == key)
            return binding.command;
    return -1;
}

bool CCodeHotKeyTable::StartsChord(uint8_t modifiers, uint8_t virtKey) const {
    return std::any_of(m_bindings.begin(), m_bindings.end(), [&](const Binding& binding) {
        // IsChord keeps a single-key binding of the same key from being reported as the start of a
        // chord.
        return binding.key.IsChord() && binding.key.byModifiers1 == modifiers && binding.key.nVirtKey1 == virtKey;
    });
}

std::string CCodeHotKeyTable::ToBuffer() const {
    // kMagic has no terminating zero, so its length is passed. The fields below are appended by
    // length too, as their bytes can be 0.
    std::string buffer(kMagic, sizeof kMagic);
    unsigned char word[4];
    WriteLE<uint16_t>(word, kVersion);
    buffer.append(reinterpret_cast<char*>(word), 2);
    WriteLE<uint16_t>(word, uint16_t(m_bindings.size()));
    buffer.append(reinterpret_cast<char*>(word), 2);
    // Each binding adds kBindingSize bytes, so the 34 default bindings make 8 + 34 * 8 = 280
    // bytes.
    for (const Binding& binding : m_bindings) {
        buffer += char(binding.key.byModifiers1);
        buffer += char(binding.key.nVirtKey1);
        buffer += char(binding.key.byModifiers2);
        buffer += char(binding.key.nVirtKey2);
        WriteLE<uint32_t>(word, uint32_t(binding.command));
        buffer.append(reinterpret_cast<char*>(word), 4);
    }
    return buffer;
}

bool CCodeHotKeyTable::FromBuffer(const std::string& buffer) {
    // The buffer must be known to cover the header before bytes 4 to 7 are read below.
    if (buffer.size() < kHeaderSize || buffer.compare(0, 4, kMagic, 4) != 0)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
    const size_t count = ReadLE<uint16_t>(bytes + 6);
    // The exact size keeps the entry reads below inside the buffer: a count of 2 requires 24
    // bytes, and 23 or 25 are refused.
    if (ReadLE<uint16_t>(bytes + 4) != kVersion || count > kMaxBindings ||
        buffer.size() != kHeaderSize + count * kBindingSize)
        return false;
    std::vector<Binding> bindings;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* entry = bytes + kHeaderSize + i * kBindingSize;
        bindings.push_back({Key(entry[0], entry[1], entry[2], entry[3]), int(ReadLE<uint32_t>(entry + 4))});
    }
    m_bindings = std::move(bindings);
    return true;
}
