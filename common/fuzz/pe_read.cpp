// Feeds arbitrary bytes to the PE reader: headers, import and export names, the resource
// tree, the checksum in pieces, and a resource rewrite whose result must parse again.
#include "common/PEImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPEImage image;
    if (!image.Parse(data, size))
        return 0;
    image.ImportNames();
    image.ExportNames();
    image.Resources();
    for (int i = 0; i < 17; ++i)
        image.RvaToOffset(image.GetDirectory(i).address);

    // The checksum summed piece by piece, cut anywhere, is the checksum of the whole.
    const uint32_t field = image.ChecksumOffset();
    CPEChecksum pieces(field);
    const size_t cut = size / 3 | 1;
    pieces.Add(data, cut);
    pieces.Add(data + cut, size - cut);
    if (pieces.Value() != CPEImage::ComputeChecksum(std::vector<uint8_t>(data, data + size), field))
        abort();

    std::vector<uint8_t> file(data, data + size);
    CPEImage::Resource manifest;
    manifest.type = CPEImage::ResourceId::Number(24);
    manifest.name = CPEImage::ResourceId::Number(1);
    manifest.language = 1033;
    manifest.data.assign(40, 'm');
    if (CPEImage::SetResource(file, manifest)) {
        CPEImage rewritten;
        if (!rewritten.Parse(file.data(), file.size()))
            abort();
        bool found = false;
        for (const CPEImage::Resource& r : rewritten.Resources())
            found = found || (r.type == manifest.type && r.name == manifest.name && r.language == 1033 &&
                              r.data == manifest.data);
        if (!found)
            abort();
    }
    return 0;
}
