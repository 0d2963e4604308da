// The code editor's hot-key table: a key or a two-key chord bound to a control command. The
// table travels whole through the preferences file as a buffer of our own layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Modifier bits of a hot key.
enum : uint8_t { HOTKEYF_SHIFT = 1, HOTKEYF_CONTROL = 2, HOTKEYF_ALT = 4 };

struct CCodeHotKey {
    uint8_t byModifiers1 = 0;
    uint8_t nVirtKey1 = 0;
    uint8_t byModifiers2 = 0;
    uint8_t nVirtKey2 = 0;

    bool IsChord() const { return nVirtKey2 != 0; }
    bool operator==(const CCodeHotKey&) const = default;
};

class CCodeHotKeyTable {
public:
    struct Binding {
        CCodeHotKey key;
        int command;
        bool operator==(const Binding&) const = default;
    };

    // The table a new control starts with.
    static CCodeHotKeyTable Defaults();

    // Binds the key, replacing whatever it was bound to.
    void Register(const CCodeHotKey& key, int command);
    // False when the key was not bound.
    bool Unregister(const CCodeHotKey& key);
    // The keys bound to a command, in table order.
    std::vector<CCodeHotKey> GetHotKeysForCmd(int command) const;
    // The command of a key, or -1.
    int FindCommand(const CCodeHotKey& key) const;
    // Whether some chord starts with this key.
    bool StartsChord(uint8_t modifiers, uint8_t virtKey) const;

    const std::vector<Binding>& Bindings() const { return m_bindings; }
    bool operator==(const CCodeHotKeyTable&) const = default;

    // The table as a buffer: "VKHK", a 16-bit version and a 16-bit count (little-endian),
    // then per binding the four key bytes and the command as 32 bits.
    std::string ToBuffer() const;
    // False, with the table untouched, for a buffer of another layout or size.
    bool FromBuffer(const std::string& buffer);
    // Largest buffer read.
    static constexpr size_t kMaxBindings = 4096;

private:
    std::vector<Binding> m_bindings;
};
