// The design window's command table: every command of the menus, toolbars, accelerators and
// Tasks pane with its menu, text, shortcut, the rule that enables it and, for the commands that
// open a project sheet, the sheet and its page. The rules are plain functions of the window's
// state, so that they can be checked without a window.
#pragma once

#include "shell/ui/ProjectSheets.h"

#include <string>
#include <vector>

enum class CommandRule {
    E,         // a document exists and no build runs
    S,         // as E, the document is modified and no import runs
    B,         // a build runs
    U,         // as E, and the undo stack holds more than one state
    R,         // as E, the redo stack holds a state and no import runs
    M,         // as E, and a recent-file entry is not empty
    F,         // as E; checked while the filter is on
    T,         // always; checked while the Tasks pane shows
    O,         // always; checked while the Output pane shows
    View,      // the active file view decides
    None,      // always enabled
};

struct FrameCommand {
    int id = 0; // 0: a separator in its menu
    const char* menu = "";
    const char* text = "";
    const char* keys = ""; // shortcut in the portable text form ("Ctrl+N"), empty for none
    CommandRule rule = CommandRule::None;
    CProjectSheets::Sheet sheet = CProjectSheets::none;
    int page = 0;
};

// The menus in their order, each command in its menu's order (separators included).
const std::vector<const char*>& FrameMenus();
const std::vector<FrameCommand>& FrameCommandTable();
// The command with this id, or nullptr.
const FrameCommand* FindFrameCommand(int id);

struct FrameToolbar {
    const char* title;
    std::vector<int> commands; // 0 = separator
};
// The ten toolbars in their order of creation.
const std::vector<FrameToolbar>& FrameToolbars();

struct FrameTask {
    int id;
    const char* caption;
    int command = 0; // the file command the item posts, or 0
    CProjectSheets::Sheet sheet = CProjectSheets::none;
    int page = 0;
};
struct FrameTaskGroup {
    int id;
    const char* caption;
    std::vector<FrameTask> items;
};
// The Tasks pane's groups and what each item does.
const std::vector<FrameTaskGroup>& FrameTaskGroups();
const FrameTask* FindFrameTask(int id);

// What the rules look at.
struct FrameState {
    bool hasDocument = true;
    bool building = false;
    bool importing = false; // a project import runs: no save, no redo
    bool modified = false;
    int undoStates = 0;
    int redoStates = 0;
    bool recentFiles = false;
    bool filterOn = false;
    bool tasksShown = false;
    bool outputShown = false;
};

bool IsRuleEnabled(CommandRule rule, const FrameState& state);
// Whether the command shows a check mark (rules F, T and O).
bool IsRuleChecked(CommandRule rule, const FrameState& state);
