// A bounds-checked reader and writer of PE images (32- and 64-bit): headers, sections, the
// import and export name tables and the resource tree. Every read is checked against the
// bytes at hand, so a truncated or hostile file gives "not found" answers, never a read
// outside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CPEImage {
public:
    // The two bytes every image starts with.
    static constexpr const char* kSignature = "MZ";
    static constexpr int kDirectoryExport = 0;
    static constexpr int kDirectoryImport = 1;
    static constexpr int kDirectoryResource = 2;
    static constexpr int kDirectorySecurity = 4;
    static constexpr int kDirectoryBaseReloc = 5;
    static constexpr int kDirectoryDebug = 6;

    struct Section {
        std::string name;
        uint32_t virtualSize = 0;
        uint32_t virtualAddress = 0;
        uint32_t rawSize = 0;
        uint32_t rawOffset = 0;
        uint32_t characteristics = 0;
    };
    struct Directory {
        uint32_t address = 0;
        uint32_t size = 0;
    };

    // A resource's type or name: a number, or a text (UTF-16 in the file, kept as 16-bit units).
    struct ResourceId {
        bool named = false;
        uint16_t id = 0;
        std::u16string name;
        static ResourceId Number(uint16_t n) { return ResourceId{false, n, {}}; }
        bool operator==(const ResourceId& o) const {
            return named == o.named && (named ? name == o.name : id == o.id);
        }
    };
    struct Resource {
        ResourceId type;
        ResourceId name;
        uint16_t language = 0;
        uint32_t codePage = 0;
        std::vector<uint8_t> data;
    };

    // Reads the headers of the image in the bytes (which must outlive this object). False
    // when they do not form a PE image; the other queries then find nothing.
    bool Parse(const uint8_t* data, size_t size);
    bool IsValid() const { return m_valid; }
    // Why the bytes are no whole program image, or empty when they are one: the headers must
    // read, the section table must hold every section the headers count, and the headers and
    // each section's raw data must lie inside the bytes. A packer that leaves its output empty
    // or cut short is caught here before the output is used.
    static std::string WholeImageFault(const uint8_t* data, size_t size);
    // Why the headers at the start of the bytes are not those of a program that runs on MACHINE
    // (as the headers name machines: 0x14C i386, 0x8664 x64), or empty when they are: an
    // executable rather than a DLL, built for that machine. MACHINE 0 takes any machine. Only
    // the headers are read: WholeImageFault says whether the rest is there.
    static std::string ProgramFault(const uint8_t* data, size_t size, uint16_t machine);
    // The machine a machine number names: "i386", "x64", or the number in hexadecimal.
    static std::string MachineName(uint16_t machine);
    bool Is64() const { return m_is64; }
    // The machine the image is built for, and whether it is a DLL rather than a program.
    uint16_t Machine() const { return m_machine; }
    bool IsDll() const { return m_dll; }
    uint32_t NtHeadersOffset() const { return m_nt; }
    const std::vector<Section>& Sections() const { return m_sections; }
    // Directory 0-15 as the optional header holds it; zeros beyond the directories present.
    Directory GetDirectory(int index) const;

    // The file offset of a relative address: the first section with
    // address <= rva < address + min(virtual size, raw size) holds it. -1 when none does.
    int64_t RvaToOffset(uint32_t rva) const;
    // True when length bytes starting at the relative address lie inside the file.
    bool RvaInFile(uint32_t rva, size_t length) const;

    // Names of the modules in the import table, in table order.
    std::vector<std::string> ImportNames() const;
    // Names in the export table, in table order.
    std::vector<std::string> ExportNames() const;
    // Every resource, as type / name / language, in directory order. A tree that claims more
    // than the file holds gives none, and DAMAGE (when asked for) says how; else it is cleared.
    std::vector<Resource> Resources(std::string* damage = nullptr) const;
    // The bytes of the first resource of the numbered TYPE, left in the image's bytes. Only the
    // path to it is read and judged (the root, the type's names, their languages): other types
    // may be damaged or share directories without hiding it. False when there is none, or when
    // that path is damaged: DAMAGE then says how.
    bool FindResource(uint16_t type, const uint8_t*& data, size_t& size, std::string& damage) const;

    // Sets or replaces the resource of that type, name and language in a whole file and
    // rewrites its resource section. Returns false (and leaves the bytes alone) when the
    // file is not a PE image, its resource tree is damaged or it has no room for another
    // section header.
    static bool SetResource(std::vector<uint8_t>& file, const Resource& resource);
    // The same for several resources at once, in one rewrite of the section.
    static bool SetResources(std::vector<uint8_t>& file, const std::vector<Resource>& resources);
    // The resource section that holds the resources, laid out for the given address.
    static std::vector<uint8_t> BuildResourceSection(const std::vector<Resource>& resources, uint32_t address);
    // The image checksum of the file, with the checksum field counted as zero.
    static uint32_t ComputeChecksum(const std::vector<uint8_t>& file, uint32_t checksumOffset);
    // The offset of the checksum field of the image whose headers were parsed.
    uint32_t ChecksumOffset() const;

private:
    // An entry's type, name or language as the file holds it: a number, or a name of
    // nameLength UTF-16 units at nameAt, left in place.
    struct EntryId {
        bool named = false;
        uint16_t id = 0;
        size_t nameAt = 0;
        uint16_t nameLength = 0;
    };
    struct Leaf {
        EntryId type;
        EntryId name;
        uint16_t language = 0;
        uint32_t rva = 0;
        uint32_t size = 0;
        uint32_t codePage = 0;
    };
    // Hands every resource of the tree to VISIT in directory order, until VISIT returns false.
    // False, with DAMAGE saying why, when the tree claims more than the file holds. With
    // ONLYTYPE, only that numbered type's branch is walked and judged: a directory it shares
    // with itself is read once, and only one that leads back into its own path is damage.
    bool WalkResources(const std::function<bool(const Leaf&)>& visit, std::string& damage,
                       std::optional<uint16_t> onlyType = std::nullopt) const;
    ResourceId CopyId(const EntryId& entry) const;

    bool Read16(size_t offset, uint16_t& v) const;
    bool Read32(size_t offset, uint32_t& v) const;
    bool ReadString(uint32_t rva, std::string& out) const;

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_valid = false;
    bool m_is64 = false;
    bool m_dll = false;
    uint16_t m_machine = 0;
    uint32_t m_nt = 0;
    uint32_t m_directoryOffset = 0;
    uint32_t m_directoryCount = 0;
    std::vector<Section> m_sections;
};

// The image checksum computed over a file as it is read, piece by piece, so that a setup of any
// size is summed without being held in memory. Pieces must be given in file order.
class CPEChecksum {
public:
    explicit CPEChecksum(uint64_t checksumOffset) : m_checksumOffset(checksumOffset) {}
    void Add(const uint8_t* data, size_t size);
    // The checksum of everything added, with the checksum field counted as zero.
    uint32_t Value() const;

private:
    uint64_t m_checksumOffset;
    uint64_t m_offset = 0;
    uint64_t m_sum = 0;
    int m_pendingLow = -1; // the first byte of a word that the last piece cut in two
};

// Writes the right image checksum, over the whole file, into the PE image at the start of the
// open file (a setup whose data follows its launcher), through the descriptor that wrote it, so
// that whatever its name reaches meanwhile is never written; a file that holds no PE image is
// left as it is. The descriptor stays open. False with the system's reason when the file cannot
// be read or written.
bool UpdateFileImageChecksum(int fd, std::string& error);
