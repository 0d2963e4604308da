// Small pictures for the file views' buttons and commands, drawn by the program itself so that
// they need no image files and follow the screen's scale.
#pragma once

#include <QIcon>

enum class FileViewIcon {
    add,
    remove,
    properties,
    checkAll,
    uncheckAll,
    moveUp,
    moveDown,
    restoreDefaults,
    addFiles,
    addFolderReference,
    applyFilter,
    filters,
};

// A 16 x 16 picture (with a 32 x 32 form for high-density screens).
QIcon MakeFileViewIcon(FileViewIcon which);

// The picture of a main-window command of the file views (add, remove, properties, the filter
// switch and the Filters Manager); a null icon for any other command.
QIcon FileCommandIcon(int command);
