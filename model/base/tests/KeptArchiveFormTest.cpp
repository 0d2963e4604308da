#include "model/base/KeptArchiveForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Fields {
    std::string name;
    uint32_t size = 0;
    bool operator==(const Fields&) const = default;
};

std::vector<uint8_t> Stored(CKeptArchiveForm<Fields>& form, Fields& fields, int& encodes, uint32_t extra = 0) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    form.Store(ar, fields, [&](CArchive& out, Fields& f) {
        ++encodes;
        out << f.name << f.size << extra;
    });
    return bytes;
}

} // namespace

TEST(KeptArchiveForm, EncodesOnlyWhenTheFieldsDifferFromTheCopyOfTheLastStore) {
    CKeptArchiveForm<Fields> form;
    form.Enable();
    Fields fields{"setup.exe", 10};
    int encodes = 0;
    const std::vector<uint8_t> first = Stored(form, fields, encodes);
    // A debug build encodes again to check the kept bytes: count the stores that had to encode.
    const int checks = [&] {
        int n = 0;
        Stored(form, fields, n);
        return n;
    }();
    EXPECT_EQ(Stored(form, fields, encodes), first);
    EXPECT_EQ(encodes, 1 + checks);

    // Changed in place to a text of the same length: the copy tells it, not the string's buffer.
    fields.name[0] = 'S';
    std::vector<uint8_t> changed = Stored(form, fields, encodes);
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed[1], 'S');
    EXPECT_EQ(encodes, 2 + checks);
    fields.name[0] = 's';
    EXPECT_EQ(Stored(form, fields, encodes), first);

    // A copied record keeps no form of its own; an assigned one keeps the one it had.
    CKeptArchiveForm<Fields> copy(form);
    EXPECT_FALSE(copy.IsEnabled());
    CKeptArchiveForm<Fields> assigned;
    assigned = form;
    EXPECT_FALSE(assigned.IsEnabled());
}

#ifndef NDEBUG
// A writer that stores more than the fields would give stale bytes: a debug build refuses them.
TEST(KeptArchiveForm, ADebugBuildRefusesAWriterThatStoresMoreThanTheFields) {
    CKeptArchiveForm<Fields> form;
    form.Enable();
    Fields fields{"a", 1};
    int encodes = 0;
    Stored(form, fields, encodes, 1);
    EXPECT_THROW(Stored(form, fields, encodes, 2), std::logic_error);
}
#endif
