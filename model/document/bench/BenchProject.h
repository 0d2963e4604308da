// The file entries of the benchmarks' large project: 100,000 entries, nine in ten in the
// archive list and the rest in the external list; either uniform names or the names, folders
// and sizes of a real file tree.
#pragma once

#include "model/SetupFileData.h"
#include "platform/ObjectList.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

constexpr int kBenchFileEntries = 100000;

inline void AddBenchFileEntries(CObjectList<CSetupFileData>& archiveFiles, CObjectList<CSetupFileData>& externalFiles) {
    char name[64];
    for (int i = 0; i < kBenchFileEntries; ++i) {
        auto* file = new CSetupFileData;
        std::snprintf(name, sizeof name, "module%06d.dll", i);
        file->FileName = name;
        file->FullName = std::string("C:\\Projects\\Sample\\bin\\") + name;
        file->Dest = "%AppFolder%\\bin";
        file->Desc = "Module & helpers <x86>";
        file->Size = uint64_t(i) * 37;
        (i % 10 ? archiveFiles : externalFiles).AddTail(file);
    }
}

// The entries of up to 100,000 regular files found under ROOT, in path order, as a project of a
// real product's tree names them: their own paths, folders and sizes.
inline void AddRealTreeFileEntries(CObjectList<CSetupFileData>& archiveFiles,
                                   CObjectList<CSetupFileData>& externalFiles, const std::string& root = "/usr") {
    namespace fs = std::filesystem;
    std::vector<fs::path> paths;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         it != end; it.increment(ec)) {
        if (ec)
            break;
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            paths.push_back(it->path());
    }
    std::sort(paths.begin(), paths.end());
    paths.resize(std::min(paths.size(), size_t(kBenchFileEntries)));
    for (size_t i = 0; i < paths.size(); ++i) {
        const fs::path& path = paths[i];
        auto* file = new CSetupFileData;
        file->FileName = path.filename().string();
        file->Source = path.parent_path().string();
        file->FullName = path.string();
        const std::string ext = path.extension().string();
        file->Ext = ext.empty() ? ext : ext.substr(1);
        std::string folder = path.parent_path().lexically_relative(root).string();
        std::replace(folder.begin(), folder.end(), '/', '\\');
        file->Dest = "%AppFolder%\\" + folder;
        file->Size = fs::file_size(path, ec);
        (i % 10 ? archiveFiles : externalFiles).AddTail(file);
    }
}
