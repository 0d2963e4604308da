/*
 * Describes the main window's menus, toolbars and task groups as fixed tables, and works out from
 * a FrameState whether a command is enabled or checked. Toolbars and some tasks name a command by
 * its id; FindFrameCommand turns the id into a table row, whose rule is what IsRuleEnabled and
 * IsRuleChecked take. Each table is a local static built on the first call and constant
 * afterwards, so references and pointers into it stay valid while the program runs.
 */
#include "shell/ui/FrameCommands.h"

#include <algorithm>

namespace {

using R = CommandRule;
using S = CProjectSheets;

} // namespace

// These titles are repeated letter for letter, ampersand included, in the menu column of
// FrameCommandTable, so a changed title has to be changed in both places. The marked letters are
// all different: Publish uses b because Project already has P.
const std::vector<const char*>& FrameMenus() {
    static const std::vector<const char*> menus = {"&File",      "&Edit",   "&View",  "&Project", "&Resources",
                                                   "&Uninstall", "Pu&blish", "&Tools", "&Help"};
    return menus;
}

// A row gives the id, menu, text, default keys and rule, then for some commands the sheet to open
// and its page. Rows with id 0 only divide the commands of a menu, so their position matters. An
// empty menu name keeps a command out of the menus while toolbars can still use it, as Filters
// does with 33050. Other ids must stay unique, because a search stops at the first match.
const std::vector<FrameCommand>& FrameCommandTable() {
    // Page numbers are written out because they do not follow from the ids: 33069 to 33073 open
    // pages 0 to 4 of the project settings, but page 5 belongs to 33145. Keyboard Shortcuts,
    // 32814, opens the Customize dialog at page 1, which is kKeyboardPage there, so reordering a
    // dialog's pages means changing these numbers too.
    static const std::vector<FrameCommand> table = {
        {57600, "&File", "&New Project", "Ctrl+N", R::E},
        {57601, "&File", "&Open...", "Ctrl+O", R::E},
        {57603, "&File", "&Save", "Ctrl+S", R::S},
        {57604, "&File", "Save &As...", "", R::E},
        {0, "&File"},
        {32887, "&File", "P&roperties...", "", R::E, S::fileProperties},
        {0, "&File"},
        {57665, "&File", "E&xit", "", R::E},

        {57643, "&Edit", "&Undo", "Ctrl+Z", R::U},
        {57644, "&Edit", "&Redo", "Ctrl+Y", R::R},
        {0, "&Edit"},
        {57635, "&Edit", "Cu&t", "Ctrl+X", R::View},
        {57634, "&Edit", "&Copy", "Ctrl+C", R::View},
        {57637, "&Edit", "&Paste", "Ctrl+V", R::View},
        {0, "&Edit"},
        {32809, "&Edit", "Select &All", "Ctrl+A", R::View},
        {32953, "&Edit", "&Invert Selection", "Ctrl+I", R::View},
        {0, "&Edit"},
        {32785, "&Edit", "Pr&eferences...", "", R::E, S::preferences},

        {59393, "&View", "&Status Bar", "", R::None},
        {32778, "&View", "&Tasks", "", R::T},
        {33036, "&View", "&Output", "", R::O},
        {0, "&View"},
        {32838, "&View", "&Archive Tab", "Ctrl+1", R::None},
        {32839, "&View", "&External Tab", "Ctrl+2", R::None},
        {0, "&View"},
        {32958, "&View", "&Columns...", "", R::None},
        {32837, "&View", "&Refresh", "F5", R::None},

        {32773, "&Project", "&Add Files...", "Ins", R::View},
        {32952, "&Project", "Add &Folder Reference...", "Ctrl+Ins", R::View},
        {32774, "&Project", "&Remove Selected", "Del", R::View},
        {32775, "&Project", "File &Properties...", "Ctrl+Return", R::View},
        {0, "&Project"},
        {33069, "&Project", "&Session Variables...", "", R::E, S::projectSettings, 0},
        {33070, "&Project", "&Background Window...", "", R::E, S::projectSettings, 1},
        {33071, "&Project", "System Re&quirements...", "", R::E, S::projectSettings, 2},
        {33072, "&Project", "&Log Files...", "", R::E, S::projectSettings, 3},
        {33073, "&Project", "Ad&vanced Settings...", "", R::E, S::projectSettings, 4},
        {33145, "&Project", "S&kin...", "", R::E, S::projectSettings, 5},
        {0, "&Project"},
        {32783, "&Project", "Scr&eens...", "", R::E, S::screens, 0},
        {32862, "&Project", "Ac&tions...", "", R::E, S::actions, 0},
        {0, "&Project"},
        {32794, "&Project", "Pa&ckages...", "", R::E, S::packages},
        {33038, "&Project", "Lan&guages...", "", R::E, S::languages},
        {32779, "", "Project Settings", "", R::E, S::projectSettings, 0},

        {32786, "&Resources", "&Dependencies...", "", R::E, S::resources, 0},
        {33040, "&Resources", "&Primer Files...", "", R::E, S::resources, 1},
        {33041, "&Resources", "&Global Functions...", "", R::E, S::resources, 2},
        {33042, "&Resources", "&Script Files...", "", R::E, S::resources, 3},
        {33043, "&Resources", "P&lugins...", "", R::E, S::resources, 4},

        {32781, "&Uninstall", "&Settings...", "", R::E, S::uninstallSettings, 0},
        {33085, "&Uninstall", "&Background Window...", "", R::E, S::uninstallSettings, 1},
        {33076, "&Uninstall", "&Control Panel...", "", R::E, S::uninstallSettings, 2},
        {33077, "&Uninstall", "S&hortcuts...", "", R::E, S::uninstallSettings, 3},
        {33078, "&Uninstall", "&Log Files...", "", R::E, S::uninstallSettings, 4},
        {0, "&Uninstall"},
        {33046, "&Uninstall", "Scr&eens...", "", R::E, S::uninstallScreens},
        {33045, "&Uninstall", "&Actions...", "", R::E, S::uninstallActions},

        {32777, "Pu&blish", "&Build", "F7", R::E},
        {33035, "Pu&blish", "S&top Build", "Ctrl+F7", R::B},
        {0, "Pu&blish"},
        {33044, "Pu&blish", "&Settings...", "", R::E, S::buildSettings},

        {32805, "&Tools", "Project &Report...", "", R::E, S::projectReport},
        {0, "&Tools"},
        {32912, "&Tools", "Scan File &Dependencies...", "", R::E, S::scanFileDependencies},
        {32911, "&Tools", "Scan &Visual Basic Project...", "", R::E, S::scanVBProject},
        {0, "&Tools"},
        {32947, "&Tools", "Calculate File &CRC...", "", R::View},
        {32892, "&Tools", "&Open Selected File", "Ctrl+D", R::View},
        {0, "&Tools"},
        {32813, "&Tools", "C&ustomize...", "", R::None, S::customize},
        {32814, "", "Keyboard Shortcuts", "", R::None, S::customize, 1},
        {32842, "", "Runtime Configuration", "", R::None},

        {33050, "", "Filter", "", R::E},
        {33053, "", "Apply Filter", "", R::F},
        {33051, "", "Filters...", "", R::E},

        {32816, "&Help", "&Help Topics", "F1", R::None},
        {32948, "&Help", "&User's Guide", "", R::None},
        {0, "&Help"},
        {32888, "&Help", "Home &Page", "", R::None},
        {33010, "&Help", "&Technical Support", "", R::None},
        {33011, "&Help", "User &Forum", "", R::None},
        {0, "&Help"},
        {57664, "&Help", "&About Varkona...", "", R::None},
    };
    return table;
}

