/*
 * Stamps version information and icons into an executable and reads version information back out.
 * Both replacing functions load the file into a byte vector, take from the parsed image what
 * should survive, such as language and image numbers, build new resource data, write it into the
 * same vector and save that vector once at the end. The version block is built from the inside
 * out, with finished child nodes copied into their parents. Icon files go through a directory
 * check first, and the later copying relies on it for its bounds. Steps report failure by a
 * non-zero result and a text in error, and an early return leaves the file on disk unwritten.
 */
#include "builder/ResourceReplace.h"

#include "common/PEImage.h"
#include "common/VersionResource.h"
#include "platform/AtomicWrite.h"
#include "platform/ByteOrder.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kTypeIcon = 3;
constexpr uint16_t kTypeGroupIcon = 14;
constexpr uint16_t kTypeVersion = 16;
constexpr uint16_t kDefaultLanguage = 1033;
constexpr uint16_t kDefaultCodePage = 1200;
constexpr uint32_t kFixedSignature = 0xFEEF04BD;

std::string SystemText(int err) {
    return std::strerror(err);
}

// The non-zero value from WriteFileAtomic is taken as a system error number and turned into text
// for the message.
int Save(const std::string& path, const std::vector<uint8_t>& image, std::string& error) {
    if (int err = vrk::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()))) {
        error = "Cannot save " + path + ": " + SystemText(err);
        return kResourceWriteFailed;
    }
    return 0;
}

// Fills both the raw bytes and their parsed view. Callers look resources up in pe but make their
// changes in image, so pe describes the file as it was loaded, not the edited bytes.
int Load(const std::string& path, std::vector<uint8_t>& image, CPEImage& pe, std::string& error) {
    std::string reason;
    if (!ReadRegularFile(path, image, reason)) {
        error = "Cannot read " + path + ": " + reason;
        return kResourceReadFailed;
    }
    if (!pe.Parse(image.data(), image.size())) {
        error = "Not an executable: " + path;
        return kResourceNotExecutable;
    }
    return 0;
}

// One node of a version block: its key, value and children, laid out as 16-bit lengths,
// a type, the UTF-16 key and the value, each part aligned to 4 bytes.
class VersionNode {
public:
    // Alignment counts from the start of the vector, not from the node. It works for nested nodes
    // because each is built in a vector of its own and then copied to a 4-byte boundary in its
    // parent, which keeps its inner padding right.
    static void Align(std::vector<uint8_t>& out) {
        while (out.size() % 4)
            out.push_back(0);
    }
    // Each byte becomes one 16-bit unit with a zero high byte, followed by a zero terminator. The
    // result is 2 * (size + 1) bytes.
    static void PutUtf16(std::vector<uint8_t>& out, const std::string& text) {
        for (unsigned char c : text) {
            out.push_back(c);
            out.push_back(0);
        }
        out.push_back(0);
        out.push_back(0);
    }
    // Writes a node whose value is binary (type 0) or text (type 1), then its children.
    static void Write(std::vector<uint8_t>& out, const std::string& key, const std::vector<uint8_t>& value,
                      uint16_t valueLength, bool text, const std::vector<std::vector<uint8_t>>& children) {
        // The six header bytes are reserved now and filled in at the end, because the total length
        // is known only after the children are in. The offset is kept rather than a pointer, since
        // growing the vector may move its storage.
        const size_t start = out.size();
        out.resize(start + 6, 0);
        PutUtf16(out, key);
        Align(out);
        out.insert(out.end(), value.begin(), value.end());
        for (const auto& child : children) {
            // Padding goes in front of a child, so the gap counts towards this node's length but
            // not towards the length of the child before it. Padding after the last child is left
            // to the parent.
            Align(out);
            out.insert(out.end(), child.begin(), child.end());
        }
        WriteLE<uint16_t>(out.data() + start, uint16_t(out.size() - start));
        WriteLE<uint16_t>(out.data() + start + 2, valueLength);
        WriteLE<uint16_t>(out.data() + start + 4, text ? 1 : 0);
    }
    // The value length of a text node counts 16-bit units with the terminator, not bytes. For
    // "CompanyName" = "abc" the header and key take 6 + 24 = 30 bytes, padding brings them to 32,
    // the value adds 8, so the node is 40 bytes long and its value length is 4.
    static std::vector<uint8_t> Text(const std::string& key, const std::string& value) {
        std::vector<uint8_t> utf16;
        PutUtf16(utf16, value);
        std::vector<uint8_t> out;
        Write(out, key, utf16, uint16_t(value.size() + 1), true, {});
        return out;
    }
};

