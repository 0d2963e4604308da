/*
 * Archive helpers for string lists and for 64-bit times, which are stored behind a tag.
 */
#include "model/base/FieldTable.h"

namespace fieldtable {

namespace {

constexpr uint32_t kTimeTag = 0x8000000A;

} // namespace

void ExchangeStringList(CArchive& ar, std::vector<std::string>& list) {
    if (ar.IsStoring())
        ar.WriteStringList(list);
    else
        list = ar.ReadStringList();
}

void StoreTime(CArchive& ar, uint64_t time) {
    ar << kTimeTag << time;
}

uint64_t LoadTime(CArchive& ar) {
    uint32_t first;
    ar >> first;
    // Without the tag the word is itself a 32-bit time, widened with its sign.
    if (first != kTimeTag)
        return uint64_t(int64_t(int32_t(first)));
    uint64_t time;
    ar >> time;
    return time;
}

} // namespace fieldtable
