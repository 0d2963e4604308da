// Files of this machine as the rest of the program sees them: Windows attribute bits, file
// times in 100-nanosecond units since 1601, names found without regard to letter case.
//
// Paths may use "/" and "\" alike. A name that does not exist with the letter case given is
// looked up without regard to case, and the file system is then opened with its real name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr uint32_t FILE_ATTRIBUTE_DEVICE = 0x40;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// One entry found on disk. Attributes: FILE_ATTRIBUTE_DIRECTORY for a folder, ARCHIVE for
// anything else, with DEVICE too for what is not a regular file (a named pipe, a socket, a
// device, a link to nothing), READONLY when the owner may not write it, HIDDEN for a name
// starting with ".". Creation time is the birth time where the file system keeps one, else the
// modification time.
struct CFindData {
    std::string name; // the real name, without folder
    uint32_t attributes = INVALID_FILE_ATTRIBUTES;
    uint64_t size = 0;
    uint64_t creationTime = 0; // 100-ns units since 1 January 1601 UTC
    uint64_t lastAccessTime = 0;
    uint64_t lastWriteTime = 0;
    uint64_t volume = 0;    // the device and the file's number on it: equal for two paths
    uint64_t fileIndex = 0; // that lead to one file or folder
    // Not 0 for an entry whose name the program's text cannot hold: the first such character.
    // `name` then spells it for a message (HostNameForMessage) and the entry is there only to
    // be refused by name (UnheldNameMessage): no path of program text reaches it.
    char32_t unheldCharacter = 0;
};

// The path with "\" turned into "/" and each existing component spelt as on disk. Components
// from the first one that cannot be found on are kept as given.
std::string ResolveCase(const std::string& path);

// The entries of the folder of SPEC whose names match its last component: "*" any run of
// characters, "?" one character, letters without regard to case, "*.*" every name. "." and
// ".." are never listed; a name the program's text cannot hold is listed with
// `unheldCharacter` set, for the caller to refuse. Entries come sorted by their upper-cased names, the order a Windows
// volume lists them in; a folder that cannot be read gives none.
std::vector<CFindData> FindFiles(const std::string& spec);

// What stands at the path when it exists and is no regular file ("a folder", "a named pipe",
// "a device", "a socket", "a symbolic link to nothing", "a symbolic link loop (too many levels
// of symbolic links)"), for the message that refuses it before anything opens it (opening a
// named pipe waits for a writer); empty for a regular file and where nothing stands.
std::string NonRegularFileKind(const std::string& path);

// Whether the folder's entries can be listed.
bool CanListFolder(const std::string& folder);

// The entry of one path (no wildcards); false when it does not exist.
bool GetFindData(const std::string& path, CFindData& data);

// Reads the entries of many paths the way GetFindData does, a folder's files one after
// another: a folder with more than one file in a row is opened once and its files are read
// relative to it, so the file system walks the folder's path once and not once a file. One
// reader serves one thread.
class CFolderEntryReader {
public:
    CFolderEntryReader() = default;
    ~CFolderEntryReader();
    CFolderEntryReader(const CFolderEntryReader&) = delete;
    CFolderEntryReader& operator=(const CFolderEntryReader&) = delete;

    // The same answer as GetFindData(path).
    bool Read(const std::string& path, CFindData& data);

private:
    std::string m_folder;
    int m_folderFd = -1;
    size_t m_filesInFolder = 0; // read in a row from m_folder
};

// The attribute bits of a path, INVALID_FILE_ATTRIBUTES when it does not exist.
uint32_t GetFileAttributes(const std::string& path);

// Whether anything, a folder, or anything but a folder stands at the path.
bool PathExists(const std::string& path);
bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);

// Unix seconds and nanoseconds to a file time; times before 1601 give 0.
uint64_t UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds = 0);
