/*
 * Assembles a big-endian font in memory: header, two directory entries, then the table bodies.
 */
#include "testsupport/TrueTypeFixture.h"

std::string TrueTypeFontBytes(const std::vector<TrueTypeNameRecord>& records, bool withNameTable) {
    auto be16 = [](uint16_t v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
    auto be32 = [&](uint32_t v) { return be16(uint16_t(v >> 16)) + be16(uint16_t(v)); };
    std::string storage, recordBytes;
    for (const auto& [platform, encoding, language, nameId, text] : records) {
        // The offset is the storage size before this text joins it: texts of 4 and 6 bytes start
        // at 0 and 4.
        recordBytes += be16(platform) + be16(encoding) + be16(language) + be16(nameId) + be16(uint16_t(text.size())) +
                       be16(uint16_t(storage.size()));
        storage += text;
    }
    // Text storage follows 6 header bytes and 12 per record, at 30 for two records.
    std::string name = be16(0) + be16(uint16_t(records.size())) + be16(uint16_t(6 + recordBytes.size())) +
                       recordBytes + storage;
    // Gives 44, so the 4-byte "HEAD" body precedes the second table at 48.
    const uint32_t tableStart = 12 + 2 * 16;
    std::string font = be32(0x00010000) + be16(2) + be16(0) + be16(0) + be16(0);
    font += "head" + be32(0) + be32(tableStart) + be32(4);
    font += std::string(withNameTable ? "name" : "post") + be32(0) + be32(tableStart + 4) + be32(uint32_t(name.size()));
    return font + "HEAD" + name;
}
