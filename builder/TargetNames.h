// Names the setup creates on the target machine: a file's name, its destination folder, a
// shortcut, a primer or dependency file, the uninstaller's files and the logs, the folders that
// session variables name, and the setup file's own name. A name that could leave its folder,
// and a name or folder step that cannot exist on a Windows file system or would be read there
// as another, never reaches a setup; where a destination folder lies (a drive, a share, beside
// another) is the author's. The build lists every such name in one place
// (CSetupBuilderBase::TargetNames) and judges each here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest name Windows keeps for one file or folder.
constexpr size_t kMaxTargetNameLength = 255;
// The longest whole path that Windows programs without long-path support can open (MAX_PATH
// less its terminating NUL).
constexpr size_t kMaxTargetPathLength = 259;

// Why the name of a file (with the subfolders it may hold) is refused, or an empty text when
// it is sound: empty, a control character, a network (UNC) path, a drive letter, an absolute
// path, a ".." step, or a step that Windows cannot hold or reads as another: only dots, ending
// in a dot or a space (Windows drops those), a device name (CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM0-9 and LPT0-9 with the superscript digits 1-3 too, with any extension), one of
// < > : " | ? *, or longer than kMaxTargetNameLength. Both "\" and "/" separate steps; a
// separator at the end is allowed; "%Variable%" folders are names like any other.
std::string TargetPathFault(std::string_view path);

// Why a destination folder is refused, or an empty text when it is sound. Where a setup
// installs is the author's choice: a drive, a network share, the top of a drive, "." and ".."
// steps and an empty folder all pass; only a control character and a step that Windows cannot
// hold or reads as another (as for TargetPathFault) are refused.
std::string DestinationFault(std::string_view folder);

// The text with every control character written as "\xNN", for a log line that names it.
std::string PrintableName(std::string_view text);
// A name as a message quotes it: printable, in double quotes, and cut after its first 60
// characters with "..." so that a name of thousands of characters leaves a readable line.
std::string QuotedTargetName(std::string_view name);

// How a name that reaches the setup is judged.
enum class ETargetNameKind {
    // The name of a file in its folder, perhaps with subfolders (TargetPathFault); it must
    // name a file, so it does not end in a separator.
    File,
    // The same, where an empty name stands for none (the setup then uses its own).
    FileIfSet,
    // A folder where the setup puts things (DestinationFault).
    Folder,
    // The whole path of a file the setup writes, such as a log (DestinationFault); it does not
    // end in a separator.
    FilePath,
    // A folder that a session variable's value names, such as the install folder: where it
    // lies is the author's as for Folder, but each of its steps is a name the setup creates,
    // so "." and ".." are refused too, and a drive's colon needs a separator or the end after
    // it.
    FolderValue,
    // Folders under one the setup chooses, such as the shortcut folder under the Start menu's
    // programs: names as for File, a separator at the end allowed; an empty text stands for
    // that folder itself.
    SubfolderIfSet,
};

// One name the setup records, with what it is for the message that refuses it: "Unsafe "
// followed by WHAT, ": ", the quoted name and the reason.
struct CTargetName {
    ETargetNameKind kind;
    std::string what;
    std::string text;
};

// Why the name is refused, or an empty text when it is sound.
std::string TargetNameFault(const CTargetName& name);
// The error line that refuses it: "Unsafe WHAT: "NAME" REASON."
std::string TargetNameRefusal(const CTargetName& name, const std::string& fault);

// The name after the last separator of either kind: the name a file of the setup's head
// (a primer file, a plug-in) goes by.
std::string FileNameOf(std::string_view path);
