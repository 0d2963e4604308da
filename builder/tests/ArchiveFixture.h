// What the archive writer's tests share: file contents that compress well or not at all, and
// one build's archive with its builder, configuration and folders.
#pragma once

#include "builder/SetupArchive.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "builder/tests/RecordingBuilder.h"
#include "platform/FileFind.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

inline std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes)
        b = uint8_t(gen());
    return bytes;
}

// Text-like data that compresses well but not to nothing.
inline std::vector<uint8_t> TextBytes(size_t size, uint32_t seed = 7) {
    static const char* const words[] = {"setup ", "file ", "archive ", "segment ", "\r\n", "0123 "};
    std::mt19937 gen(seed);
    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        const char* w = words[gen() % 6];
        while (*w && bytes.size() < size)
            bytes.push_back(uint8_t(*w++));
    }
    return bytes;
}

inline uint32_t Crc32(const std::vector<uint8_t>& bytes) {
    return uint32_t(crc32(0L, bytes.data(), uInt(bytes.size())));
}

inline std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A builder whose build settings a test can set.
class CArchiveTestBuilder : public CRecordingBuilder {
public:
    CArchiveTestBuilder() : CRecordingBuilder(true, nullptr) {}
    using CSetupBuilderBase::m_pBuildSettings;

    // The answer to whether segments left without their setup may be removed; without one the
    // builder answers as the base does.
    std::function<bool(const std::string&, const std::vector<std::string>&)> m_mayRemoveLeftSegments;
    bool MayRemoveLeftSegments(const std::string& setupPath, const std::vector<std::string>& segments) override {
        return m_mayRemoveLeftSegments ? m_mayRemoveLeftSegments(setupPath, segments)
                                       : CRecordingBuilder::MayRemoveLeftSegments(setupPath, segments);
    }
};

// One build's archive writer in a fresh folder: "build" is the temporary build folder with the
// head file "QNDATA.ARC", "out" the output folder.
struct ArchiveRun {
    CTempFolder folder;
    CArchiveTestBuilder builder;
    CBuildConfig config;
    CVRK7BuildSettings settings;
    CSetupArchive archive;

    ArchiveRun() {
        archive.SetTempFolder(folder.MakeFolder("build"));
        archive.m_pBuilder = &builder;
        archive.m_pArchiveFiles = &builder.m_ArchiveFiles;
        archive.m_strSetupFilePath = folder / "build/QNDATA.ARC";
        settings.m_pBuildConfig = &config;
        builder.m_pBuildSettings = &settings;
        config.OutputFolder = folder / "out";
    }

    std::string Head(size_t size) {
        const auto bytes = TextBytes(size, 99);
        WriteFileBytes(archive.m_strSetupFilePath, bytes);
        return archive.m_strSetupFilePath;
    }

    // An archive file entry for a file on disk, with its size as validation records it.
    CSetupFileData& AddFile(const std::string& path, bool compress, bool noCrc = false) {
        auto* entry = new CSetupFileData;
        entry->FullName = path;
        CFindData found;
        GetFindData(path, found);
        entry->Size = found.size;
        entry->Compress = compress;
        entry->NoCRC = noCrc;
        builder.m_ArchiveFiles.AddTail(entry);
        return *entry;
    }

    // An entry whose data file is ready, as compression leaves it: stored as it is.
    CSetupFileData& AddStored(const std::string& name, size_t size) {
        const std::string path = folder / ("src/" + name);
        folder.MakeFolder("src");
        WriteFileBytes(path, RandomBytes(size, uint32_t(size)));
        CSetupFileData& entry = AddFile(path, false);
        entry.ArchiveSourcePath = path;
        entry.CompSize = size;
        entry.StoreOnly = 1;
        return entry;
    }

    // The bytes the n-th archive file's data file holds, in memory or on disk.
    std::vector<uint8_t> DataFile(size_t index) const {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(archive.ReadDataFile(index, bytes)) << index;
        return bytes;
    }

    // The output files present, by name, in name order.
    std::vector<std::string> OutputNames() const {
        std::vector<std::string> names;
        for (const CFindData& found : FindFiles(folder / "out/*"))
            names.push_back(found.name);
        return names;
    }
};
