// The program folder of the build tree a test program belongs to, and a copy of what it holds
// for a test's own program folder.
#pragma once

#include <filesystem>
#include <string>

// The folder the built programs run from: the test programs live in "tests" beside it.
inline std::filesystem::path BuiltProgramFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
}

// Copies every folder of the built program's folder (the shipped data and what the build made
// there), its links followed, into PROGRAM_FOLDER; the programs themselves stay.
inline void CopyBuiltProgramFolders(const std::filesystem::path& programFolder) {
    for (const auto& entry : std::filesystem::directory_iterator(BuiltProgramFolder()))
        if (std::filesystem::is_directory(entry.path()))
            std::filesystem::copy(entry.path(), programFolder / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
}