std::string VersionText(uint32_t high, uint32_t low) {
    return std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFF) + "." + std::to_string(low >> 16) + "." +
           std::to_string(low & 0xFFFF);
}

// Stops at the first character that is not a digit, so "5 beta" gives 5 and "beta" gives 0. A part
// above 65535 wraps: "65537" gives 1.
uint32_t ParsePart(const std::string& part) {
    uint32_t value = 0;
    size_t digits = 0;
    while (digits < part.size() && part[digits] >= '0' && part[digits] <= '9')
        ++digits;
    // Digits beyond what 32 bits hold keep their low bits, as the cut to 16 bits would.
    for (size_t i = 0; i < digits; ++i)
        value = value * 10 + uint32_t(part[i] - '0');
    return value & 0xFFFF;
}

} // namespace

void CVersionRecord::SetText(std::string& field, const std::string& text) {
    field = text.substr(0, kTextLimit);
}

void CVersionRecord::ParseVersion(const std::string& text, uint32_t& high, uint32_t& low) {
    uint32_t parts[4] = {0, 0, 0, 0};
    size_t start = 0;
    // After a trailing dot start equals text.size(), which substr accepts and answers with an
    // empty part, counted as 0. Text after a fourth dot is not looked at. "2.5" gives high
    // 0x00020005 and low 0.
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        size_t dot = text.find('.', start);
        std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        parts[i] = ParsePart(part);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    high = parts[0] << 16 | parts[1];
    low = parts[2] << 16 | parts[3];
}

void ReadVersionResource(const std::string& executable, CVersionRecord& record) {
    std::vector<uint8_t> block;
    if (!GetFileVersionInfo(executable, block))
        return;
    CFixedFileInfo fixed;
    // The numbers of the fixed block come first, so the product version is still filled when there
    // are no translations or no ProductVersion string below.
    if (VerQueryFixedFileInfo(block, fixed)) {
        record.fileVersionMS = fixed.fileVersionMS;
        record.fileVersionLS = fixed.fileVersionLS;
        record.productVersionMS = fixed.productVersionMS;
        record.productVersionLS = fixed.productVersionLS;
    }
    auto translations = VerQueryTranslations(block);
    if (translations.empty())
        return;
    char prefix[32];
    // Only the string table of the first translation is read. Its key is language and code page as
    // four hex digits each, so 1033 and 1200 give "\StringFileInfo\040904b0\".
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", translations[0].first, translations[0].second);
    std::string product;
    if (VerQueryString(block, std::string(prefix) + "ProductVersion", product)) {
        // Parts that are not there count as 0.
        CVersionRecord::ParseVersion(product, record.productVersionMS, record.productVersionLS);
    }
    const std::pair<const char*, std::string*> keys[] = {
        {"CompanyName", &record.CompanyName},       {"FileDescription", &record.FileDescription},
        {"InternalName", &record.InternalName},     {"ProductName", &record.ProductName},
        {"LegalCopyright", &record.LegalCopyright}, {"LegalTrademarks", &record.LegalTrademarks},
        {"PrivateBuild", &record.PrivateBuild},     {"SpecialBuild", &record.SpecialBuild},
        {"Comments", &record.Comments},             {"OriginalFilename", &record.OriginalFilename},
    };
    // A key the block does not have leaves its field as the caller passed it.
    for (const auto& [key, field] : keys) {
        std::string text;
        if (VerQueryString(block, std::string(prefix) + key, text))
            CVersionRecord::SetText(*field, text);
    }
}

