// Names a user hands the program (dropped or chosen files) that its text cannot hold are refused
// by name, together, never turned into "?".
#pragma once

#include <string>
#include <vector>

class QMimeData;
class QString;

// PATH, a file name as Qt gives it, added to NAMES as program text, or, when the text cannot hold
// it, its refusal added to REFUSED as UnheldNameMessage gives it.
void TakeFileName(const QString& path, std::vector<std::string>& names, std::vector<std::string>& refused);

// The local files of a drop as program text. A name the text cannot hold is left out and named
// in REFUSED, as UnheldNameMessage gives it.
std::vector<std::string> DroppedFileNames(const QMimeData& mime, std::vector<std::string>& refused);

// One message under CAPTION for every refused name, a sentence a line; nothing when none was.
void ShowRefusedNames(const std::vector<std::string>& refused, const std::string& caption);
