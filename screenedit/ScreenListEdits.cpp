/*
 * Carries out the commands of a screens list page directly on the screen list. Copy writes the
 * chosen screens under one XML root, and paste rebuilds them from such text through the screen
 * factory, giving each a name not yet in use. Removing, moving and dropping work on row numbers
 * that equal list indexes, and report the row where the selection belongs or whether anything
 * moved. The undo class works on the same live list by reference, so that list must outlive it.
 */
#include "screenedit/ScreenListEdits.h"

#include "common/QNUniqueNameGenerator.h"
#include "common/QNXMLDocument.h"
#include "common/XMLOutput.h"
#include "model/ScreenFactory.h"
#include "platform/Archive.h"
#include "platform/NumberText.h"
#include "platform/TextCase.h"
#include "screens/VRKScreenBase.h"

#include <algorithm>
#include <memory>

// The selection count is tested before selected[0] is read, so an empty selection is never
// indexed. Rows must be ascending only for the other functions; here just the single selected row
// matters.
bool IsScreenListCommandEnabled(int command, const SScreenListState& state) {
    const size_t selected = state.selected.size();
    const bool one = selected == 1;
    switch (command) {
    case ID_SCREENS_UNDO:
        return state.canUndo;
    case ID_SCREENS_REDO:
        return state.canRedo;
    case ID_SCREENS_CUT:
    case ID_SCREENS_COPY:
    case ID_SCREENS_DESELECT_ALL:
    case ID_SCREENS_REMOVE:
        return selected > 0;
    case ID_SCREENS_PASTE:
        return state.clipboardHasScreens;
    case ID_SCREENS_SELECT_ALL:
        return int(selected) < state.rows;
    case ID_SCREENS_ADD:
        return true;
    case ID_SCREENS_MOVE_UP:
        return one && state.rows >= 2 && state.selected[0] > 0;
    case ID_SCREENS_MOVE_DOWN:
        return one && state.rows >= 2 && state.selected[0] < state.rows - 1;
    case ID_SCREENS_PROPERTIES:
    case ID_SCREENS_PREVIEW:
    case ID_SCREENS_ADD_TO_GALLERY:
    case ID_SCREENS_IMPORT_LANGUAGE:
    case ID_SCREENS_EXPORT_LANGUAGE:
        return one;
    default:
        // The export commands form a range with one number per message table, so they are tested
        // by their limits instead of by case.
        return command >= ID_SCREENS_EXPORT_FIRST && command <= ID_SCREENS_EXPORT_LAST && one;
    }
}

std::string CopyScreensToText(const CObjectList<CVRKScreenBase>& screens, const std::vector<int>& rows) {
    CQNXMLDocument doc;
    doc.AddElement(kScreensClipboardRoot);
    int written = 0;
    for (int row : rows) {
        if (row < 0 || size_t(row) >= screens.GetCount())
            continue;
        if (screens[size_t(row)]->WriteXML(CXMLOutput(doc), 1))
            ++written;
    }
    // Only screens that were really written count; without one the result is empty text, not a
    // document holding a bare root.
    return written ? doc.GetDoc() : std::string();
}

std::vector<std::string> GetScreenNames(const CObjectList<CVRKScreenBase>& screens) {
    std::vector<std::string> names;
    for (const auto& screen : screens)
        names.push_back(screen->GetName());
    return names;
}

std::string MakePastedScreenName(const std::string& name, const std::vector<std::string>& names) {
    // The generator compares exactly: it is given upper-case names, and the name keeps its own
    // letters up to where the number begins.
    std::vector<std::string> upper;
    for (const std::string& used : names)
        upper.push_back(Latin1UpperCase(used));
    const std::string upperName = Latin1UpperCase(name);
    const std::string free = CQNUniqueNameGenerator(" ", "", 2).GetUniqueName(upperName, upper);
    // With INTRO in use, "Intro" becomes "INTRO 01"; the first five letters agree, so the result
    // is "Intro" plus " 01". With "Intro 01" in use as well, pasting that name gives "INTRO 02",
    // and only the last digit is replaced. The index is found in the upper-case text but applied
    // to the name, so upper-casing must keep the length.
    size_t same = 0;
    while (same < free.size() && same < upperName.size() && free[same] == upperName[same])
        ++same;
    return name.substr(0, same) + free.substr(same);
}

