/*
 * Reads the headers, imports, exports and resources of a PE image from a byte buffer, and rewrites
 * its resources. Parsing comes first: it keeps a pointer to the caller's buffer, which must
 * outlive the object, and collects the section table through which the readers turn relative
 * addresses into file offsets. Setting resources copies the existing ones, merges the changes,
 * lays out a new section and patches the headers in a second buffer; the caller's bytes are
 * replaced only after that result has been parsed and read back. The checksum is summed piece by
 * piece, for buffers and open files alike.
 */
#include "common/PEImage.h"

#include "common/TextFormatting.h"
#include "platform/ByteOrder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_set>
#include <tuple>

namespace {

// Offsets in the headers.
constexpr uint32_t kNewHeaderField = 60;      // in the DOS header
// These offsets count from the 4-byte "PE" signature: the file header follows at 4, and the
// optional header at 24, after its 20 bytes.
constexpr uint32_t kMachine = 4;              // from the NT headers
constexpr uint32_t kNumberOfSections = 6;
constexpr uint32_t kCharacteristics = 22;
constexpr uint16_t kFileIsDll = 0x2000;
constexpr uint32_t kSizeOfOptionalHeader = 20;
constexpr uint32_t kOptionalHeader = 24;
constexpr uint32_t kSectionAlignment = kOptionalHeader + 32;
constexpr uint32_t kFileAlignment = kOptionalHeader + 36;
constexpr uint32_t kSizeOfImage = kOptionalHeader + 56;
constexpr uint32_t kSizeOfHeaders = kOptionalHeader + 60;
constexpr uint32_t kCheckSum = kOptionalHeader + 64;
// The directory count sits 16 bytes later in a 64-bit header, where four stack and heap sizes take
// 8 bytes each instead of 4.
constexpr uint32_t kDirectoryCount32 = kOptionalHeader + 92;
constexpr uint32_t kDirectoryCount64 = kOptionalHeader + 108;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint16_t kMagic32 = 0x10B;
constexpr uint16_t kMagic64 = 0x20B;

// Bounds on the work that hostile tables can ask for.
constexpr size_t kMaxNameLength = 4096;
constexpr size_t kMaxTableEntries = 65536;

// Rounds up in 64 bits, so that 32-bit values near 4 GB do not wrap: 0x1234 aligned to 0x200 gives
// 0x1400. An alignment of 0 leaves the value unchanged.
uint64_t AlignUp(uint64_t v, uint64_t a) { return a ? (v + a - 1) / a * a : v; }

} // namespace

// Compares with the bytes that remain instead of computing offset + 2, which could wrap for a huge
// offset. When it fails, v keeps the value it had.
bool CPEImage::Read16(size_t offset, uint16_t& v) const {
    if (offset > m_size || m_size - offset < 2)
        return false;
    v = ReadLE<uint16_t>(m_data + offset);
    return true;
}

bool CPEImage::Read32(size_t offset, uint32_t& v) const {
    if (offset > m_size || m_size - offset < 4)
        return false;
    v = ReadLE<uint32_t>(m_data + offset);
    return true;
}

// Starts from an empty object, so nothing of an earlier image remains, and marks the image valid
// at the very end. A section table that the data cuts short is no failure: the sections read so
// far are kept, which lets a caller parse just the beginning of a file. Callers that need the
// whole table compare the number kept with the count in the header.
bool CPEImage::Parse(const uint8_t* data, size_t size) {
    *this = CPEImage();
    m_data = data;
    m_size = size;
    uint32_t nt = 0;
    if (size < 64 || data[0] != 'M' || data[1] != 'Z' || !Read32(kNewHeaderField, nt))
        return false;
    uint32_t signature = 0;
    uint16_t sections = 0, optionalSize = 0, magic = 0;
    // The header offset comes from the file and may be any 32-bit value; it is widened before each
    // addition so that the sum does not wrap around to a place inside the data.
    if (!Read32(nt, signature) || signature != 0x00004550 || !Read16(size_t(nt) + kNumberOfSections, sections) ||
        !Read16(size_t(nt) + kSizeOfOptionalHeader, optionalSize) || !Read16(size_t(nt) + kOptionalHeader, magic))
        return false;
    if (magic != kMagic32 && magic != kMagic64)
        return false;
    m_is64 = magic == kMagic64;
    uint16_t characteristics = 0;
    // These two reads need no check: both fields lie before the magic number, which has already
    // been read.
    Read16(size_t(nt) + kMachine, m_machine);
    Read16(size_t(nt) + kCharacteristics, characteristics);
    m_dll = (characteristics & kFileIsDll) != 0;
    uint32_t countField = m_is64 ? kDirectoryCount64 : kDirectoryCount32;
    uint32_t count = 0;
    // The size test also keeps the subtraction below from wrapping. For a 64-bit header of 240
    // bytes the entries start at 112, so there is room for (240 - 112) / 8 = 16 directories.
    if (optionalSize >= countField - kOptionalHeader + 4 && Read32(size_t(nt) + countField, count)) {
        // Only the directories that both the count and the optional header's size cover.
        uint32_t room = (optionalSize - (countField + 4 - kOptionalHeader)) / 8;
        m_directoryCount = std::min({count, room, 16u});
        m_directoryOffset = nt + countField + 4;
    }
    // The section table follows the optional header at the size the file states, not at the size
    // usual for the format.
    size_t table = size_t(nt) + kOptionalHeader + optionalSize;
    for (uint16_t i = 0; i < sections; ++i) {
        size_t at = table + size_t(i) * kSectionHeaderSize;
        if (at > size || size - at < kSectionHeaderSize)
            break;
        Section s;
        const uint8_t* p = data + at;
        // A name that fills all 8 bytes has no terminator, so its length is bounded here.
        s.name.assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 8));
        s.virtualSize = ReadLE<uint32_t>(p + 8);
        s.virtualAddress = ReadLE<uint32_t>(p + 12);
        s.rawSize = ReadLE<uint32_t>(p + 16);
        s.rawOffset = ReadLE<uint32_t>(p + 20);
        s.characteristics = ReadLE<uint32_t>(p + 36);
        m_sections.push_back(s);
    }
    m_nt = nt;
    m_valid = true;
    return true;
}