int ReplaceVersionResources(const std::string& executable, const CVersionRecord& record, std::string& error) {
    std::vector<uint8_t> image;
    CPEImage pe;
    if (int rc = Load(executable, image, pe, error))
        return rc;

    // The old resource's language, translation and fixed fields stay; a file without one gets
    // US English, Unicode, and an application's fixed fields.
    uint16_t resourceLanguage = kDefaultLanguage;
    CFixedFileInfo fixed;
    fixed.fileFlagsMask = 0x3F;
    fixed.fileOS = 0x40004;
    fixed.fileType = 1;
    std::pair<uint16_t, uint16_t> translation{kDefaultLanguage, kDefaultCodePage};
    for (const CPEImage::Resource& r : pe.Resources()) {
        // The first version resource decides; the search ends there even if the file has more in
        // other languages.
        if (!r.type.named && r.type.id == kTypeVersion) {
            resourceLanguage = r.language;
            VerQueryFixedFileInfo(r.data, fixed);
            auto translations = VerQueryTranslations(r.data);
            if (!translations.empty())
                translation = translations[0];
            break;
        }
    }
    // This has to follow the loop, which loads the old block into fixed. Of the old values only
    // the flags, system, type, subtype and date remain.
    fixed.fileVersionMS = record.fileVersionMS;
    fixed.fileVersionLS = record.fileVersionLS;
    fixed.productVersionMS = record.productVersionMS;
    fixed.productVersionLS = record.productVersionLS;

    std::vector<uint8_t> fixedBytes(52, 0);
    // The thirteen values stand in the order of the fixed block on disk, 13 * 4 = 52 bytes, which
    // is also the value length given to the root node below.
    const uint32_t fields[13] = {kFixedSignature,       0x00010000,          fixed.fileVersionMS, fixed.fileVersionLS,
                                 fixed.productVersionMS, fixed.productVersionLS, fixed.fileFlagsMask, fixed.fileFlags,
                                 fixed.fileOS,           fixed.fileType,      fixed.fileSubtype,   fixed.fileDateMS,
                                 fixed.fileDateLS};
    for (int i = 0; i < 13; ++i)
        WriteLE<uint32_t>(fixedBytes.data() + i * 4, fields[i]);

    // The two null entries mark texts that are computed from the record's numbers. The loop must
    // catch them by name before it reaches the line that dereferences field.
    const std::pair<const char*, const std::string*> texts[] = {
        {"Comments", &record.Comments},
        {"CompanyName", &record.CompanyName},
        {"FileDescription", &record.FileDescription},
        {"FileVersion", nullptr},
        {"InternalName", &record.InternalName},
        {"LegalCopyright", &record.LegalCopyright},
        {"LegalTrademarks", &record.LegalTrademarks},
        {"OriginalFilename", &record.OriginalFilename},
        {"PrivateBuild", &record.PrivateBuild},
        {"ProductName", &record.ProductName},
        {"ProductVersion", nullptr},
        {"SpecialBuild", &record.SpecialBuild},
    };
    std::vector<std::vector<uint8_t>> strings;
    for (const auto& [key, field] : texts) {
        std::string value;
        // Building both version texts from the same numbers as the fixed block keeps the two in
        // agreement. The other texts are cut here again because the record's fields are public and
        // can be set without SetText.
        if (std::strcmp(key, "FileVersion") == 0)
            value = VersionText(record.fileVersionMS, record.fileVersionLS);
        else if (std::strcmp(key, "ProductVersion") == 0)
            value = VersionText(record.productVersionMS, record.productVersionLS);
        else
            value = field->substr(0, CVersionRecord::kTextLimit);
        // An empty text gets no node at all, so a later read finds no such key.
        if (!value.empty())
            strings.push_back(VersionNode::Text(key, value));
    }
    // The table key and the Translation value below must hold the same pair, because a reader such
    // as ReadVersionResource takes the pair from the translation and forms the table's path from
    // it.
    char tableKey[16];
    std::snprintf(tableKey, sizeof tableKey, "%04x%04x", translation.first, translation.second);
    std::vector<uint8_t> table, stringInfo, var, varInfo, translationValue(4), block;
    // The order runs from the innermost node outwards: Write copies the finished bytes of a child
    // and then records its own length, so a child changed afterwards would not show in its parent.
    VersionNode::Write(table, tableKey, {}, 0, true, strings);
    VersionNode::Write(stringInfo, "StringFileInfo", {}, 0, true, {table});
    WriteLE<uint16_t>(translationValue.data(), translation.first);
    WriteLE<uint16_t>(translationValue.data() + 2, translation.second);
    VersionNode::Write(var, "Translation", translationValue, 4, false, {});
    VersionNode::Write(varInfo, "VarFileInfo", {}, 0, true, {var});
    VersionNode::Write(block, "VS_VERSION_INFO", fixedBytes, 52, false, {stringInfo, varInfo});

    CPEImage::Resource resource;
    resource.type = CPEImage::ResourceId::Number(kTypeVersion);
    resource.name = CPEImage::ResourceId::Number(1);
    resource.language = resourceLanguage;
    resource.data = std::move(block);
    if (!CPEImage::SetResource(image, resource)) {
        error = "No room for the version resource in " + executable;
        return kResourceNotExecutable;
    }
    return Save(executable, image, error);
}

