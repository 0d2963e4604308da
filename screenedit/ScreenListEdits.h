// The edits of a screens list page on its screen list, apart from any window: copying and
// pasting screens as XML text, removing, moving and reordering, the command states and the
// types a new screen may have. The rows of the page's list follow the list's order.
#pragma once

#include "model/document/Undo.h"
#include "platform/ObjectList.h"

#include <string>
#include <utility>
#include <vector>

class CVRKScreenBase;

// Root element of the screens put on the clipboard as plain text.
inline constexpr const char* kScreensClipboardRoot = "VRK7_CB_SCREENS";

// Commands of the list pages.
enum EScreenListCommand : int {
    ID_SCREENS_UNDO = 32906,
    ID_SCREENS_REDO = 32907,
    ID_SCREENS_ADD_TO_GALLERY = 32944,
    ID_SCREENS_CUT = 33055,
    ID_SCREENS_COPY = 33056,
    ID_SCREENS_PASTE = 33057,
    ID_SCREENS_SELECT_ALL = 33058,
    ID_SCREENS_DESELECT_ALL = 33059,
    ID_SCREENS_ADD = 33060,
    ID_SCREENS_REMOVE = 33061,
    ID_SCREENS_MOVE_UP = 33062,
    ID_SCREENS_MOVE_DOWN = 33063,
    ID_SCREENS_PROPERTIES = 33064,
    ID_SCREENS_IMPORT_LANGUAGE = 33066,
    ID_SCREENS_EXPORT_LANGUAGE = 33081,
    ID_SCREENS_PREVIEW = 33091,
    // Export Language of the screen's first, second, ... message table.
    ID_SCREENS_EXPORT_FIRST = 8800,
    ID_SCREENS_EXPORT_LAST = 9000,
};

// What the commands' states depend on.
struct SScreenListState {
    int rows = 0;
    std::vector<int> selected;  // rows, ascending
    bool canUndo = false;
    bool canRedo = false;
    bool clipboardHasScreens = false;
};
bool IsScreenListCommandEnabled(int command, const SScreenListState& state);

// The screens of ROWS (ascending) as a VRK7_CB_SCREENS document with their texts; empty when
// no row names a screen.
std::string CopyScreensToText(const CObjectList<CVRKScreenBase>& screens, const std::vector<int>& rows);
// Inserts the screens of a VRK7_CB_SCREENS text before row AT (the end when AT is past it), in
// the text's order, each named uniquely in the list; the rows they now have. A text that does
// not parse adds nothing; a Screen element of a type that makes no screen, or that does not
// read, is skipped.
std::vector<int> PasteScreensFromText(CObjectList<CVRKScreenBase>& screens, const std::string& text, int at);
// NAME when no screen of NAMES has it (compared without regard to case), else NAME with " 01",
// " 02"... or, for a name ending in a space and digits, the next free number.
std::string MakePastedScreenName(const std::string& name, const std::vector<std::string>& names);
std::vector<std::string> GetScreenNames(const CObjectList<CVRKScreenBase>& screens);

// Deletes the screens of ROWS (ascending); the row to select afterwards, -1 for an empty list.
int RemoveScreens(CObjectList<CVRKScreenBase>& screens, const std::vector<int>& rows);
// Swaps the screen of ROW with its neighbour (DELTA -1 up, +1 down); false without one.
bool MoveScreen(CObjectList<CVRKScreenBase>& screens, int row, int delta);
// A row dragged from FROM and dropped before INSERTED (both counted while both rows were
// there): the screen moves with it; the row it now has, or -1 for rows outside the list.
int MoveDroppedScreen(CObjectList<CVRKScreenBase>& screens, int inserted, int from);

// The screen types a new screen may have, by display name in sorted order: every built-in
// type but the two custom ones.
std::vector<std::pair<std::string, int>> GetCreatableScreenTypes();
inline constexpr const char* kScreenNameInUseText = "That screen name already exists.  Choose a unique name";

// Undo of a list page: snapshots of its whole screen list in archive form.
class CScreenListUndo : public CUndo {
public:
    static constexpr int kLevels = 25;
    static constexpr size_t kGrowth = 32768;

    explicit CScreenListUndo(CObjectList<CVRKScreenBase>& screens) : CUndo(kLevels, kGrowth), m_screens(screens) {}

protected:
    void SerializeState(CArchive& ar) override;
    void DeleteState() override;

private:
    CObjectList<CVRKScreenBase>& m_screens;
};
