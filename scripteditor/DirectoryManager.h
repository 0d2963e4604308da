// The script editor's folders and files by id. The design program has a directory manager of
// the same name with other ids; this one lives in the script editor's namespace.
//
// Folders: 0 action definitions, 1 program folder, 2 per-user folder, 3 documents.
// Files: 0 profile "AppData.ini", 1 window layout "XTP.xml", 2 help, 3 constants, 4 global
// variables, 5 code preferences "_codeprefs.xml", 6 code templates, 7 the configuration file
// named by "/CONFIG:". Help, constants, global variables, code templates and the actions folder
// follow the configuration file when what it names exists. Folders end with "/".
#pragma once

#include <string>

namespace qnse {

class CDirectoryManager {
public:
    static constexpr int kFolderCount = 4;
    static constexpr int kFileCount = 8;
    // The help pages beside the program when the configuration names none: a folder of HTML
    // pages read by the help viewer.
    static constexpr const char* kDefaultHelpFile = "ScriptEditorHelp";

    virtual ~CDirectoryManager() = default;

    // The single instance, made at the first call.
    static CDirectoryManager* GetInstance();
    // Ends the instance; the next query makes a new one.
    static void DeleteInstance();

    // Empty for an unknown id.
    std::string GetFolder(int id) const;
    std::string GetFile(int id) const;

    // Uses the configuration file PATH from now on: file 7, the actions folder and files 0-6
    // are rebuilt from it.
    void SetConfigFile(const std::string& path);

private:
    CDirectoryManager();
    void BuildFiles();

    std::string m_folders[kFolderCount];
    std::string m_files[kFileCount];
};

// Shorthands through the instance.
std::string GetFolder(int id);
std::string GetFile(int id);

}  // namespace qnse
