// Hostile image files through type detection, every reader and the writers: each input is
// read as found by its content and as each type the first byte picks.
#include "common/ISImageEx.h"
#include "common/ImageFileType.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t width = 0, height = 0;
    DetectImageType(imagekit::Source{data, size}, "fuzz.png", &width, &height);
    const int types[] = {IS_TYPE_NONE, size ? int(data[0] % IS_TYPE_NONE) : 0};
    for (int type : types) {
        CISImageEx img;
        if (img.LoadFromMemory(data, size, true, type, 0) != 0)
            continue;
        // A few header bytes can ask for a large canvas; writing it again proves nothing more.
        if (uint64_t(img.GetWidth()) * img.GetHeight() > (1u << 20))
            continue;
        // A decoded image must survive being written again.
        std::vector<uint8_t> out;
        img.WriteImage(out, IS_TYPE_PNG_ALPHA);
        img.WriteImage(out, IS_TYPE_GIF);
        img.Resize(7, 5, 0, false);
    }
    return 0;
}
