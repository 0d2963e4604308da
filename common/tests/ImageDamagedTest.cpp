// A damaged picture is refused as damaged by every reader, never read as a picture with a
// blank or grey part; what other tools show whole (stray bytes between JPEG segments, a text
// chunk with a bad checksum) still reads.
#include "common/tests/DamagedImages.h"

#include <gtest/gtest.h>

using namespace damagedimages;

namespace {

// Loads the bytes as the program loads a file: the type found from the content.
int Load(const Bytes& file, CISImageEx& image) {
    return image.LoadFromMemory(file.data(), file.size(), true, IS_TYPE_NONE, 0);
}

bool SamePixels(const CISImageEx& a, const CISImageEx& b) {
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           a.GetBitsPerPixel() == b.GetBitsPerPixel() &&
           std::memcmp(a.GetPixels(), b.GetPixels(), a.GetImageBufferSize()) == 0;
}

} // namespace

TEST(ImageDamaged, EveryReaderRefusesADamagedPicture) {
    for (const Damaged& row : AllDamaged()) {
        CISImageEx image;
        ASSERT_EQ(Load(row.good(), image), 0) << "the good picture of " << row.what;
        EXPECT_EQ(Load(row.damaged(), image), imagekit::IS_ERR_BAD_DATA) << row.what;
        EXPECT_FALSE(image.IsLoaded()) << row.what;
    }
}

TEST(ImageDamaged, FlawsThatLoseNoPixelsStillRead) {
    // Two stray bytes before the first scan: libjpeg skips them with a warning.
    const Bytes jpeg = Written(IS_TYPE_JPG);
    Bytes stray = jpeg;
    const size_t sos = Find(stray, "\xFF\xDA", 2);
    stray.insert(stray.begin() + long(sos), {0x00, 0x17});
    const struct {
        const char* what;
        Bytes good, flawed;
    } rows[] = {
        {"stray bytes between JPEG segments", jpeg, stray},
        {"a PNG text chunk that fails its checksum", Written(IS_TYPE_PNG), PngWithBadTextChecksum()},
        {"a run-length BMP whose last row ends the data without an end-of-bitmap mark",
         BmpRuns(4, true), BmpRuns(4, false)},
    };
    for (const auto& row : rows) {
        CISImageEx good, flawed;
        ASSERT_EQ(Load(row.good, good), 0) << row.what;
        ASSERT_EQ(Load(row.flawed, flawed), 0) << row.what;
        EXPECT_TRUE(SamePixels(good, flawed)) << row.what;
    }
}
