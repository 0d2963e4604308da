// Hostile zip archives through the listing and the extraction to memory. The archive classes
// open files by name, so each input is written to one temporary file first.
#include "common/QNUnzipToMemory.h"
#include "common/QNZipDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
const std::string& ArchivePath() {
    static const std::string path = [] {
        std::string pattern = "/tmp/vrk-fuzz-zip-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd >= 0)
            close(fd);
        std::atexit([] { std::remove(ArchivePath().c_str()); });
        return pattern;
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ArchivePath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CQNZipDir dir;
    if (dir.Read(path, "*", true) != 0)
        return 0;
    dir.FindEntry("logo.png");
    CQNUnzipToMemory unzip;
    for (size_t i = 0; i < dir.GetCount(); ++i) {
        const CQNZipEntryInfo* entry = dir.GetAt(i);
        if (entry->m_uncompressedSize > (1u << 20))
            continue;
        std::vector<uint8_t> buffer(entry->m_uncompressedSize);
        unzip.Extract(path, entry->m_name, buffer.data(), buffer.size(),
                      entry->m_encrypted ? "s3cret" : nullptr);
    }
    return 0;
}
