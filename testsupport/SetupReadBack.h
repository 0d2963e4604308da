// Reads a whole setup back as the setup engine would, for tests that build one: the head, then
// the data region with the sizes and CRCs its configuration file gives. Header-only, for test
// programs that link the project model.
#pragma once

#include "model/SetupFileData.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"
#include "settings/GlobalIncludeLuaFile.h"
#include "testsupport/SetupHeadReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Reads the setup's head, then its data region with the sizes and CRCs its configuration file
// gives: every entry and every file decompressed and checked against its CRC. Gives the files'
// contents in the configuration's order.
inline std::vector<std::string> ReadSetupBack(const std::string& setup) {
    CSetupHeadReader reader;
    CSetupHeadContents head;
    std::string error;
    EXPECT_TRUE(reader.ReadFile(setup, head, error)) << error;
    const CSetupHeadEntry* config = head.Entry("qnsetup.dat");
    if (!config) {
        ADD_FAILURE() << "no configuration file in " << setup;
        return {};
    }
    // The configuration begins with the global scripts, then the files of the data region.
    std::vector<uint8_t> data = config->data;
    CArchive ar(data, CArchive::load);
    CGlobalIncludeLuaFileManager includes;
    includes.Serialize(ar);
    CObjectList<CSetupFileData> files;
    files.Serialize(ar);
    std::vector<CSetupDataFile> region;
    for (const auto& file : files) {
        CSetupDataFile entry;
        entry.storedSize = file->CompSize;
        entry.storeOnly = file->StoreOnly != 0;
        entry.checkCrc = file->NoCRC == 0;
        entry.crc = file->CRC;
        region.push_back(entry);
    }
    EXPECT_TRUE(reader.ReadDataRegion(setup, head, region, error)) << error;
    std::vector<std::string> contents;
    for (const auto& entry : region)
        contents.emplace_back(entry.data.begin(), entry.data.end());
    return contents;
}