// Describes the first thing that shows the file to be incomplete, or returns an empty string. The
// checks build on one another: the headers must parse before the section count means anything, and
// the table must be complete before the sections in it are measured against the file's size.
std::string CPEImage::WholeImageFault(const uint8_t* data, size_t size) {
    if (size == 0)
        return "the file is empty";
    CPEImage image;
    if (!image.Parse(data, size))
        return "the file holds no program image's headers (" + std::to_string(size) + " bytes)";
    uint16_t counted = 0;
    uint32_t headers = 0;
    image.Read16(size_t(image.m_nt) + kNumberOfSections, counted);
    if (counted == 0)
        return "its headers list no section";
    if (image.m_sections.size() < counted)
        return "its section table ends after " + std::to_string(image.m_sections.size()) + " of its " +
               std::to_string(counted) + " sections, at the end of the file's " + std::to_string(size) + " bytes";
    if (!image.Read32(size_t(image.m_nt) + kSizeOfHeaders, headers) || headers > size)
        return "its headers end at byte " + std::to_string(headers) + ", past the end of the file's " +
               std::to_string(size) + " bytes";
    for (const Section& s : image.m_sections) {
        // Added in 64 bits: an offset of 0xFFFFFF00 and a size of 0x200 would wrap to 0x100 in 32
        // bits and pass for a section inside the file.
        const uint64_t end = uint64_t(s.rawOffset) + s.rawSize;
        // A section without raw data takes no bytes of the file, so its offset is not judged.
        if (s.rawSize && end > size)
            return "its section " + (s.name.empty() ? std::string("without a name") : "\"" + EscapeControlCharacters(s.name) + "\"") +
                   " ends at byte " + std::to_string(end) + ", past the end of the file's " + std::to_string(size) +
                   " bytes";
    }
    return {};
}

std::string CPEImage::MachineName(uint16_t machine) {
    switch (machine) {
    case 0x14C: return "i386";
    case 0x8664: return "x64";
    case 0x1C4: return "ARM";
    case 0xAA64: return "ARM64";
    default: {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", unsigned(machine));
        return std::string("machine ") + text;
    }
    }
}

// Returns why the data is not a program for the given machine, or an empty string when it is. A
// machine of 0 accepts any; a DLL is refused before the machine is compared.
std::string CPEImage::ProgramFault(const uint8_t* data, size_t size, uint16_t machine) {
    CPEImage image;
    if (!image.Parse(data, size))
        return "the file holds no program image's headers";
    if (image.IsDll())
        return "it is a DLL, not a program (" + MachineName(image.Machine()) + ")";
    if (machine != 0 && image.Machine() != machine)
        return "it is a program for " + MachineName(image.Machine()) + ", not for " + MachineName(machine);
    return {};
}

// An index past the directories the header really holds gives an empty entry, so callers can test
// the address or size without knowing the count.
CPEImage::Directory CPEImage::GetDirectory(int index) const {
    Directory d;
    if (!m_valid || index < 0 || uint32_t(index) >= m_directoryCount)
        return d;
    size_t at = size_t(m_directoryOffset) + size_t(index) * 8;
    // A fresh entry is returned, not d, which could already hold an address without its size.
    if (!Read32(at, d.address) || !Read32(at + 4, d.size))
        return Directory();
    return d;
}

// Finds the first section that holds the address and keeps the distance from its start: with a
// section at 0x2000 whose data begins at 0x600 in the file, 0x2010 becomes 0x610. Addresses in the
// headers belong to no section and give -1. The result is not checked against the file's size;
// that is left to the caller or to RvaInFile.
int64_t CPEImage::RvaToOffset(uint32_t rva) const {
    for (const Section& s : m_sections) {
        // A virtual size of 0 (written by some linkers) means the raw size.
        uint32_t extent = s.virtualSize ? std::min(s.virtualSize, s.rawSize) : s.rawSize;
        // Bytes beyond the raw data exist only in memory, where the loader fills them with zeros,
        // so the smaller of the two sizes bounds what has a place in the file.
        if (rva >= s.virtualAddress && uint64_t(rva) < uint64_t(s.virtualAddress) + extent)
            return int64_t(s.rawOffset) + (rva - s.virtualAddress);
    }
    return -1;
}

// The start must lie in a section, while the length is measured against the end of the file, not
// the end of that section.
bool CPEImage::RvaInFile(uint32_t rva, size_t length) const {
    int64_t off = RvaToOffset(rva);
    return off >= 0 && uint64_t(off) <= m_size && m_size - uint64_t(off) >= length;
}

// Reads a zero-terminated text. The terminator must come within the first 4096 bytes and before
// the end of the file, so the longest text accepted has 4095 characters; on failure the output is
// empty.
bool CPEImage::ReadString(uint32_t rva, std::string& out) const {
    out.clear();
    int64_t off = RvaToOffset(rva);
    if (off < 0 || uint64_t(off) >= m_size)
        return false;
    size_t max = std::min(m_size - size_t(off), kMaxNameLength);
    const char* p = reinterpret_cast<const char*>(m_data + off);
    size_t n = strnlen(p, max);
    if (n == max)
        return false; // no terminator within reach
    out.assign(p, n);
    return true;
}

