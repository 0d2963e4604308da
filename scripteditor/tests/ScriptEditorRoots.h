// Fresh roots for one test with the program running as bin/QNScriptEditor below them, and the
// script editor's singletons made afresh on these roots.
#pragma once

#include "platform/ShellFolders.h"
#include "scripteditor/ActionCatalogue.h"
#include "scripteditor/DirectoryManager.h"
#include "scripteditor/HelpHandler.h"
#include "testsupport/TestRoots.h"

#include <string>

class CScriptEditorRoots : public CTestRoots {
public:
    CScriptEditorRoots() {
        CPlatformRoots roots = GetPlatformRoots();
        roots.programFile = *this / "bin/QNScriptEditor";
        SetPlatformRoots(roots);
        MakeFolder("bin");
        ResetSingletons();
    }
    ~CScriptEditorRoots() { ResetSingletons(); }

    // The program folder, ending with "/".
    std::string Program() const { return *this / "bin/"; }
    // The per-user folder, ending with "/".
    std::string User() const { return *this / "home/.local/share/Quentara/Quentara Script Editor/2.0/"; }

    static void ResetSingletons() {
        qnse::CDirectoryManager::DeleteInstance();
        qnse::CHelpHandler::DeleteInstance();
        qnse::CActionTemplateManager::DeleteInstance();
    }
};