const FrameCommand* FindFrameCommand(int id) {
    const auto& table = FrameCommandTable();
    // Many rows share id 0. Without the second test, a search for 0 would return the first divider
    // of the File menu as if it were a command.
    auto it = std::find_if(table.begin(), table.end(), [id](const FrameCommand& c) { return c.id == id && id != 0; });
    // The pointer leads into the static table, so callers may keep it but must not delete it. An
    // id that has no row, such as the task id 40012, gives null.
    return it == table.end() ? nullptr : &*it;
}

// A 0 divides groups of buttons; each other id has a row in FrameCommandTable, and a new one needs
// a row there too. The same command may stand in several bars, as 57600 does in Standard and File,
// so one id can mean more than one button.
const std::vector<FrameToolbar>& FrameToolbars() {
    static const std::vector<FrameToolbar> bars = {
        {"Standard", {57600, 57601, 57603, 0, 32773, 32952, 32774, 32775, 0, 57643, 57644, 0, 33044, 32777, 0, 32816}},
        {"File", {57600, 57601, 57603, 32887}},
        {"Edit", {57643, 57644, 0, 57635, 57634, 57637, 0, 32809, 32953, 0, 32785}},
        {"Project",
         {32773, 32952, 32774, 32775, 0, 33069, 33070, 33071, 33072, 33073, 33145, 0, 32783, 32862, 0, 32794, 33038}},
        {"Resources", {32786, 33040, 33041, 33042, 33043}},
        {"Uninstall", {32781, 33085, 33076, 33077, 33078, 0, 33046, 33045}},
        {"Publish", {32777, 33035, 33044}},
        {"Tools", {32805, 32912, 32911, 32947, 32813}},
        {"Help", {32816, 32888, 33010, 33011, 57664}},
        {"Filters", {33050, 0, 33053, 33051}},
    };
    return bars;
}