bool ReadIconDirectory(const uint8_t* data, size_t size, std::vector<CIconFileImage>& images, std::string& reason) {
    images.clear();
    // A 6-byte head (0, type 1, the count), then a 16-byte entry for each image.
    if (size < 6 || ReadLE<uint16_t>(data) != 0 || ReadLE<uint16_t>(data + 2) != 1) {
        reason = "Not an icon file.";
        return false;
    }
    const uint16_t count = ReadLE<uint16_t>(data + 4);
    // Computed in size_t, so even 65535 entries (1048566 bytes) do not overflow. The entries are
    // read only after this end is known to lie within the file.
    const size_t directoryEnd = 6 + 16 * size_t(count);
    if (count == 0) {
        reason = "The directory lists no image.";
        return false;
    }
    if (directoryEnd > size) {
        reason = "The directory of " + std::to_string(count) + " images is cut short: the file holds " +
                 std::to_string(size) + " bytes.";
        return false;
    }
    auto name = [](size_t i) { return "Image " + std::to_string(i + 1); };
    // Results gather in a local vector and reach images only by the swap at the end, so on failure
    // the caller is left with an empty list, not a partial one.
    std::vector<CIconFileImage> found;
    found.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 6 + 16 * i;
        // An entry holds the byte count at 8 and the file offset at 12, while the struct takes
        // offset before size; hence the reversed reads.
        const CIconFileImage image{entry, ReadLE<uint32_t>(data + entry + 12), ReadLE<uint32_t>(data + entry + 8)};
        if (image.size == 0) {
            reason = name(i) + " has no bytes.";
            return false;
        }
        if (image.offset < directoryEnd) {
            reason = name(i) + " starts inside the directory.";
            return false;
        }
        // Subtracting avoids a sum that could wrap, and testing the offset first keeps the
        // subtraction from going below zero. In a file of 1000 bytes, an image of 200 bytes at
        // offset 900 fails because 200 > 100.
        if (image.offset > size || image.size > size - image.offset) {
            reason = name(i) + " runs past the end of the file: " + std::to_string(image.size) + " bytes at offset " +
                     std::to_string(image.offset) + " of a file of " + std::to_string(size) + " bytes.";
            return false;
        }
        found.push_back(image);
    }
    // In the order of their bytes each image must end before the next begins; then together
    // they hold no more than the file.
    std::vector<uint16_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = uint16_t(i);
    // Sorts indexes rather than images, so found keeps the directory's order and messages can name
    // images by their place. Equal offsets fall back to the index, which gives a strict and
    // repeatable order.
    std::sort(order.begin(), order.end(), [&](uint16_t a, uint16_t b) {
        return found[a].offset != found[b].offset ? found[a].offset < found[b].offset : a < b;
    });
    for (size_t i = 1; i < count; ++i) {
        const CIconFileImage& before = found[order[i - 1]];
        // Once sorted, neighbours are enough: if each image ends before the next starts, no two
        // images further apart can meet. The sum is made in 64 bits so it cannot wrap. An image of
        // 100 bytes at 500 ends at 600 and overlaps one at 550, while one starting at 600 is
        // accepted.
        if (uint64_t(before.offset) + before.size > found[order[i]].offset) {
            const auto [first, second] = std::minmax(order[i - 1], order[i]);
            reason = "Images " + std::to_string(first + 1) + " and " + std::to_string(second + 1) + " overlap.";
            return false;
        }
    }
    images.swap(found);
    return true;
}

