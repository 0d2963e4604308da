// Resource sections laid out by hand for the readers' tests, so that a test can hold any tree a
// hostile file could.
#pragma once

#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// A resource section laid out entry by entry, so that a test can hold any tree a hostile file
// could: offsets are from the section's start, which the image maps at kSectionAddress.
class CRawResources {
public:
    static constexpr uint32_t kSectionAddress = 0x1000;
    static constexpr uint32_t kDirectory = 0x80000000u;
    static constexpr uint32_t kNamed = 0x80000000u;

    // Room for a directory of NAMED named entries and IDS numbered ones; its offset.
    uint32_t Directory(uint16_t named, uint16_t ids) {
        const uint32_t at = Room(16 + 8 * (size_t(named) + ids));
        WriteLE<uint16_t>(m_bytes.data() + at + 12, named);
        WriteLE<uint16_t>(m_bytes.data() + at + 14, ids);
        return at;
    }
    void Entry(uint32_t directory, size_t index, uint32_t name, uint32_t target) {
        WriteLE<uint32_t>(m_bytes.data() + directory + 16 + 8 * index, name);
        WriteLE<uint32_t>(m_bytes.data() + directory + 16 + 8 * index + 4, target);
    }
    // A name of LENGTH units; its offset.
    uint32_t Name(uint16_t length) {
        const uint32_t at = Room(2 + 2 * size_t(length));
        WriteLE<uint16_t>(m_bytes.data() + at, length);
        for (size_t k = 0; k < length; ++k)
            m_bytes[at + 2 + 2 * k] = 'N';
        return at;
    }
    // The data entry of BYTES, which follow it; the entry's offset.
    uint32_t Data(const std::vector<uint8_t>& bytes) {
        const uint32_t at = Room(16 + bytes.size());
        WriteLE<uint32_t>(m_bytes.data() + at, kSectionAddress + at + 16);
        WriteLE<uint32_t>(m_bytes.data() + at + 4, uint32_t(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + at + 16);
        return at;
    }
    uint32_t Room(size_t size) {
        const uint32_t at = uint32_t(m_bytes.size());
        m_bytes.resize((at + size + 3) & ~size_t(3), 0);
        return at;
    }
    void Set32(uint32_t at, uint32_t value) { WriteLE<uint32_t>(m_bytes.data() + at, value); }

    // A 32-bit image with one section that holds these resources.
    std::vector<uint8_t> Image() const {
        std::vector<uint8_t> file(0x200, 0);
        file[0] = 'M';
        file[1] = 'Z';
        const size_t nt = 64;
        WriteLE<uint32_t>(file.data() + 60, nt);
        WriteLE<uint32_t>(file.data() + nt, 0x00004550);
        WriteLE<uint16_t>(file.data() + nt + 4, 0x14C);
        WriteLE<uint16_t>(file.data() + nt + 6, 1);
        WriteLE<uint16_t>(file.data() + nt + 20, 224);
        WriteLE<uint16_t>(file.data() + nt + 24, 0x10B);
        WriteLE<uint32_t>(file.data() + nt + 24 + 92, 16);
        WriteLE<uint32_t>(file.data() + nt + 24 + 96 + 2 * 8, kSectionAddress);
        WriteLE<uint32_t>(file.data() + nt + 24 + 96 + 2 * 8 + 4, uint32_t(m_bytes.size()));
        uint8_t* section = file.data() + nt + 24 + 224;
        std::copy_n(".rsrc", 5, section);
        WriteLE<uint32_t>(section + 8, uint32_t(m_bytes.size()));
        WriteLE<uint32_t>(section + 12, kSectionAddress);
        WriteLE<uint32_t>(section + 16, uint32_t(m_bytes.size()));
        WriteLE<uint32_t>(section + 20, 0x200);
        file.insert(file.end(), m_bytes.begin(), m_bytes.end());
        return file;
    }

private:
    std::vector<uint8_t> m_bytes;
};
