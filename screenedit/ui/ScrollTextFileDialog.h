// The file choices of the pages whose scrolling text is loaded from a file at install time or
// imported from one now: the filter offering HTML or text files first, the dialog starting in
// the folder of the path typed (its session variables expanded), and the import with its
// messages.
#pragma once

#include <string>

class QWidget;

// "HTML Files" and "Text Files" in the order asked, then "All Files (*.*)".
std::string ScrollTextFileFilter(bool htmlFirst);
// The folder part of PATH after the open project's session variables are expanded in it.
std::string ExpandedFolderOf(const std::string& path);
// An existing file chosen in an open dialog that starts in FOLDER; empty when cancelled.
std::string ChooseScrollTextFile(QWidget* parent, bool htmlFirst, const std::string& folder);
// Reads the whole file into TEXT as program text, by its mark, as UTF-8 or as code page 1252
// (common/UserTextFile.h); a failure, a character code page 1252 cannot hold among them, shows
// why (caption "Error") and leaves TEXT alone.
bool ImportScrollTextFile(const std::string& path, std::string& text);
