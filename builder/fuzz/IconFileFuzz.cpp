// Feeds arbitrary bytes to the reader of a custom setup icon's directory: it must answer without
// reading outside the bytes, and the images it takes must each have bytes, lie behind the
// directory inside the file and share no byte, so that copying them asks for no more than the
// file holds.
#include "builder/ResourceReplace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<CIconFileImage> images;
    std::string reason;
    if (!ReadIconDirectory(data, size, images, reason)) {
        if (reason.empty() || !images.empty())
            __builtin_trap();
        return 0;
    }
    const size_t directoryEnd = 6 + 16 * images.size();
    std::sort(images.begin(), images.end(),
              [](const CIconFileImage& a, const CIconFileImage& b) { return a.offset < b.offset; });
    size_t end = directoryEnd;
    for (const CIconFileImage& image : images) {
        if (image.size == 0 || image.offset < end || image.offset > size || image.size > size - image.offset)
            __builtin_trap();
        end = size_t(image.offset) + image.size;
    }
    return 0;
}
