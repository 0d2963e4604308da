// The checks the file and folder-reference property pages run on what the user typed, as
// plain functions: each gives the message to show, or an empty text when the value is fine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A destination folder. One that names a built-in design-time constant ("#...#") anywhere is
// taken as it is: its real form is known only at build time. A bare drive root is refused.
std::string CheckDestinationFolder(const std::string& dest, const std::vector<std::string>& builtInNames);
// The run-time source folder of an external entry, checked the same way.
std::string CheckRunTimeSourceFolder(const std::string& folder, const std::vector<std::string>& builtInNames);

// The message of a file-mask check result (CFileMask::CheckMaskText); empty for 0.
std::string FileMaskMessage(int code);

// A shortcut's description: not empty and no character a file name cannot hold.
std::string CheckShortcutDescription(const std::string& description);

// The install order as typed. A whole number outside the signed 32-bit range gives its
// message; text that is no whole number gives no message here (the field's own exchange
// reports it), and neither does a number in range.
std::string CheckInstallOrderText(const std::string& text);

// The attribute bits the Advanced page edits: read-only, hidden, system, archive.
inline constexpr uint32_t kEditedAttributeBits = 0x01 | 0x02 | 0x04 | 0x20;
