// The file entries of the benchmarks' large project: 100,000 entries, nine in ten in the
// archive list and the rest in the external list.
#pragma once

#include "model/SetupFileData.h"
#include "platform/ObjectList.h"

#include <cstdint>
#include <cstdio>
#include <string>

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
