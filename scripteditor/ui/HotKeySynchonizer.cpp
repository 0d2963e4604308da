/*
 * Translates the code editor's hot keys into Qt shortcuts and puts them on the main window's
 * actions. Synchronize walks the table of command pairs; for each pair CopyHotKeys asks the key
 * source for the editor command's keys, turns them into key sequences and replaces the shortcuts
 * of the frame's action. The same table serves EditorCommandOf, so a pair added here affects both
 * the shortcuts and the dispatch of menu commands.
 */
#include "scripteditor/ui/HotKeySynchonizer.h"

#include "codeedit/CodeCommands.h"
#include "codeedit/ui/CodeSenseCtrl.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/qt/CommandMap.h"

#include <QAction>
#include <optional>

namespace qnse {

const std::vector<CCommandPair>& HotKeyCommandPairs() {
    static const std::vector<CCommandPair> pairs = [] {
        std::vector<CCommandPair> p{
            {57643, CMD_UNDO},
            {57644, CMD_REDO},
            {57635, CMD_CUT},
            {57634, CMD_COPY},
            {57637, CMD_PASTE},
            {32775, CMD_SELECTALL},
            {57636, CMD_FIND},
            {57641, CMD_REPLACE},
            {32772, SE_CMD_EDITACTION},
            {32816, CMD_BOOKMARKTOGGLE},
            {32817, CMD_BOOKMARKCLEARALL},
            {32818, CMD_BOOKMARKJUMPTOFIRST},
            {32819, CMD_BOOKMARKPREV},
            {32820, CMD_BOOKMARKNEXT},
            {32821, CMD_BOOKMARKJUMPTOLAST},
            {32822, CMD_RECORDMACRO},
        };
        // The ten macro commands run in step on both sides: i = 0 pairs 32823 with CMD_PLAYMACRO1,
        // and i = 9 pairs 32832 with CMD_PLAYMACRO1 + 9. Both number ranges must stay consecutive.
        for (int i = 0; i < 10; ++i)
            p.push_back({32823 + i, CMD_PLAYMACRO1 + i});
        const CCommandPair rest[] = {
            {32835, CMD_TOGGLEWHITESPACEDISPLAY},
            {32833, SE_CMD_SYNTAXCHECK},
            {32834, SE_CMD_TOGGLEDOUBLECLICKEDIT},
            {32836, SE_CMD_IMPORTREGISTRYVALUES},
            {32837, SE_CMD_IMPORTREGFILE},
            {32838, SE_CMD_IMPORTSCRIPT},
            {32839, SE_CMD_EXPORTSCRIPT},
            {57607, SE_CMD_PRINT},
            {32840, SE_CMD_INSERTVARIABLE},
            {32841, SE_CMD_INSERTFILEPATH},
            {32842, SE_CMD_INSERTFOLDERPATH},
            {32774, CMD_DELETE},
            {32771, SE_CMD_ACTIONWIZARD},
        };
        p.insert(p.end(), std::begin(rest), std::end(rest));
        return p;
    }();
    return pairs;
}

int EditorCommandOf(int frameCommand) {
    for (const CCommandPair& pair : HotKeyCommandPairs())
        if (pair.frameCommand == frameCommand)
            return pair.editorCommand;
    return 0;
}

int QtKeyOfVirtualKey(int virtKey) {
    // Windows and Qt both use the ASCII code for capital letters and digits, so these pass through
    // unchanged.
    if ((virtKey >= 'A' && virtKey <= 'Z') || (virtKey >= '0' && virtKey <= '9'))
        return virtKey;
    // Function keys are consecutive in both sets: VK_F5 is 4 past VK_F1 and becomes Qt::Key_F1 +
    // 4, which is Qt::Key_F5.
    if (virtKey >= VK_F1 && virtKey <= VK_F24)
        return Qt::Key_F1 + (virtKey - VK_F1);
    switch (virtKey) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return 0;
    }
}

namespace {

// One chord as a key combination; none when its key cannot be named.
std::optional<QKeyCombination> ChordOf(uint8_t modifierBits, uint8_t virtKey) {
    // The value 0 means the key has no Qt name here; the chord is then dropped whole, since
    // modifiers alone make no usable shortcut.
    const int qtKey = QtKeyOfVirtualKey(virtKey);
    if (qtKey == 0)
        return std::nullopt;
    Qt::KeyboardModifiers modifiers;
    if (modifierBits & HOTKEYF_ALT)
        modifiers |= Qt::AltModifier;
    if (modifierBits & HOTKEYF_CONTROL)
        modifiers |= Qt::ControlModifier;
    if (modifierBits & HOTKEYF_SHIFT)
        modifiers |= Qt::ShiftModifier;
    return QKeyCombination(modifiers, Qt::Key(qtKey));
}

}  // namespace

QKeySequence KeySequenceOf(const CCodeHotKey& key) {
    const std::optional<QKeyCombination> first = ChordOf(key.byModifiers1, key.nVirtKey1);
    if (!first)
        return {};
    if (!key.IsChord())
        return QKeySequence(*first);
    const std::optional<QKeyCombination> second = ChordOf(key.byModifiers2, key.nVirtKey2);
    // When the second chord cannot be named the whole key is given up. Keeping the first chord
    // would make a shortcut that fires too early.
    return second ? QKeySequence(*first, *second) : QKeySequence();
}

CHotKeySynchonizer::CHotKeySynchonizer(CCommandMap& commands, KeySource source)
    : m_commands(commands), m_source(source ? std::move(source) : KeySource(&CCodeSenseCtrl::GetHotKeysForCmd)) {}

void CHotKeySynchonizer::Synchronize() {
    for (const CCommandPair& pair : HotKeyCommandPairs())
        CopyHotKeys(pair.frameCommand, pair.editorCommand);
}

void CHotKeySynchonizer::CopyHotKeys(int frameCommand, int editorCommand) {
    QList<QKeySequence> keys;
    for (const CCodeHotKey& key : m_source(editorCommand)) {
        // A chord stays a chord: its first key alone would start every chord that shares it.
        const QKeySequence sequence = KeySequenceOf(key);
        if (!sequence.isEmpty())
            keys.push_back(sequence);
    }
    // The list replaces what the action had, including keys from the menus or the saved layout. An
    // editor command with no usable key therefore leaves its menu item without a shortcut.
    m_commands.Action(frameCommand)->setShortcuts(keys);
}

}  // namespace qnse
