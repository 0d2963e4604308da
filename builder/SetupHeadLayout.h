// The layout of a setup executable's head, declared once for the writer and for every reader.
// All integers are little-endian. The head is:
//
//   launcher image (L bytes, a PE file)
//   data marker (16 bytes)
//   multi-segment flag (1), compression type (1)
//   setup size (8): 0, or the first setup file's size when the setup is signed
//   engine size E (8), engine image (E): its first bytes combined with the scramble byte
//   script library size U (8), script library (U)
//   entry count (4), then per entry: a 280-byte entry head and its compressed data
//
// The data region of the project's files follows the head without any per-file head.
#pragma once

#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace SetupHead {

inline constexpr std::array<uint8_t, 16> kDataMarker = {0xE0, 0xE0, 0xE1, 0xE1, 0xE2, 0xE2, 0xE3, 0xE3,
                                                         0xE4, 0xE4, 0xE5, 0xE5, 0xE6, 0xE6, 0xE7, 0xE7};

// Offsets from the start of the data marker.
inline constexpr size_t kMultiSegmentAt = 16;
inline constexpr size_t kCompressionTypeAt = 17;
inline constexpr size_t kSetupSizeAt = 18;
inline constexpr size_t kEngineSizeAt = 26;
inline constexpr size_t kEngineAt = 34;

inline constexpr size_t kSizeFieldWidth = 8;
inline constexpr size_t kEntryCountWidth = 4;

// The named entry head.
inline constexpr size_t kEntryHeadSize = 280;
inline constexpr size_t kEntryNameSize = 264; // NUL-terminated, so at most 263 characters
inline constexpr size_t kEntryStoredSizeAt = 264;
inline constexpr size_t kEntryCrcAt = 272;
inline constexpr size_t kEntryReservedAt = 276;

// How many bytes at the start of the engine image are combined with the scramble byte.
inline constexpr size_t kScrambledBytes = 2000;

// The runtime files of a platform folder and the entry names the setup engine looks for.
inline constexpr const char* kLauncherFile = "w32wiz.da1";
inline constexpr const char* kEngineFile = "w32wiz.da2";
inline constexpr const char* kScriptLibraryFile = "lua5.1.dll";
inline constexpr const char* kConfigurationEntry = "qnsetup.dat";
inline constexpr const char* kIconEntry = "qnsetup.ico";
inline constexpr const char* kSkinEntry = "qnsetup.skin";

struct EntryHead {
    std::string name;
    uint64_t storedSize = 0;
    uint32_t crc = 0;
};

// The 280 bytes of an entry head; false when the name does not fit (263 characters at most).
inline bool EncodeEntryHead(const EntryHead& head, std::array<uint8_t, kEntryHeadSize>& bytes) {
    bytes.fill(0);
    if (head.name.size() >= kEntryNameSize)
        return false;
    std::memcpy(bytes.data(), head.name.data(), head.name.size());
    WriteLE<uint64_t>(bytes.data() + kEntryStoredSizeAt, head.storedSize);
    WriteLE<uint32_t>(bytes.data() + kEntryCrcAt, head.crc);
    return true;
}

// Reads an entry head; false when its name is not NUL-terminated.
inline bool DecodeEntryHead(const uint8_t* bytes, EntryHead& head) {
    const uint8_t* end = std::find(bytes, bytes + kEntryNameSize, uint8_t(0));
    if (end == bytes + kEntryNameSize)
        return false;
    head.name.assign(reinterpret_cast<const char*>(bytes), size_t(end - bytes));
    head.storedSize = ReadLE<uint64_t>(bytes + kEntryStoredSizeAt);
    head.crc = ReadLE<uint32_t>(bytes + kEntryCrcAt);
    return true;
}

// Combines the first bytes of an engine image with the scramble byte; applied twice it
// gives the bytes back.
inline void ScrambleEngine(uint8_t* data, size_t size, uint8_t scramble) {
    for (size_t i = 0; i < std::min(size, kScrambledBytes); ++i)
        data[i] ^= scramble;
}

} // namespace SetupHead