std::vector<std::string> CPEImage::ImportNames() const {
    std::vector<std::string> names;
    Directory dir = GetDirectory(kDirectoryImport);
    if (dir.size == 0 || dir.address == 0)
        return names;
    // Each import descriptor takes 20 bytes, with the address of the module's name at 12. The
    // table ends at a descriptor without a name, not at the directory's stated size. An unreadable
    // descriptor or name also ends it, and the names found before are returned.
    for (size_t i = 0; i < kMaxTableEntries; ++i) {
        uint64_t at = uint64_t(dir.address) + i * 20;
        if (at > 0xFFFFFFFFu || !RvaInFile(uint32_t(at), 20))
            break;
        uint32_t nameRva = ReadLE<uint32_t>(m_data + RvaToOffset(uint32_t(at)) + 12);
        if (nameRva == 0)
            break;
        std::string name;
        if (!ReadString(nameRva, name))
            break;
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> CPEImage::ExportNames() const {
    std::vector<std::string> names;
    Directory dir = GetDirectory(kDirectoryExport);
    // The export directory takes 40 bytes; the number of names is at 24 and the address of the
    // table of name addresses at 32.
    if (dir.size == 0 || dir.address == 0 || !RvaInFile(dir.address, 40))
        return names;
    const uint8_t* ed = m_data + RvaToOffset(dir.address);
    uint32_t count = std::min<uint32_t>(ReadLE<uint32_t>(ed + 24), kMaxTableEntries);
    uint32_t table = ReadLE<uint32_t>(ed + 32);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t at = uint64_t(table) + uint64_t(i) * 4;
        if (at > 0xFFFFFFFFu || !RvaInFile(uint32_t(at), 4))
            break;
        std::string name;
        // An unreadable name is left out and the walk goes on, because the table's length is known
        // from its count.
        if (ReadString(ReadLE<uint32_t>(m_data + RvaToOffset(uint32_t(at))), name))
            names.push_back(name);
    }
    return names;
}

// A resource tree has three levels (type, name, language) and every entry takes 8 bytes of the
// file, so a tree is walked with no more entries than its bytes hold and no directory twice:
// a hostile tree that shares its directories, loops back, lists more entries than it holds or
// goes deeper is refused by name, in time and memory that grow with the file. Names stay in
// the file's bytes; a name that many entries share is never copied for them.
bool CPEImage::WalkResources(const std::function<bool(const Leaf&)>& visit, std::string& damage,
                             std::optional<uint16_t> onlyType) const {
    damage.clear();
    Directory dir = GetDirectory(kDirectoryResource);
    int64_t base = dir.address ? RvaToOffset(dir.address) : -1;
    // An image without resources, or with a directory that has no place in the file, is not
    // damaged: there is just nothing to visit.
    if (base < 0 || uint64_t(base) >= m_size)
        return true;
    const size_t root = size_t(base);
    // Offsets inside the tree count from its root, so the bytes from the root to the end of the
    // file bound the number of 8-byte entries it can have.
    const size_t entryLimit = (m_size - root) / 8;
    size_t entries = 0;
    std::unordered_set<uint32_t> walked;
    // The directories from the root to the one being read.
    std::vector<uint32_t> path;
    // One leaf serves the whole walk: the first level fills in the type, the second the name, and
    // the third completes it for the visitor. The visitor must copy what it wants to keep.
    Leaf leaf;
    bool stopped = false;
    // The lambda gets itself as its first argument in order to recurse. False means damage; true
    // means that the directory was read to its end or that the visitor asked to stop, which the
    // stopped flag tells apart.
    auto walk = [&](auto& self, uint32_t offset, int level) -> bool {
        const std::string where = "the directory at offset " + std::to_string(offset) + " of the resources";
        if (!walked.insert(offset).second) {
            // Walking one type, a directory that another branch of it shares was read there
            // and held nothing; only one that leads back into its own path is damage.
            if (onlyType && std::find(path.begin(), path.end(), offset) == path.end())
                return true;
            damage = where + " is reached a second time (a loop or a shared directory)";
            return false;
        }
        path.push_back(offset);
        // The destructor takes the directory off the path on every way out of the call, including
        // the returns for damage.
        struct PathStep {
            std::vector<uint32_t>& path;
            ~PathStep() { path.pop_back(); }
        } step{path};
        uint16_t named = 0, ids = 0;
        const size_t at = root + offset;
        // A directory starts with 16 bytes, the last four of them being the counts of named and
        // numbered entries. Once both are read, the 16 bytes are known to exist and the
        // subtraction below cannot wrap.
        if (!Read16(at + 12, named) || !Read16(at + 14, ids)) {
            damage = where + " lies past the end of the file";
            return false;
        }
        const size_t count = size_t(named) + ids;
        if ((m_size - at - 16) / 8 < count) {
            damage = where + " lists " + std::to_string(count) + " entries, more than the file holds";
            return false;
        }
        // Directories at different offsets may still overlap and count the same bytes more than
        // once, so the sum over the tree is limited as well.
        entries += count;
        if (entries > entryLimit) {
            damage = "the resource directories list more entries than the file holds";
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            const size_t e = at + 16 + i * 8;
            const uint32_t nameField = ReadLE<uint32_t>(m_data + e), target = ReadLE<uint32_t>(m_data + e + 4);
            EntryId id;
            // The high bit marks a name: the other 31 bits are its offset from the root, where a
            // 16-bit length precedes the UTF-16 units. Just the place and length are noted, after
            // checking that the text lies in the file.
            if (nameField & 0x80000000u) {
                uint16_t length = 0;
                const size_t s = root + (nameField & 0x7FFFFFFFu);
                if (!Read16(s, length) || (m_size - s - 2) / 2 < length)
                    continue; // a name outside the file names nothing
                id = EntryId{true, 0, s + 2, length};
            } else {
                id = EntryId{false, uint16_t(nameField), 0, 0};
            }
            const bool directory = target & 0x80000000u;
            if (level == 0 && onlyType && (id.named || id.id != *onlyType))
                continue; // another type's branch, never read
            if (level < 2) {
                if (!directory)
                    continue; // data above the language level belongs to no resource
                (level == 0 ? leaf.type : leaf.name) = id;
                if (!self(self, target & 0x7FFFFFFFu, level + 1))
                    return false;
                // A stop is passed up through each level, so that no further entry is read once
                // the visitor has what it wanted.
                if (stopped)
                    return true;
                continue;
            }
            if (directory) {
                damage = where + " leads to a fourth level; resources have three";
                return false;
            }
            // The target of a third-level entry is a data entry, placed by its offset from the
            // root; the data address stored inside it is relative to the image instead and has to
            // go through RvaToOffset.
            if (id.named || !Read32(root + target, leaf.rva) || !Read32(root + target + 4, leaf.size) ||
                !Read32(root + target + 8, leaf.codePage))
                continue;
            leaf.language = id.id;
            if (!visit(leaf)) {
                stopped = true;
                return true;
            }
        }
        return true;
    };
    return walk(walk, 0, 0);
}

// The bounds of the name were checked during the walk, so they are not checked again. The units
// are read one by one because the file gives no alignment. A numbered entry has a name length of 0
// and gets an empty name.
CPEImage::ResourceId CPEImage::CopyId(const EntryId& entry) const {
    ResourceId id;
    id.named = entry.named;
    id.id = entry.id;
    id.name.resize(entry.nameLength);
    for (size_t k = 0; k < entry.nameLength; ++k)
        id.name[k] = char16_t(ReadLE<uint16_t>(m_data + entry.nameAt + k * 2));
    return id;
}

// Returns copies that no longer depend on the file's bytes. It is all or nothing: damage or too
// much shared data gives an empty list with the reason, so that a caller does not take part of the
// tree for the whole.
std::vector<CPEImage::Resource> CPEImage::Resources(std::string* damage) const {
    std::vector<Resource> out;
    // Legitimate resources never copy to more than the file holds; entries that share their
    // data or their names would copy it many times over.
    size_t copied = 0;
    const size_t copyLimit = m_size + 65536;
    std::string why;
    const bool whole = WalkResources(
        [&](const Leaf& leaf) {
            if (leaf.size && !RvaInFile(leaf.rva, leaf.size))
                return true; // data outside the file is no resource
            const size_t size = size_t(leaf.size) + 2 * (size_t(leaf.type.nameLength) + leaf.name.nameLength);
            // The running total never passes the limit, so the subtraction does not wrap. In a
            // file of 1 MiB whose entries share one block of 512 KiB, two copies fit the limit of
            // 1 MiB + 64 KiB and the third is refused.
            if (size > copyLimit - copied) {
                why = "its entries share names or data that, copied for each, come to more than the file holds";
                return false;
            }
            copied += size;
            Resource r;
            r.type = CopyId(leaf.type);
            r.name = CopyId(leaf.name);
            r.language = leaf.language;
            r.codePage = leaf.codePage;
            if (leaf.size) {
                const uint8_t* p = m_data + RvaToOffset(leaf.rva);
                r.data.assign(p, p + leaf.size);
            }
            out.push_back(std::move(r));
            return true;
        },
        why);
    // A walk that the visitor stopped still counts as whole, so the reason has to be tested too.
    if (!whole || !why.empty()) {
        if (damage)
            *damage = why;
        return {};
    }
    if (damage)
        damage->clear();
    return out;
}

// Gives the first resource of the type that has its data in the file, whatever its name and
// language. The data is not copied and lives as long as the parsed buffer. False with an empty
// damage text means that the type is not there; with a text, that its branch could not be read.
bool CPEImage::FindResource(uint16_t type, const uint8_t*& data, size_t& size, std::string& damage) const {
    bool found = false;
    // Only the type's own branch is walked: damage elsewhere in the tree hides nothing of it.
    const bool whole = WalkResources(
        [&](const Leaf& leaf) {
            if (leaf.type.named || leaf.type.id != type || (leaf.size && !RvaInFile(leaf.rva, leaf.size)))
                return true;
            // An empty resource still gets a non-null pointer, with size 0.
            data = leaf.size ? m_data + RvaToOffset(leaf.rva) : m_data;
            size = leaf.size;
            found = true;
            return false;
        },
        damage, type);
    return whole && found;
}

namespace {

// Named entries come first, ordered by their text without regard to ASCII case; numbered
// entries follow in ascending order, the order the loader's lookup expects.
bool IdLess(const CPEImage::ResourceId& a, const CPEImage::ResourceId& b) {
    if (a.named != b.named)
        return a.named;
    if (!a.named)
        return a.id < b.id;
    // Lower-case letters are compared as capitals, so "icon" and "ICON" are the same entry to a
    // map that uses this order.
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [&](char16_t x, char16_t y) { return fold(x) < fold(y); });
}

struct IdOrder {
    bool operator()(const CPEImage::ResourceId& a, const CPEImage::ResourceId& b) const { return IdLess(a, b); }
};

// A resource's place as the writer replaces it: type, name and language, compared exactly.
using ResourceKey = std::tuple<bool, uint16_t, std::u16string, bool, uint16_t, std::u16string, uint16_t>;

ResourceKey KeyOf(const CPEImage::Resource& r) {
    // The half of an identifier that does not apply is blanked, so that a leftover name on a
    // numbered entry, or a number on a named one, does not make a different key.
    return {r.type.named, r.type.named ? 0 : r.type.id, r.type.named ? r.type.name : std::u16string(),
            r.name.named, r.name.named ? 0 : r.name.id, r.name.named ? r.name.name : std::u16string(), r.language};
}

} // namespace

