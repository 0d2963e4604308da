// Feeds arbitrary bytes to the setup head reader: it must answer with a result, never read
// outside the bytes, and never allocate without bound for a hostile size field. Inputs whose
// first byte is odd get a minimal launcher image and the data marker in front of the rest, so
// that the fuzzer reaches the fields, the images and the entries behind them.
#include "builder/SetupHeadLayout.h"
#include "platform/ByteOrder.h"
#include "testsupport/SetupHeadReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A PE header with one section whose raw data ends at byte 360.
std::vector<uint8_t> MinimalLauncher() {
    std::vector<uint8_t> image(360, 0);
    image[0] = 'M';
    image[1] = 'Z';
    WriteLE<uint32_t>(image.data() + 60, 64);
    WriteLE<uint32_t>(image.data() + 64, 0x00004550);
    WriteLE<uint16_t>(image.data() + 64 + 6, 1);
    WriteLE<uint16_t>(image.data() + 64 + 20, 0xE0);
    WriteLE<uint16_t>(image.data() + 64 + 24, 0x10B);
    uint8_t* section = image.data() + 64 + 24 + 0xE0;
    WriteLE<uint32_t>(section + 16, 8);   // raw size
    WriteLE<uint32_t>(section + 20, 352); // raw offset
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSetupHeadContents head;
    std::string error;
    const CSetupHeadReader reader(uint64_t(1) << 20);
    if (size > 0 && (data[0] & 1)) {
        static const std::vector<uint8_t> prefix = [] {
            std::vector<uint8_t> p = MinimalLauncher();
            p.insert(p.end(), SetupHead::kDataMarker.begin(), SetupHead::kDataMarker.end());
            return p;
        }();
        std::vector<uint8_t> file = prefix;
        file.insert(file.end(), data + 1, data + size);
        reader.Read(file.data(), file.size(), head, error);
    } else {
        reader.Read(data, size, head, error);
    }
    return 0;
}
