// Feeds arbitrary bytes to the profile functions as an INI file: every section and key is
// listed and read (also in one pass), then a write must read back and keep the other sections.
#include "platform/PrivateProfile.h"
#include "platform/TextCase.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// In memory where the system offers it: every write of the profile functions is flushed to
// disk, which would otherwise bound the fuzzer to a few runs a second.
std::string TempFile() {
    std::string name = access("/dev/shm", W_OK) == 0 ? "/dev/shm/vrk-profile-fuzz-XXXXXX" : "/tmp/vrk-profile-fuzz-XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0)
        abort();
    close(fd);
    return name;
}

const std::string& FuzzFile() {
    static const std::string file = TempFile();
    static const bool removeAtExit = std::atexit([] { unlink(FuzzFile().c_str()); }) == 0;
    (void)removeAtExit;
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = FuzzFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));

    std::vector<std::string> sections = vrk::GetPrivateProfileSectionNames(file);
    std::vector<std::vector<std::string>> before;
    char buf[64];
    vrk::GetPrivateProfileSectionNames(buf, sizeof buf, file);
    for (const std::string& section : sections) {
        vrk::GetPrivateProfileSection(section.c_str(), buf, sizeof buf, file);
        vrk::GetPrivateProfileString(section.c_str(), nullptr, "", buf, sizeof buf, file);
        before.push_back(vrk::GetPrivateProfileSectionLines(section, file));
        for (const std::string& line : before.back()) {
            std::string key = line.substr(0, line.find('='));
            vrk::GetPrivateProfileString(section.c_str(), key.c_str(), "d", buf, sizeof buf, file);
            vrk::GetPrivateProfileInt(section.c_str(), key.c_str(), 0, file);
        }
        // The one-pass reading lists the same entries, in the same order, as the lines do.
        const vrk::CProfileSection read(section, file);
        const std::vector<vrk::CProfileEntryView>& entries = read.Entries();
        if (entries.size() != before.back().size())
            abort();
        for (size_t i = 0; i < entries.size(); ++i)
            if (before.back()[i].compare(0, entries[i].name.size(), entries[i].name) != 0)
                abort();
    }

    if (!vrk::WritePrivateProfileString("Fuzz Section", "Fuzz Key", "written value", file)) {
        // A file that cannot be read whole (UTF-16 beyond 8-bit text) is refused, never written
        // over: its bytes stay as they were.
        std::ifstream in(file, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (now != std::string(reinterpret_cast<const char*>(data), size))
            abort();
        return 0;
    }
    if (vrk::GetPrivateProfileString(std::string("fuzz section"), "FUZZ KEY", "", file) != "written value")
        abort();
    // Every other section reads as it did before the write.
    for (size_t i = 0; i < sections.size(); ++i) {
        if (AsciiUpperCase(sections[i]) != "FUZZ SECTION" && vrk::GetPrivateProfileSectionLines(sections[i], file) != before[i])
            abort();
    }
    return 0;
}
