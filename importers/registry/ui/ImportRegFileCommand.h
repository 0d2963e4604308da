// The Import .REG File command of the code editors: the user picks a registry export file and
// its Lua lines go into the sink (the editor's caret) with the working dialog's Cancel; a failed
// import says why.
#pragma once

#include <string>

class CScriptTextSink;
class QWidget;

// PATH is the file to import; empty asks the user for one. True when the file was imported.
bool RunImportRegFileCommand(QWidget* parent, CScriptTextSink& sink, std::string path = std::string());