std::vector<int> PasteScreensFromText(CObjectList<CVRKScreenBase>& screens, const std::string& text, int at) {
    std::vector<int> rows;
    CQNXMLDocument doc;
    if (!doc.SetDocument(text) || !doc.FindElement(kScreensClipboardRoot))
        return rows;
    // A negative row means the end of the list, as does a row past it.
    size_t insert = at < 0 ? screens.GetCount() : std::min(size_t(at), screens.GetCount());
    doc.ResetChildPosition();
    while (doc.FindChildElement("Screen")) {
        doc.EnterElement();
        doc.ResetChildPosition();
        // The type has to be known before the object can be made, so it is read by stepping into
        // the element and out again. A missing Type gives -1 and the element is skipped.
        const int type = doc.FindChildElement("Type") ? TextToInt32(doc.GetChildElementText()) : -1;
        doc.LeaveElement();
        std::unique_ptr<CVRKScreenBase> screen(type < 0 ? nullptr : CreateScreenObject(unsigned(type), false));
        if (!screen)
            continue;
        // A screen may leave the document anywhere inside its element, read or not.
        const uint32_t parent = doc.GetParentPosition(), current = doc.GetPosition(), child = doc.GetChildPosition();
        const bool read = screen->ReadXML(doc, 1) != 0;
        // Back on this Screen element, the next search finds the one after it, even when this
        // screen did not read.
        doc.SetPositions(parent, current, child);
        if (!read)
            continue;
        // The names are gathered anew for each screen, so two screens of the same name within the
        // pasted text also end up different.
        screen->SetName(MakePastedScreenName(screen->GetName(), GetScreenNames(screens)));
        screens.InsertAt(insert, screen.release());
        rows.push_back(int(insert++));
    }
    return rows;
}

int RemoveScreens(CObjectList<CVRKScreenBase>& screens, const std::vector<int>& rows) {
    int first = -1;
    // Going from the last row to the first keeps the remaining row numbers valid. Rows 1 and 3 of
    // five are removed as 3, then 1, and first ends as 1, the lowest row removed.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (*row < 0 || size_t(*row) >= screens.GetCount())
            continue;
        screens.RemoveAt(size_t(*row));
        first = *row;
    }
    if (screens.IsEmpty())
        return -1;
    if (first < 0)
        first = rows.empty() ? 0 : rows.front();
    // The screen that moved up into the gap gets selected, or the last one when the end was
    // removed: row 4 of five leaves four screens and gives 3.
    return std::min(first, int(screens.GetCount()) - 1);
}

bool MoveScreen(CObjectList<CVRKScreenBase>& screens, int row, int delta) {
    const int other = row + delta;
    const int count = int(screens.GetCount());
    if (row < 0 || row >= count || other < 0 || other >= count || row == other)
        return false;
    // Detach closes the gap, so inserting at the target index lands correctly both ways: moving
    // row 2 down puts the old row 3 at 2 and the moved screen at 3.
    CVRKScreenBase* moved = screens.Detach(size_t(row));
    screens.InsertAt(size_t(other), moved);
    return true;
}

int MoveDroppedScreen(CObjectList<CVRKScreenBase>& screens, int inserted, int from) {
    const int count = int(screens.GetCount());
    if (from < 0 || from >= count || inserted < 0 || inserted > count)
        return -1;
    // Taking the screen out shifts the rows after it up by one. Row 1 dropped before row 4 ends at
    // 3, while row 4 dropped before row 1 ends at 1. Dropping a row just before or after itself
    // leaves it in place.
    const int row = from < inserted ? inserted - 1 : inserted;
    CVRKScreenBase* moved = screens.Detach(size_t(from));
    screens.InsertAt(size_t(row), moved);
    return row;
}

std::vector<std::pair<std::string, int>> GetCreatableScreenTypes() {
    std::vector<std::pair<std::string, int>> types = {
        {"Static Text", 100},   {"Scrolling Text", 105}, {"Install Folder", 110},  {"Select Shortcut Folder", 115},
        {"Edit Fields", 120},   {"License Agreement", 125}, {"Progress Bars", 130}, {"Radio Buttons", 135},
        {"Combo Boxes", 140},   {"Select Packages", 145}, {"Check Boxes", 150},    {"Scrolling Text Progress", 155},
        {"List Box", 160},      {"Buttons", 165},
    };
    std::sort(types.begin(), types.end());
    return types;
}

void CScreenListUndo::SerializeState(CArchive& ar) { m_screens.Serialize(ar); }

// Empties the page's own list, not a copy of it.
void CScreenListUndo::DeleteState() { m_screens.RemoveAll(); }
