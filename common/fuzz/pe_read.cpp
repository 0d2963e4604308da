// Feeds arbitrary bytes to the PE reader: headers, import and export names, the resource
// tree read whole and searched for the version, the checksum in pieces, and a resource rewrite whose result must parse again.
#include "common/PEImage.h"

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The heap the reader holds, counted through the sanitizer's allocation hooks while it reads
// one input: a reader that believes what a hostile table claims holds far more than the input.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                              void (*onFree)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

namespace {

size_t g_held = 0;
size_t g_ceiling = 0;

void OnMalloc(const volatile void*, size_t size) {
    g_held += size;
    if (g_ceiling && g_held > g_ceiling) {
        fprintf(stderr, "the PE reader holds more than %zu bytes for an input\n", g_ceiling);
        abort();
    }
}

void OnFree(const volatile void* pointer) {
    const size_t size = __sanitizer_get_allocated_size(pointer);
    g_held = size < g_held ? g_held - size : 0;
}

// What the reader may hold for an input: its copies, the resources read whole (a few dozen bytes
// for each 8 bytes of directory entries) and the rewritten file, well within 64 times the input.
struct CHeapCeiling {
    explicit CHeapCeiling(size_t size) {
        static const int installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
        (void)installed;
        g_held = 0;
        g_ceiling = 64 * size + (1 << 20);
    }
    ~CHeapCeiling() { g_ceiling = 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CHeapCeiling ceiling(size);
    CPEImage image;
    if (!image.Parse(data, size))
        return 0;
    image.ImportNames();
    image.ExportNames();
    // An image the packer's check calls whole has every section's data in the file.
    if (CPEImage::WholeImageFault(data, size).empty())
        for (const CPEImage::Section& s : image.Sections())
            if (s.rawSize && uint64_t(s.rawOffset) + s.rawSize > size)
                abort();
    // The version reader's walk finds, in a tree read whole, the first resource of its type;
    // it judges only the version's own path, so what it calls damage the whole walk sees too.
    std::string damage;
    const std::vector<CPEImage::Resource> resources = image.Resources(&damage);
    const uint8_t* version = nullptr;
    size_t versionSize = 0;
    std::string versionDamage;
    const bool found = image.FindResource(16, version, versionSize, versionDamage);
    if (damage.empty()) {
        const CPEImage::Resource* first = nullptr;
        for (const CPEImage::Resource& r : resources)
            if (!first && !r.type.named && r.type.id == 16)
                first = &r;
        if (!versionDamage.empty() || found != (first != nullptr) ||
            (first && std::vector<uint8_t>(version, version + versionSize) != first->data))
            abort();
    }
    if (!versionDamage.empty() && damage.empty())
        abort();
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
