// The numbers of the code editor control's commands and notifications. Hot keys, macros,
// menus and hosts name the control's commands by these numbers.
#pragma once

enum CodeCommand : int {
    CMD_UPPERCASESELECTION = 125,
    CMD_UNDO = 129,
    CMD_SELECTALL = 137,
    CMD_REDO = 139,
    CMD_PASTE = 140,
    CMD_LOWERCASESELECTION = 147,
    CMD_REPLACE = 169,
    // Finds the next match of the last search, or asks for one.
    CMD_FINDNEXT = 176,
    CMD_FIND = 178,
    CMD_TOGGLEWHITESPACEDISPLAY = 185,
    CMD_DELETE = 195,
    CMD_CUT = 197,
    CMD_COPY = 198,
    CMD_BOOKMARKTOGGLE = 204,
    CMD_BOOKMARKPREV = 205,
    CMD_BOOKMARKNEXT = 206,
    CMD_BOOKMARKCLEARALL = 207,
    CMD_BOOKMARKJUMPTOFIRST = 208,
    CMD_BOOKMARKJUMPTOLAST = 209,
    CMD_SCROLLTOCARET = 212,
    CMD_RECORDMACRO = 213,
    CMD_PLAYMACRO1 = 214,
    CMD_PLAYMACRO10 = 223,
    CMD_PROPERTIES = 224,
    CMD_CODELIST = 242,
    CMD_CODETIP = 243,
    // Commands a host registers with the control are numbered from here; running one sends
    // the registered-command notification.
    CMD_USER_BASE = 1000,
};

// The script editor's registered commands.
enum ScriptEditorCommand : int {
    SE_CMD_EDITACTION = 1001,
    SE_CMD_SYNTAXCHECK,
    SE_CMD_TOGGLEDOUBLECLICKEDIT,
    SE_CMD_IMPORTREGISTRYVALUES,
    SE_CMD_IMPORTREGFILE,
    SE_CMD_IMPORTSCRIPT,
    SE_CMD_EXPORTSCRIPT,
    SE_CMD_PRINT,
    SE_CMD_INSERTVARIABLE,
    SE_CMD_INSERTFILEPATH,
    SE_CMD_INSERTFOLDERPATH,
    SE_CMD_ACTIONWIZARD,
};

enum CodeNotification : int {
    CMN_RCLICK = -5,
    CMN_CHANGE = 100,
    CMN_SELCHANGE = 130,
    CMN_MODIFIEDCHANGE = 150,
    CMN_PROPSCHANGE = 170,
    CMN_REGISTEREDCMD = 230,
    CMN_KEYDOWN = 240,
    CMN_CODELIST = 320,
    CMN_CODETIP = 360,
};

// Windows virtual-key codes that the hot-key table stores.
enum VirtualKey : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F2 = 0x71,
    VK_F7 = 0x76,
    VK_F24 = 0x87,
};