// Lays out a complete resource tree for a section that will be loaded at the given address. The
// maps give the order of the entries; a first pass measures the four parts and a second writes
// them with one running position for each. Both passes must count the same things, or one part
// would run into the next. The tree holds pointers to the caller's resources, and of two with the
// same identity the later one is written.
std::vector<uint8_t> CPEImage::BuildResourceSection(const std::vector<Resource>& resources, uint32_t address) {
    using LangMap = std::map<uint16_t, const Resource*>;
    using NameMap = std::map<ResourceId, LangMap, IdOrder>;
    std::map<ResourceId, NameMap, IdOrder> tree;
    for (const Resource& r : resources)
        tree[r.type][r.name][r.language] = &r;

    // Sizes of each part: directories, then data entries, then names, then data.
    size_t dirBytes = 16 + tree.size() * 8;
    size_t leafCount = 0;
    for (const auto& [type, names] : tree) {
        dirBytes += 16 + names.size() * 8;
        for (const auto& [name, langs] : names) {
            dirBytes += 16 + langs.size() * 8;
            leafCount += langs.size();
        }
    }
    // One type with one name and one language needs three directories of 16 + 8 bytes: the data
    // entries start at 72, the names at 88 and, as there are none, the data at 88 too.
    size_t entryBase = dirBytes;
    size_t stringBase = entryBase + leafCount * 16;
    size_t stringBytes = 0;
    // A name takes a 16-bit length and its UTF-16 units, without a terminator; writeName must
    // advance by the same amount.
    auto countName = [&](const ResourceId& id) {
        if (id.named)
            stringBytes += 2 + id.name.size() * 2;
    };
    for (const auto& [type, names] : tree) {
        countName(type);
        for (const auto& [name, langs] : names)
            countName(name);
    }
    size_t dataBase = AlignUp(stringBase + stringBytes, 8);
    size_t total = dataBase;
    for (const Resource& r : resources)
        total = AlignUp(total + r.data.size(), 8);

    // Filled with zeros, which leaves the directory fields not written below, and the gaps between
    // the data, at 0.
    std::vector<uint8_t> out(total, 0);
    size_t dirPos = 0, entryPos = entryBase, stringPos = stringBase, dataPos = dataBase;

    // Returns what goes into the first half of a directory entry: the number itself, or the offset
    // of the name just written with the high bit set. Each call writes the name anew, so it must
    // be called once for each entry.
    auto writeName = [&](const ResourceId& id) -> uint32_t {
        if (!id.named)
            return id.id;
        uint32_t at = uint32_t(stringPos);
        WriteLE<uint16_t>(out.data() + stringPos, uint16_t(id.name.size()));
        for (size_t k = 0; k < id.name.size(); ++k)
            WriteLE<uint16_t>(out.data() + stringPos + 2 + k * 2, uint16_t(id.name[k]));
        stringPos += 2 + id.name.size() * 2;
        return at | 0x80000000u;
    };
    // Writes the counts, reserves room for the entries and returns the directory's offset; the
    // caller fills the entries in afterwards, once it knows where they lead.
    auto writeDirectory = [&](size_t named, size_t ids) {
        size_t at = dirPos;
        WriteLE<uint16_t>(out.data() + at + 12, uint16_t(named));
        WriteLE<uint16_t>(out.data() + at + 14, uint16_t(ids));
        dirPos += 16 + (named + ids) * 8;
        return at;
    };
    auto countNamed = [](const auto& map) {
        return size_t(std::count_if(map.begin(), map.end(), [](const auto& kv) { return kv.first.named; }));
    };

    // Breadth-first: the root, then every type's directory, then every name's directory.
    size_t rootAt = writeDirectory(countNamed(tree), tree.size() - countNamed(tree));
    // Remembers where each type's directory lies, in map order, because the second loop walks the
    // same map by index to fill those directories in.
    std::vector<size_t> typeDirs;
    size_t i = 0;
    for (const auto& [type, names] : tree) {
        size_t at = writeDirectory(countNamed(names), names.size() - countNamed(names));
        WriteLE<uint32_t>(out.data() + rootAt + 16 + i * 8, writeName(type));
        // The high bit says that the offset leads to another directory. The language entries below
        // leave it clear, since they lead to data entries.
        WriteLE<uint32_t>(out.data() + rootAt + 16 + i * 8 + 4, uint32_t(at) | 0x80000000u);
        typeDirs.push_back(at);
        ++i;
    }
    i = 0;
    for (const auto& [type, names] : tree) {
        size_t j = 0;
        for (const auto& [name, langs] : names) {
            // Languages are numbers, so the count of named entries is 0.
            size_t at = writeDirectory(0, langs.size());
            WriteLE<uint32_t>(out.data() + typeDirs[i] + 16 + j * 8, writeName(name));
            WriteLE<uint32_t>(out.data() + typeDirs[i] + 16 + j * 8 + 4, uint32_t(at) | 0x80000000u);
            size_t k = 0;
            for (const auto& [lang, res] : langs) {
                WriteLE<uint32_t>(out.data() + at + 16 + k * 8, lang);
                WriteLE<uint32_t>(out.data() + at + 16 + k * 8 + 4, uint32_t(entryPos));
                // Unlike the offsets around it, this is an address in the image, which is why the
                // section must be built again if its address changes.
                WriteLE<uint32_t>(out.data() + entryPos, address + uint32_t(dataPos));
                WriteLE<uint32_t>(out.data() + entryPos + 4, uint32_t(res->data.size()));
                WriteLE<uint32_t>(out.data() + entryPos + 8, res->codePage);
                if (!res->data.empty())
                    std::memcpy(out.data() + dataPos, res->data.data(), res->data.size());
                dataPos = AlignUp(dataPos + res->data.size(), 8);
                entryPos += 16;
                ++k;
            }
            ++j;
        }
        ++i;
    }
    return out;
}

