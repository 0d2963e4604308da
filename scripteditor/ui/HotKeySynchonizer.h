// Copies the code editor's hot keys into the main window's shortcuts, so that the menus show
// and use the keys the user set in the editor's settings. Each frame command loses its own
// shortcuts and takes every hot key of its editor command, a chord whole.
#pragma once

#include "codeedit/CodeHotKeys.h"

#include <QKeySequence>
#include <functional>
#include <vector>

class CCommandMap;

namespace qnse {

// A frame command (menu item) and the editor control command that does the same.
struct CCommandPair {
    int frameCommand;
    int editorCommand;
};
// The 39 pairs in synchronisation order.
const std::vector<CCommandPair>& HotKeyCommandPairs();
// The editor command of a frame command, or 0.
int EditorCommandOf(int frameCommand);

// The Qt key of a Windows virtual key, or 0 for one Qt cannot name.
int QtKeyOfVirtualKey(int virtKey);
// The hot key as a key sequence, a two-chord key as two chords; empty when a key of it cannot be
// named.
QKeySequence KeySequenceOf(const CCodeHotKey& key);

class CHotKeySynchonizer {
public:
    // The hot keys of an editor command; by default the code editor's process-wide table.
    using KeySource = std::function<std::vector<CCodeHotKey>(int editorCommand)>;

    explicit CHotKeySynchonizer(CCommandMap& commands, KeySource source = {});
    virtual ~CHotKeySynchonizer() = default;

    void Synchronize();
    void CopyHotKeys(int frameCommand, int editorCommand);

private:
    CCommandMap& m_commands;
    KeySource m_source;
};

}  // namespace qnse
