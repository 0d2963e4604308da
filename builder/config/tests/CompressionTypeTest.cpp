/*
 * Checks the rules by which a CCompressionType accepts, corrects or refuses its values. Setters
 * replace an unknown type or thread count with a default but ignore an invalid dictionary exponent
 * or word size. The constructor takes values as they are, so the getters must also cope with
 * values no setter would let in. The type has to be set before the thread count, whose limit
 * depends on it.
 */
#include "builder/config/CompressionType.h"

#include <gtest/gtest.h>

TEST(CompressionType, DefaultsOfANewConfiguration) {
    const CCompressionType c;
    EXPECT_EQ(c.GetTypeName(), "LZMA_LOW");
    EXPECT_EQ(c.GetDictionaryExponent(), 24);
    // The size is two to the power of the exponent: 24 gives 16777216 bytes.
    EXPECT_EQ(c.GetDictionarySize(true), 16777216u);
    EXPECT_EQ(c.GetWordSize(), 32);
    EXPECT_EQ(c.GetCPUThreads(), 2);
}

TEST(CompressionType, TypesAndTheirNames) {
    struct Row {
        int32_t stored;
        int32_t normalized;
        const char* name;
        int32_t algorithm;
    };
    const Row rows[] = {
        {0, 0, "LZMA_LOW", 0},   {1, 1, "LZMA_HIGH", 1},  {2, 2, "LZMA2_LOW", 0},
        {3, 3, "LZMA2_HIGH", 1}, {4, 1, "LZMA_HIGH", -1}, {-1, 1, "LZMA_HIGH", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        // The constructor keeps the odd value: 4 is named LZMA_HIGH, yet its algorithm is -1.
        // SetType below turns the same 4 into 1, after which nothing shows that it was invalid.
        CCompressionType stored(row.stored);
        EXPECT_EQ(stored.GetTypeName(), row.name);
        EXPECT_EQ(stored.GetAlgorithm(), row.algorithm) << "a stored value that is no type";
        CCompressionType set;
        set.SetType(row.stored);
        EXPECT_EQ(set.GetType(), row.normalized);
        EXPECT_EQ(CCompressionType::NormalizeType(row.stored), row.normalized);
    }
    struct Name {
        const char* text;
        int32_t type;
    };
    // Names must match exactly. Another case, a trailing space or an empty text all give LZMA_HIGH
    // (1).
    const Name names[] = {{"LZMA_LOW", 0},   {"LZMA_HIGH", 1}, {"LZMA2_LOW", 2}, {"LZMA2_HIGH", 3},
                          {"lzma2_high", 1}, {"LZMA2_LOW ", 1}, {"", 1},         {"LZMA", 1}};
    for (const Name& name : names) {
        // Starts from a type other than the fallback, so that a result of 1 proves the name was
        // replaced and not just ignored.
        CCompressionType c(CCompressionType::LZMA2_LOW);
        c.SetTypeFromName(name.text);
        EXPECT_EQ(c.GetType(), name.type) << '"' << name.text << '"';
    }
}

// Of the exponents tested, 16 and those from 20 to 30 are accepted. The capped size stops at
// 134217728, which is 2 to the power of 27, so 28 gives that size capped and 268435456 uncapped.
// The step below 20 is 16, because 17 to 19 are not accepted, and an invalid exponent is its own
// predecessor.
TEST(CompressionType, DictionaryExponentsSizesAndTexts) {
    struct Row {
        int32_t exponent;
        bool accepted;
        uint32_t capped, uncapped;
        const char* text;
        int32_t previous;
    };
    const Row rows[] = {
        {16, true, 65536, 65536, "64 KB", 16},
        {17, false, 0, 0, "", 17},
        {19, false, 0, 0, "", 19},
        {20, true, 1048576, 1048576, "1 MB", 16},
        {21, true, 2097152, 2097152, "2 MB", 20},
        {24, true, 16777216, 16777216, "16 MB", 23},
        {27, true, 134217728, 134217728, "128 MB", 26},
        {28, true, 134217728, 268435456, "256 MB", 27},
        {29, true, 134217728, 536870912, "512 MB", 28},
        {30, true, 134217728, 1073741824, "1 GB", 29},
        {31, false, 0, 0, "", 31},
        {0, false, 0, 0, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exponent);
        CCompressionType c;
        c.SetDictionaryExponent(row.exponent);
        // A refused exponent leaves the default of 24 in place.
        EXPECT_EQ(c.GetDictionaryExponent(), row.accepted ? row.exponent : 24);
        if (row.accepted) {
            EXPECT_EQ(c.GetDictionarySize(true), row.capped);
            EXPECT_EQ(c.GetDictionarySize(false), row.uncapped);
        }
        EXPECT_EQ(CCompressionType::DictionarySizeText(row.exponent), row.text);
        EXPECT_EQ(CCompressionType::PreviousDictionaryExponent(row.exponent), row.previous);
    }
    // A stored exponent that no setter would accept counts as the smallest dictionary.
    EXPECT_EQ(CCompressionType(0, 18).GetDictionarySize(false), 65536u);
    // The text has no such fallback: for 18 it is empty although the size counts as 64 KB.
    EXPECT_EQ(CCompressionType(0, 18).GetDictionarySizeText(), "");
}

// From 22 the steps are 21, 20, 16 and 16 again. A caller that steps down in a loop has to notice
// that the exponent no longer changes, since nothing else signals the end.
TEST(CompressionType, SteppingDownEndsAtTheSmallestDictionary) {
    CCompressionType c(CCompressionType::LZMA_HIGH, 22);
    int32_t seen[4];
    for (int32_t& exponent : seen) {
        c.StepDownDictionary();
        exponent = c.GetDictionaryExponent();
    }
    EXPECT_EQ(seen[0], 21);
    EXPECT_EQ(seen[1], 20);
    EXPECT_EQ(seen[2], 16);
    EXPECT_EQ(seen[3], 16);
}

TEST(CompressionType, WordSizes) {
    for (int32_t size : {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 273}) {
        CCompressionType c(0, 24, 64);
        c.SetWordSize(size);
        EXPECT_EQ(c.GetWordSize(), size);
    }
    // Values between or just outside the accepted sizes are ignored, not rounded: 20 does not
    // become 16 or 24.
    for (int32_t size : {0, 7, 20, 272, 274, -8}) {
        CCompressionType c(0, 24, 64);
        c.SetWordSize(size);
        EXPECT_EQ(c.GetWordSize(), 64) << size;
    }
}

// LZMA types take 1 or 2 threads and fall back to 2; LZMA2 types take up to 16 and fall back to 8.
// A count that is too high is not cut to the limit: 17 gives 8, not 16.
TEST(CompressionType, ThreadCountsFollowTheType) {
    struct Row {
        int32_t type, count, expected;
    };
    const Row rows[] = {
        {CCompressionType::LZMA_HIGH, 16, 2}, {CCompressionType::LZMA_LOW, 1, 1},
        {CCompressionType::LZMA_LOW, 2, 2},   {CCompressionType::LZMA_LOW, 3, 2},
        {CCompressionType::LZMA_LOW, 0, 2},   {CCompressionType::LZMA2_LOW, 16, 16},
        {CCompressionType::LZMA2_HIGH, 17, 8}, {CCompressionType::LZMA2_LOW, 0, 8},
        {CCompressionType::LZMA2_HIGH, -3, 8},
    };
    for (const Row& row : rows) {
        CCompressionType c;
        c.SetType(row.type);
        c.SetCPUThreads(row.count);
        EXPECT_EQ(c.GetCPUThreads(), row.expected) << row.type << " " << row.count;
    }
}

TEST(CompressionType, ArchiveFormOfTheTypeIsItsName) {
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    CCompressionType(CCompressionType::LZMA2_HIGH).SerializeType(out);
    // One byte precedes the name in the archive, so the comparison starts at the second.
    EXPECT_EQ(std::string(buffer.begin() + 1, buffer.end()), "LZMA2_HIGH");

    std::vector<uint8_t> odd;
    CArchive lowerCase(odd, CArchive::store);
    // Written by hand, since SerializeType would not store a name in this form. Loading applies
    // the same exact match as SetTypeFromName and ends at LZMA_HIGH, not at the new object's
    // LZMA_LOW.
    lowerCase << std::string("lzma2_high");
    CArchive in(odd, CArchive::load);
    CCompressionType back;
    back.SerializeType(in);
    EXPECT_EQ(back.GetType(), CCompressionType::LZMA_HIGH);
}