uint32_t CPEImage::ComputeChecksum(const std::vector<uint8_t>& file, uint32_t checksumOffset) {
    CPEChecksum checksum(checksumOffset);
    checksum.Add(file.data(), file.size());
    return checksum.Value();
}

uint32_t CPEImage::ChecksumOffset() const { return m_nt + kCheckSum; }

// Adds 16-bit little-endian words and folds the carry back in: 0xFFFF + 2 = 0x10001 becomes 1 + 1
// = 2. The pieces must come in file order, but may have any length, because an odd last byte is
// held back until its partner arrives.
void CPEChecksum::Add(const uint8_t* data, size_t size) {
    auto addWord = [this](uint64_t at, uint32_t word) {
        // The checksum field counts as zero, so its two words are skipped by their position and
        // need not be cleared in the data.
        if (at == m_checksumOffset || at == m_checksumOffset + 2)
            return;
        m_sum += word;
        m_sum = (m_sum & 0xFFFF) + (m_sum >> 16);
    };
    size_t i = 0;
    // The held byte lies just before this piece. Pieces of 3 and 5 bytes thus give the same words
    // as one of 8: the third byte pairs with the first of the second piece.
    if (m_pendingLow >= 0 && size > 0) {
        addWord(m_offset - 1, uint32_t(m_pendingLow) | uint32_t(data[0]) << 8);
        m_pendingLow = -1;
        i = 1;
    }
    for (; i + 1 < size; i += 2)
        addWord(m_offset + i, data[i] | uint32_t(data[i + 1]) << 8);
    if (i < size)
        m_pendingLow = data[i];
    m_offset += size;
}

