// The script editor program: QNScriptEditor [FILE...] [/CONFIG:file]
#include "scripteditor/ui/ScriptEditorApp.h"

int main(int argc, char** argv) { return qnse::RunScriptEditor(argc, argv); }