// A task takes one of two forms. Those under Files name a command, so 40012 stands for 32773; the
// others have 0 there and name a sheet, with a page where it has several. Task 40020 opens page 3
// of the project settings, the same as command 33072. Ids do not follow the order shown: 40047
// stands between 40041 and 40042, and 111 lies outside the range, so neither position nor page can
// be computed from an id.
const std::vector<FrameTaskGroup>& FrameTaskGroups() {
    static const std::vector<FrameTaskGroup> groups = {
        {40011, "Files",
         {{40012, "Add Files", 32773}, {40013, "Add Folder Reference", 32952},
          {40014, "Remove Selected Files", 32774}, {40015, "Edit File Properties", 32775}}},
        {40016, "Settings",
         {{40017, "Session Variables", 0, S::projectSettings, 0},
          {40018, "Background Window", 0, S::projectSettings, 1},
          {40019, "System Requirements", 0, S::projectSettings, 2},
          {40020, "Log Files", 0, S::projectSettings, 3},
          {40022, "Packages", 0, S::packages},
          {40023, "Languages", 0, S::languages}}},
        {40024, "Screens",
         {{40025, "Project Theme", 0, S::screens, 0},
          {40026, "Before Installing", 0, S::screens, 1},
          {40027, "While Installing", 0, S::screens, 2},
          {40028, "After Installing", 0, S::screens, 3}}},
        {40029, "Actions",
         {{40030, "On Startup", 0, S::actions, 0},
          {40031, "On Pre Install", 0, S::actions, 1},
          {111, "On Install Error", 0, S::actions, 2},
          {40032, "On Post Install", 0, S::actions, 3},
          {40033, "On Shutdown", 0, S::actions, 4}}},
        {40034, "Resources",
         {{40035, "Dependencies", 0, S::resources, 0},
          {40036, "Primer Files", 0, S::resources, 1},
          {40037, "Global Functions", 0, S::resources, 2},
          {40038, "Script Files", 0, S::resources, 3},
          {40039, "Plugins", 0, S::resources, 4}}},
        {40040, "Uninstall",
         {{40041, "Settings", 0, S::uninstallSettings, 0},
          {40047, "Background Window", 0, S::uninstallSettings, 1},
          {40042, "Control Panel", 0, S::uninstallSettings, 2},
          {40043, "Shortcuts", 0, S::uninstallSettings, 3},
          {40044, "Log Files", 0, S::uninstallSettings, 4},
          {40045, "Screens", 0, S::uninstallScreens},
          {40046, "Actions", 0, S::uninstallActions}}},
    };
    return groups;
}

// Only the tasks are searched, so a group's own id, such as 40011, gives null.
const FrameTask* FindFrameTask(int id) {
    // Both loops go by reference; with copies, the returned pointer would dangle once the loop
    // ended.
    for (const FrameTaskGroup& group : FrameTaskGroups())
        for (const FrameTask& task : group.items)
            if (task.id == id)
                return &task;
    return nullptr;
}

bool IsRuleEnabled(CommandRule rule, const FrameState& state) {
    // Most editing commands need a document and no running build, so both conditions are joined
    // here once.
    const bool idle = state.hasDocument && !state.building;
    switch (rule) {
    case R::E:
    case R::F:
        return idle;
    // Save needs unsaved changes as well, and stays off while an import is running.
    case R::S:
        return idle && state.modified && !state.importing;
    // Stop Build is the reverse of the idle rules: it is on only during a build, when those are
    // off.
    case R::B:
        return state.hasDocument && state.building;
    // The two limits differ: one undo state still leaves Undo off, and two turn it on, while a
    // single redo state is enough for Redo. An import blocks Redo but not Undo.
    case R::U:
        return idle && state.undoStates > 1;
    case R::R:
        return idle && state.redoStates > 0 && !state.importing;
    // An empty recent-file list turns this off even when the program is idle.
    case R::M:
        return idle && state.recentFiles;
    // These stay on during a build and without a document. For View commands that is not the whole
    // answer, since the file views have their own test in CFileListView::IsCommandEnabled.
    case R::T:
    case R::O:
    case R::View:
    case R::None:
        return true;
    }
    // Reached only by a value without a case above. The switch has no default, so a compiler can
    // warn when a new rule is not handled.
    return true;
}

// Checked and enabled are independent: with the filter on during a build, Apply Filter is checked
// and disabled at once.
bool IsRuleChecked(CommandRule rule, const FrameState& state) {
    switch (rule) {
    case R::F:
        return state.filterOn;
    case R::T:
        return state.tasksShown;
    case R::O:
        return state.outputShown;
    // Rules without an on/off state in FrameState end here. The Status Bar row has the rule None,
    // so a check mark for it has to come from elsewhere.
    default:
        return false;
    }
}
