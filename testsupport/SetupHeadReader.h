// Reads a setup executable's head back, as the setup engine would: the launcher (a PE image,
// whose end is where the data marker must stand), the flags and size fields, the engine and
// script library images, and every named entry, decompressed and checked against its CRC.
// Every length is checked against the bytes at hand, so a cut or hostile file gives an error
// with its cause, never a read outside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CSetupHeadEntry {
    std::string name;
    uint64_t storedSize = 0;
    uint32_t crc = 0;
    uint64_t offset = 0;       // of the entry head in the file
    std::vector<uint8_t> data; // decompressed
};

struct CSetupHeadContents {
    uint64_t launcherSize = 0; // where the data marker begins
    bool multiSegment = false;
    uint8_t compressionType = 0;
    uint64_t setupSizeOffset = 0;
    uint64_t setupSize = 0;
    std::vector<uint8_t> engine; // as stored: its first bytes still scrambled
    std::vector<uint8_t> scriptLibrary;
    std::vector<CSetupHeadEntry> entries;
    uint64_t headSize = 0; // where the data region begins

    // The entry of that name, or null.
    const CSetupHeadEntry* Entry(const std::string& name) const {
        for (const auto& entry : entries)
            if (entry.name == name)
                return &entry;
        return nullptr;
    }
};

// One file of the data region, as the setup configuration file describes it: its stored size,
// whether it is stored as it is or as one compressed stream, and its CRC (checked when asked).
struct CSetupDataFile {
    uint64_t storedSize = 0;
    bool storeOnly = false;
    bool checkCrc = true;
    uint32_t crc = 0;
    std::vector<uint8_t> data; // filled by ReadDataRegion: the file's content
};

class CSetupHeadReader {
public:
    // Largest decompressed entry and dictionary accepted: a hostile size field must not make
    // the reader allocate without bound.
    explicit CSetupHeadReader(uint64_t limit = uint64_t(256) << 20) : m_limit(limit) {}

    // False with the cause in error when the bytes do not hold a whole, sound head.
    bool Read(const uint8_t* data, size_t size, CSetupHeadContents& head, std::string& error) const;
    bool ReadFile(const std::string& path, CSetupHeadContents& head, std::string& error) const;

    // Decompresses one entry's stored bytes by the head's compression type (0 and 1: the LZMA
    // form with its 13-byte header, 2 and 3: the LZMA2 form with its 9-byte header).
    bool Decompress(const uint8_t* data, size_t size, uint8_t compressionType, std::vector<uint8_t>& out,
                    std::string& error) const;

    // Reads the data region that follows the head: from the head's end in the setup file, on
    // through its segment files ("<name without extension>.2", ".3", ... beside it), the files
    // in order, each decompressed (unless stored as it is) and checked against its CRC. Of the
    // setup file only the setup size field's first bytes count when it is set (a signed setup:
    // the signature and its padding follow them). False with the cause when a file is cut,
    // broken or does not match, or when bytes are left over at the end.
    bool ReadDataRegion(const std::string& setupPath, const CSetupHeadContents& head,
                        std::vector<CSetupDataFile>& files, std::string& error) const;

    // The paths of the setup's segment files that exist, in order (the setup file first).
    static std::vector<std::string> SegmentPaths(const std::string& setupPath);

private:
    uint64_t m_limit;
};