int ReplaceIconResource(const std::string& executable, const std::string& iconFile, uint16_t iconId,
                        std::string& error) {
    // Ticked with its file left empty, the setting is named rather than an empty path.
    if (iconFile.empty()) {
        error = "The build setting \"Use a custom icon\" is on, but no icon file is set.";
        return kResourceReadFailed;
    }
    std::vector<uint8_t> icon;
    std::string reason;
    if (!ReadRegularFile(iconFile, icon, reason)) {
        error = "Cannot read " + iconFile + ": " + reason;
        return kResourceReadFailed;
    }
    std::vector<CIconFileImage> images;
    // Passing this check is what makes the copies from icon further down stay in bounds.
    if (!ReadIconDirectory(icon.data(), icon.size(), images, reason)) {
        error = "Icon could not be read: " + iconFile + " :: " + reason;
        return kResourceBadIcon;
    }
    // Nothing is lost in the cast, since the directory stores its count in 16 bits. It is also at
    // least 1.
    const uint16_t count = uint16_t(images.size());

    std::vector<uint8_t> image;
    CPEImage pe;
    if (int rc = Load(executable, image, pe, error))
        return rc;
    // The group's old image numbers are used again; more images take numbers above every
    // image number in the file.
    uint16_t language = kDefaultLanguage;
    std::vector<uint16_t> reuse;
    uint16_t highest = 0;
    for (const CPEImage::Resource& r : pe.Resources()) {
        if (r.type.named)
            continue;
        // The highest number is taken over the icon images of all groups, so a newly assigned
        // number cannot replace an image that another group uses.
        if (r.type.id == kTypeIcon && !r.name.named)
            highest = std::max(highest, r.name.id);
        if (r.type.id == kTypeGroupIcon && !r.name.named && r.name.id == iconId) {
            language = r.language;
            // A group has a 6-byte head and 14-byte entries with the image number at offset 12.
            // The loop goes by the bytes that are there, not by the stored count: 48 bytes give
            // entries at 6, 20 and 34.
            for (size_t at = 6; at + 14 <= r.data.size(); at += 14)
                reuse.push_back(ReadLE<uint16_t>(r.data.data() + at + 12));
        }
    }
    // Each image needs a number of its own: the group's old ones, then those above every other.
    const size_t numbers = reuse.size() + (0xFFFFu - highest);
    if (count > numbers) {
        error = "Icon could not be used: " + iconFile + " :: it holds " + std::to_string(count) +
                " images, more than the " + std::to_string(numbers) + " image numbers the setup's launcher has left.";
        return kResourceBadIcon;
    }
    // Every image and the group go in with one rewrite of the resources, however many there are.
    std::vector<CPEImage::Resource> resources(size_t(count) + 1);
    std::vector<uint8_t> group(6 + 14 * size_t(count), 0);
    WriteLE<uint16_t>(group.data() + 2, 1);
    WriteLE<uint16_t>(group.data() + 4, count);
    for (uint16_t i = 0; i < count; ++i) {
        // With old numbers 1, 2, 3 and a highest of 7, five images get 1, 2, 3, 8 and 9. The check
        // above keeps ++highest from passing 65535, so only a number taken from the old group can
        // be 0.
        uint16_t id = i < reuse.size() ? reuse[i] : ++highest;
        if (id == 0) {
            error = "Icon could not be used: " + iconFile + " :: the setup's launcher numbers an icon image 0.";
            return kResourceNotExecutable;
        }
        uint8_t* out = group.data() + 6 + 14 * size_t(i);
        // The file's entry and the group's entry share their first 12 bytes. After them the file
        // has a 4-byte offset and the group a 2-byte image number, which is why the strides are 16
        // and 14.
        std::memcpy(out, icon.data() + images[i].entry, 12); // size, colours, planes, bits, bytes
        WriteLE<uint16_t>(out + 12, id);
        CPEImage::Resource& resource = resources[i];
        resource.type = CPEImage::ResourceId::Number(kTypeIcon);
        resource.name = CPEImage::ResourceId::Number(id);
        resource.language = language;
        resource.data.assign(icon.begin() + images[i].offset, icon.begin() + images[i].offset + images[i].size);
    }
    // The group is moved in only after the loop has written all its entries. It takes the same
    // language as its images.
    CPEImage::Resource& resource = resources.back();
    resource.type = CPEImage::ResourceId::Number(kTypeGroupIcon);
    resource.name = CPEImage::ResourceId::Number(iconId);
    resource.language = language;
    resource.data = std::move(group);
    // Works on the bytes in memory, so a refusal here returns before Save and the executable on
    // disk is not touched.
    if (!CPEImage::SetResources(image, resources)) {
        error = "Icon could not be used: " + iconFile + " :: its " + std::to_string(count) +
                " images do not fit in the resources of the setup's launcher.";
        return kResourceNotExecutable;
    }
    return Save(executable, image, error);
}
