// The script editor program; everything it does at start is in RunScriptEditorProgram.
#include "scripteditor/ui/ScriptEditorProgram.h"

int main(int argc, char** argv) { return qnse::RunScriptEditorProgram(argc, argv); }