// Works on a copy of the sum, so more data may still be added afterwards. A byte without a partner
// counts as a word whose high half is 0, and the number of bytes goes in last, after the folding.
uint32_t CPEChecksum::Value() const {
    uint64_t sum = m_sum;
    if (m_pendingLow >= 0 && m_offset - 1 != m_checksumOffset && m_offset - 1 != m_checksumOffset + 2) {
        sum += uint32_t(m_pendingLow);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return uint32_t(sum + m_offset);
}

// Recomputes the checksum of an open file in place. The descriptor must allow reading and writing;
// its file position is neither used nor moved. A file that is not a PE image is left alone and
// counts as success.
bool UpdateFileImageChecksum(int fd, std::string& error) {
    std::vector<uint8_t> buffer(1 << 20);
    // One buffer of 1 MiB is enough to find the checksum field. Sections or data beyond it do not
    // matter to the parser here.
    const ssize_t headLength = ::pread(fd, buffer.data(), buffer.size(), 0);
    if (headLength < 0) {
        error = std::strerror(errno);
        return false;
    }
    CPEImage image;
    if (!image.Parse(buffer.data(), size_t(headLength)))
        return true;
    const uint32_t field = image.ChecksumOffset();
    CPEChecksum checksum(field);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;
        // A short read needs no special care: the checksum carries an odd byte over, and the next
        // read continues where this one ended.
        checksum.Add(buffer.data(), size_t(got));
        at += got;
    }
    uint8_t value[4];
    WriteLE<uint32_t>(value, checksum.Value());
    if (::pwrite(fd, value, sizeof value, off_t(field)) != ssize_t(sizeof value)) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool CPEImage::SetResource(std::vector<uint8_t>& file, const Resource& resource) {
    return SetResources(file, {resource});
}

// Adds or replaces resources. The new section takes the old one's place when nothing but the base
// relocations follows it, and otherwise becomes an additional last section. Everything is built in
// a second buffer, so a return of false leaves the file's bytes as they were. Offsets are computed
// in 64 bits and checked to fit 32 before they are written to headers.
bool CPEImage::SetResources(std::vector<uint8_t>& file, const std::vector<Resource>& changes) {
    CPEImage image;
    // The writer does not extend the directory table, so the header must already have an entry for
    // resources.
    if (!image.Parse(file.data(), file.size()) || image.m_directoryCount <= kDirectoryResource ||
        image.m_sections.empty())
        return false;
    const uint32_t nt = image.m_nt;
    if (ReadLE<uint16_t>(file.data() + nt + kNumberOfSections) != image.m_sections.size())
        return false; // a cut section table leaves no safe place for a header
    uint32_t sectionAlign = ReadLE<uint32_t>(file.data() + nt + kSectionAlignment);
    uint32_t fileAlign = ReadLE<uint32_t>(file.data() + nt + kFileAlignment);
    uint32_t headersSize = ReadLE<uint32_t>(file.data() + nt + kSizeOfHeaders);
    // A power of two shares no bit with the number below it: 0x200 & 0x1FF is 0, while 0x300 &
    // 0x2FF leaves 0x200. The upper bound limits how much padding an alignment can ask for.
    auto powerOfTwo = [](uint32_t v, uint32_t max) { return v != 0 && v <= max && (v & (v - 1)) == 0; };
    if (!powerOfTwo(fileAlign, 0x10000) || !powerOfTwo(sectionAlign, 0x200000))
        return false;

    // Looked up by their keys, so that a group of many images is set in one pass.
    // A damaged tree cannot be rewritten without losing the resources it hides.
    std::string damage;
    std::vector<Resource> resources = image.Resources(&damage);
    if (!damage.empty())
        return false;
    std::map<ResourceKey, size_t> places;
    for (size_t i = 0; i < resources.size(); ++i)
        places.emplace(KeyOf(resources[i]), i);
    for (const Resource& resource : changes) {
        // The index offered is the one that push_back is about to use. If the key is known,
        // emplace keeps the old index and that resource is replaced, so of two changes with the
        // same key the later one wins.
        const auto [at, added] = places.emplace(KeyOf(resource), resources.size());
        if (added)
            resources.push_back(resource);
        else
            resources[at->second] = resource;
    }

    // Where the raw data of the sections ends; whatever follows is the overlay, kept after
    // the new section. A certificate table there would no longer match and is dropped.
    uint64_t rawEnd = headersSize;
    uint64_t virtualEnd = 0;
    size_t last = 0;
    for (size_t i = 0; i < image.m_sections.size(); ++i) {
        const Section& s = image.m_sections[i];
        // Sections without raw data are passed over, since their file offset says nothing about
        // where data ends.
        if (s.rawSize)
            rawEnd = std::max<uint64_t>(rawEnd, uint64_t(s.rawOffset) + s.rawSize);
        uint64_t end = uint64_t(s.virtualAddress) + std::max(s.virtualSize, s.rawSize);
        // This picks the section that ends highest in memory, which need not be the last in the
        // table; on a tie the later one is taken.
        if (end >= virtualEnd) {
            virtualEnd = end;
            last = i;
        }
    }
    if (rawEnd > file.size())
        return false;
    Directory security = image.GetDirectory(kDirectorySecurity);
    uint64_t overlayEnd = file.size();
    // The address in this directory is a file offset, not a relative address, so it can be
    // compared with the file's size directly. The table is cut off only when it is the very end of
    // the overlay.
    if (security.size && uint64_t(security.address) + security.size == file.size() && security.address >= rawEnd)
        overlayEnd = security.address;
    std::vector<uint8_t> overlay(file.begin() + long(rawEnd), file.begin() + long(overlayEnd));

    // The resource section is rewritten in place when it is the last section of the image in
    // both address and file order (so repeated updates do not grow the file). When only the
    // base relocations follow it, as linkers lay images out, it is rewritten in place too and
    // the relocations move up behind it: nothing refers to them but their directory entry.
    // Otherwise it is added as a new last section.
    Directory rsrc = image.GetDirectory(kDirectoryResource);
    const Section& lastSection = image.m_sections[last];
    bool inPlace = rsrc.address != 0 && rsrc.address == lastSection.virtualAddress &&
                   uint64_t(lastSection.rawOffset) + lastSection.rawSize == rawEnd;
    const Directory relocations = image.GetDirectory(kDirectoryBaseReloc);
    size_t resourceIndex = image.m_sections.size();
    // Looks for the section that begins exactly where the resource directory does; the index stays
    // at the number of sections when there is none.
    for (size_t i = 0; i < image.m_sections.size(); ++i)
        if (rsrc.address != 0 && image.m_sections[i].virtualAddress == rsrc.address)
            resourceIndex = i;
    const bool beforeRelocations =
        !inPlace && resourceIndex < image.m_sections.size() && last != resourceIndex && relocations.address != 0 &&
        relocations.address >= lastSection.virtualAddress &&
        uint64_t(relocations.address) + relocations.size <=
            uint64_t(lastSection.virtualAddress) + std::min(lastSection.virtualSize, lastSection.rawSize) &&
        uint64_t(lastSection.rawOffset) + lastSection.rawSize == rawEnd &&
        uint64_t(image.m_sections[resourceIndex].rawOffset) + image.m_sections[resourceIndex].rawSize ==
            lastSection.rawOffset &&
        std::none_of(image.m_sections.begin(), image.m_sections.end(), [&](const Section& s) {
            // No third section may lie above the resources in memory, because growing them would
            // then run into it.
            return s.virtualAddress > image.m_sections[resourceIndex].virtualAddress &&
                   s.virtualAddress != lastSection.virtualAddress;
        });
    // Stays empty when nothing moves, so that its raw size adds nothing to the sums below.
    const Section moved = beforeRelocations ? lastSection : Section();
    // Kept because last is about to be turned to the resource section, while the moved section's
    // own header still has to be patched.
    const size_t movedIndex = last;
    if (beforeRelocations) {
        inPlace = true;
        last = resourceIndex;
    }
    const Section& replaced = image.m_sections[last];
    size_t tableStart = nt + kOptionalHeader + ReadLE<uint16_t>(file.data() + nt + kSizeOfOptionalHeader);
    // Either the header of the section being replaced or a new slot right behind the table.
    size_t headerAt = inPlace ? tableStart + last * kSectionHeaderSize
                              : tableStart + image.m_sections.size() * kSectionHeaderSize;
    // The lowest offset at which section data begins, or the end of the headers if that comes
    // first; a section header may not reach past it.
    uint64_t firstRaw = headersSize;
    for (const Section& s : image.m_sections)
        if (s.rawSize && s.rawOffset)
            firstRaw = std::min<uint64_t>(firstRaw, s.rawOffset);
    // With the table at 392 and data from 1024 on, a sixth header lies at 592 to 632 and fits. A
    // sixteenth would end at 1032, over the first section's data, and is refused.
    if (headerAt + kSectionHeaderSize > firstRaw || headerAt + kSectionHeaderSize > file.size())
        return false;

    // A new section goes after every other one and never over the headers.
    uint64_t newAddress = std::max(AlignUp(virtualEnd, sectionAlign), AlignUp(std::max(headersSize, 1u), sectionAlign));
    if (!inPlace && newAddress > 0xFFFFFFFFu)
        return false;
    uint32_t address = inPlace ? replaced.virtualAddress : uint32_t(newAddress);
    uint64_t rawOffset = inPlace ? replaced.rawOffset : AlignUp(rawEnd, fileAlign);
    std::vector<uint8_t> section = BuildResourceSection(resources, address);
    // The room in the file is rounded up, while the header gets the exact length as its virtual
    // size.
    uint64_t rawSize = AlignUp(section.size(), fileAlign);
    // The relocations, when they move, follow the new resources in address and file order.
    const uint64_t movedAddress = AlignUp(uint64_t(address) + section.size(), sectionAlign);
    uint64_t imageSize = beforeRelocations
                             ? AlignUp(movedAddress + std::max(moved.virtualSize, moved.rawSize), sectionAlign)
                             : AlignUp(uint64_t(address) + section.size(), sectionAlign);
    // Both the resources and the section that moves behind them count here; the overlay starts at
    // this offset in the result.
    const uint64_t newRawEnd = rawOffset + rawSize + moved.rawSize;
    if (newRawEnd + overlay.size() > 0xFFFFFFFFu || imageSize > 0xFFFFFFFFu)
        return false;

    // In place, this stops just before the old resources. For a new section it copies up to the
    // end of the raw data, and the resize below pads to the file alignment: from 0x2A10 to 0x2C00
    // for an alignment of 0x200.
    std::vector<uint8_t> result(file.begin(), file.begin() + long(std::min<uint64_t>(rawOffset, rawEnd)));
    result.resize(size_t(rawOffset), 0);
    result.insert(result.end(), section.begin(), section.end());
    result.resize(size_t(rawOffset + rawSize), 0);
    if (beforeRelocations)
        result.insert(result.end(), file.begin() + long(moved.rawOffset),
                      file.begin() + long(uint64_t(moved.rawOffset) + moved.rawSize));
    result.insert(result.end(), overlay.begin(), overlay.end());

    // File pointers into the overlay (the COFF symbol table of an unstripped image, debug
    // data) move with it.
    const int64_t shift = int64_t(newRawEnd) - int64_t(rawEnd);
    // Pointers below the old end of the sections refer to data that stayed and are left alone.
    // When that end goes from 0x3000 to 0x3400, a pointer to 0x3100 becomes 0x3500. The shift is
    // negative when the resources shrink, hence the signed arithmetic.
    auto movePointer = [&](size_t at) {
        if (at + 4 > result.size())
            return;
        uint32_t pointer = ReadLE<uint32_t>(result.data() + at);
        if (pointer >= rawEnd && pointer < overlayEnd)
            WriteLE<uint32_t>(result.data() + at, uint32_t(int64_t(pointer) + shift));
    };
    // The file header's pointer to the symbol table.
    movePointer(nt + 12);
    Directory debug = image.GetDirectory(kDirectoryDebug);
    int64_t debugAt = debug.size ? image.RvaToOffset(debug.address) : -1;
    // Debug entries take 28 bytes, with the file pointer at 24. They are patched only when the
    // directory lies in the part copied unchanged, where its old offset still holds in the result.
    if (debugAt >= 0 && uint64_t(debugAt) + debug.size <= std::min(rawOffset, rawEnd))
        for (uint32_t entry = 0; entry + 28 <= debug.size; entry += 28)
            movePointer(size_t(debugAt) + entry + 24);

    // Tools that look for the resources by section name must find the new section, so an
    // older section of that name that stays behind is renamed.
    static const char kOldName[8] = {'.', 'o', 'l', 'd', 'r', 's', 'r', 'c'};
    for (size_t i = 0; !inPlace && i < image.m_sections.size(); ++i)
        if (image.m_sections[i].name == ".rsrc")
            std::memcpy(result.data() + tableStart + i * kSectionHeaderSize, kOldName, 8);
    static const char kName[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    std::memcpy(result.data() + headerAt, kName, 8);
    WriteLE<uint32_t>(result.data() + headerAt + 8, uint32_t(section.size()));
    WriteLE<uint32_t>(result.data() + headerAt + 12, address);
    WriteLE<uint32_t>(result.data() + headerAt + 16, uint32_t(rawSize));
    WriteLE<uint32_t>(result.data() + headerAt + 20, uint32_t(rawOffset));
    // Clears the pointers to and the counts of the section's relocations and line numbers, which
    // it does not have.
    std::memset(result.data() + headerAt + 24, 0, 12);
    WriteLE<uint32_t>(result.data() + headerAt + 36, 0x40000040u); // initialised data, readable
    if (!inPlace)
        WriteLE<uint16_t>(result.data() + nt + kNumberOfSections, uint16_t(image.m_sections.size() + 1));
    WriteLE<uint32_t>(result.data() + nt + kSizeOfImage, uint32_t(imageSize));
    size_t dirAt = image.m_directoryOffset;
    WriteLE<uint32_t>(result.data() + dirAt + kDirectoryResource * 8, address);
    WriteLE<uint32_t>(result.data() + dirAt + kDirectoryResource * 8 + 4, uint32_t(section.size()));
    // The certificate entry is cleared even when no table was cut off, since a signature over the
    // old bytes does not match the new ones.
    if (image.m_directoryCount > kDirectorySecurity) {
        WriteLE<uint32_t>(result.data() + dirAt + kDirectorySecurity * 8, 0);
        WriteLE<uint32_t>(result.data() + dirAt + kDirectorySecurity * 8 + 4, 0);
    }
    // The moved section keeps its bytes and sizes and gets a new address and file offset. The
    // directory entry keeps its distance from the section's start: 0x6010 in a section that moves
    // from 0x6000 to 0x7000 becomes 0x7010.
    if (beforeRelocations) {
        const size_t movedAt = tableStart + movedIndex * kSectionHeaderSize;
        WriteLE<uint32_t>(result.data() + movedAt + 12, uint32_t(movedAddress));
        WriteLE<uint32_t>(result.data() + movedAt + 20, uint32_t(rawOffset + rawSize));
        WriteLE<uint32_t>(result.data() + dirAt + kDirectoryBaseReloc * 8,
                          uint32_t(relocations.address - moved.virtualAddress + movedAddress));
    }
    // Comes after the last patch, because the sum covers the headers as well.
    WriteLE<uint32_t>(result.data() + nt + kCheckSum, ComputeChecksum(result, nt + kCheckSum));

    // Overlapping or otherwise odd section tables can hide the new section behind another
    // one; only a result whose resource reads back is kept.
    CPEImage check;
    if (!check.Parse(result.data(), result.size()))
        return false;
    // The map points into readBack, which therefore has to stay alive until the comparison is
    // done.
    std::map<ResourceKey, const Resource*> written;
    const std::vector<Resource> readBack = check.Resources();
    for (const Resource& r : readBack)
        written.emplace(KeyOf(r), &r);
    for (const Resource& resource : changes) {
        const ResourceKey key = KeyOf(resource);
        const auto found = written.find(key);
        // Compared with the merged list rather than with the change itself: when two changes have
        // the same key, the earlier one was replaced and would not match.
        if (found == written.end() || found->second->data != resources[places.at(key)].data)
            return false;
    }
    // The first and only point at which the caller's bytes change.
    file.swap(result);
    return true;
}
