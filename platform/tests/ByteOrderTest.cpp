/*
 * Checks fixed-width integer reads and writes against literal byte lists, so the expected layout
 * does not depend on the byte order of the machine that runs the tests.
 */
#include "platform/ByteOrder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ByteOrder, LittleEndianFieldsRoundTripInTheirBytes) {
    uint8_t bytes[8] = {};
    WriteLE(bytes, uint16_t(0xA1B2));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 2), (std::vector<uint8_t>{0xB2, 0xA1}));
    EXPECT_EQ(ReadLE<uint16_t>(bytes), 0xA1B2);

    // The cast sets the field width, here four bytes. The wider write starts at the buffer's
    // beginning again and replaces the 16-bit value.
    WriteLE(bytes, uint32_t(0x80FF0102u));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0x02, 0x01, 0xFF, 0x80}));
    EXPECT_EQ(ReadLE<uint32_t>(bytes), 0x80FF0102u) << "the high bit survives";

    WriteLE(bytes, uint64_t(0xF123456789ABCDEFull));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8),
              (std::vector<uint8_t>{0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0xF1}));
    EXPECT_EQ(ReadLE<uint64_t>(bytes), 0xF123456789ABCDEFull);
}

TEST(ByteOrder, BigEndianReadsTheMostSignificantByteFirst) {
    const uint8_t bytes[] = {0x74, 0x74, 0x63, 0x66, 0xFF};
    EXPECT_EQ(ReadBE<uint32_t>(bytes), 0x74746366u) << "'ttcf' of a font collection";
    EXPECT_EQ(ReadBE<uint16_t>(bytes + 3), 0x66FF);
    EXPECT_EQ(ReadLE<uint16_t>(bytes + 3), 0xFF66);
}

TEST(ByteOrder, AppendingWritesOnlyTheFieldsWidth) {
    std::vector<uint8_t> out = {0x42, 0x4D};
    // As a uint32_t, 54 takes four bytes, 54, 0, 0, 0, placed after the two bytes already there.
    AppendLE(out, uint32_t(54));
    AppendLE(out, uint16_t(0x0118));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x42, 0x4D, 54, 0, 0, 0, 0x18, 0x01}));
}

} // namespace
