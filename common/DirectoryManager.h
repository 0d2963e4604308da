// Folders and files of the program by id: the shipped data beside the program, the user's own
// settings, the shared data of every user and the default project and output folders.
//
// Folder ids 0-21 and file ids 0-34 are two separate id spaces. Every path but two is built
// once, at the first query, from four roots:
//   {program}   the folder of the running program, ending with "/"
//   {user}      GetAppDataFolder() + "/Quentara/Varkona/9.0"
//   {common}    GetCommonAppDataFolder() + "/Quentara/Varkona/9.0"
//   {documents} the user's documents folder
// Folder 15 and file 13 follow the open project at each query.
#pragma once

#include <functional>
#include <string>

class CDirectoryManager {
public:
    static constexpr int FolderCount = 22;
    static constexpr int FileCount = 35;

    virtual ~CDirectoryManager();

    // The single instance, made at the first call; null when it cannot be made (a later call
    // tries again).
    static CDirectoryManager* GetInstance();
    // Destroys the instance at the end of the program; a later query makes a new one.
    static void DeleteInstance();

    // The path of a folder or file id; empty for an unknown id.
    std::string GetFolder(int id) const;
    std::string GetFile(int id) const;

    // Tells the manager how to find the path of the open project (empty when there is none or
    // it was never saved); the program sets it once at start.
    static void SetProjectPathSource(std::function<std::string()> source);

private:
    CDirectoryManager();

    std::string m_folders[FolderCount];
    std::string m_files[FileCount];
};

// The folder of an id 0-21, or an empty string.
std::string GetProgramFolder(int id);
// The file of an id 0-34, or an empty string.
std::string GetProgramFile(int id);

// The path of a shell folder (CSIDL_...) without its final separator; empty when the shell has
// no such folder.
std::string GetShellFolderPath(int csidl);
// The user's application-data folder and the folder of data shared by every user. A folder
// that the shell gives as two characters or fewer is read from the registry's "Shell Folders"
// key instead ("AppData" of the current user, "Common AppData" of the machine).
std::string GetAppDataFolder();
std::string GetCommonAppDataFolder();

// The value NAME of the registry's "Shell Folders" key under the current user (or, with
// MACHINE, the local machine); false when the key does not exist.
bool ReadShellFolderFromRegistry(bool machine, const std::string& name, std::string& path);

// Creates every missing folder along an absolute path; true when the whole path exists
// afterwards. Blanks around the path and final separators are ignored. A network path
// ("\\server\share\...") cannot be created here: it fails, unless it names the server only.
bool CreateFolderPath(const std::string& path);
