// The script editor is a thin program over the shared editing libraries: it must take in
// nothing of the design program (its document, model, build engine, screens, files view,
// settings or main window). The linker's map of the program names every archive member it took
// in; this test reads it.
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

// Libraries the program may take in whole.
const std::set<std::string> kSharedLibraries = {
    "vrk_platform", "vrk_platform_qt", "vrk_common", "vrk_common_ui", "vrk_model_base",
    "vrk_actions", "vrk_actions_ui", "vrk_codeedit", "vrk_codeedit_ui", "vrk_importers_registry",
    "vrk_importers_registry_ui", "vrk_scripteditor", "vrk_scripteditor_ui",
};
// Libraries of which only the shared dialogs may come in: the folder dialog, the multi-line
// text dialog and the progress dialog with Cancel; and the start-up benchmark's exit at first idle.
// The text fields' spell checker reads its options from the designer's preferences record, which
// carries the code-signing defaults with it.
const std::map<std::string, std::set<std::string>> kSharedMembers = {
    {"vrk_shell_ui", {"ShellFolderDialog.cpp.o", "ShellFolderPicker.cpp.o", "MLTextEditDlg.cpp.o", "FirstIdleExit.cpp.o"}},
    {"vrk_importers", {"WorkProgress.cpp.o"}},
    {"vrk_importers_ui", {"WorkProgressWindows.cpp.o"}},
    {"vrk_settings", {"Preferences.cpp.o", "CurrentPreferences.cpp.o"}},
    {"vrk_builder_config", {"CodeSigningSettings.cpp.o", "CertificatePassword.cpp.o"}},
};

TEST(ScriptEditorLink, TakesInOnlyTheSharedLibraries) {
    const std::string map = ReadFileText(QNSE_LINK_MAP);
    ASSERT_FALSE(map.empty()) << "no link map at " << QNSE_LINK_MAP;
    std::set<std::string> seen, refused;
    // Members appear as ".../libvrk_NAME.a(OBJECT)".
    for (size_t at = map.find("/libvrk_"); at != std::string::npos; at = map.find("/libvrk_", at + 1)) {
        const size_t open = map.find(".a(", at);
        const size_t close = open == std::string::npos ? open : map.find(')', open);
        if (close == std::string::npos || map.find_first_of(" \n", at) < open)
            continue;
        const std::string library = map.substr(at + 4, open - at - 4), object = map.substr(open + 3, close - open - 3);
        seen.insert(library);
        if (kSharedLibraries.count(library))
            continue;
        const auto shared = kSharedMembers.find(library);
        if (shared == kSharedMembers.end() || !shared->second.count(object))
            refused.insert(library + "(" + object + ")");
    }
    EXPECT_TRUE(seen.count("vrk_codeedit_ui")) << "the map does not list the archive members it took in";
    EXPECT_TRUE(refused.empty()) << [&] {
        std::string list;
        for (const std::string& entry : refused)
            list += "\n  " + entry;
        return "members of the design program in QNScriptEditor:" + list;
    }();
}

}  // namespace
