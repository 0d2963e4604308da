/*
 * Packs a window placement into a fixed record for the profile and unpacks it again. Position
 * alone tells the fields apart, so saving and loading must go through them in the same order.
 */
#include "platform/WindowPlacement.h"

#include "platform/AppProfile.h"

#include <cstdint>
#include <vector>

namespace {

// Eleven fields of four bytes: length, flags, show command, two points of two and a rectangle of
// four.
constexpr uint32_t kRecordSize = 44;

// Shifts an unsigned copy, so the byte order does not depend on the machine: 44 becomes 2c 00 00
// 00.
void Put(std::vector<uint8_t>& out, int value) {
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Does not check for the end of the record; the size test in LoadWindowPlacement keeps its eleven
// reads inside.
int Get(const std::vector<uint8_t>& in, size_t& pos) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(in[pos++]) << (8 * i);
    return int(v);
}

} // namespace

bool SaveWindowPlacement(const std::string& name, const CWindowPlacement& p, const std::string& entry) {
    std::vector<uint8_t> record;
    Put(record, int(kRecordSize));
    for (int v : {p.flags, p.showCmd, p.minPosition.x, p.minPosition.y, p.maxPosition.x, p.maxPosition.y,
                  p.normalPosition.left, p.normalPosition.top, p.normalPosition.right, p.normalPosition.bottom})
        Put(record, v);
    return WriteProfileBinary(name, entry, record);
}

std::optional<CWindowPlacement> LoadWindowPlacement(const std::string& name, const std::string& entry) {
    std::vector<uint8_t> record;
    if (!GetProfileBinary(name, entry, record) || record.size() != kRecordSize)
        return std::nullopt;
    size_t pos = 0;
    // This read also moves pos on to the flags, so it must come first.
    if (Get(record, pos) != int(kRecordSize))
        return std::nullopt;
    CWindowPlacement p;
    p.flags = Get(record, pos);
    p.showCmd = Get(record, pos);
    p.minPosition.x = Get(record, pos);
    p.minPosition.y = Get(record, pos);
    p.maxPosition.x = Get(record, pos);
    p.maxPosition.y = Get(record, pos);
    p.normalPosition.left = Get(record, pos);
    p.normalPosition.top = Get(record, pos);
    p.normalPosition.right = Get(record, pos);
    p.normalPosition.bottom = Get(record, pos);
    if (p.normalPosition.IsRectEmpty())
        return std::nullopt;
    return p;
}
