/*
 * Copies the version resource out of an executable and looks up values in its tree of nested
 * records. GetFileVersionInfo fills the block; VerQueryValue walks it from the root record along a
 * backslash path, and the fixed-part, translation and string queries decode the bytes it returns.
 * ReadNode does the bounds checks for all of them, so its callers use a node's offsets as they
 * are. The caller keeps the block, and no state lasts between calls.
 */
#include "common/VersionResource.h"

#include "common/MappedFile.h"
#include "common/PEImage.h"
#include "platform/ByteOrder.h"
#include "platform/TextCase.h"

#include <algorithm>

namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BDu;


// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
size_t Align4(size_t v) { return (v + 3) & ~size_t(3); }

// One node of the block: length, value length, type, key (UTF-16, NUL-ended), value, children.
struct Node {
    // Offsets count from the start of the block; this one is just past the node's last byte.
    size_t end = 0;
    std::string key; // 8-bit form of the key
    size_t valueAt = 0;
    size_t valueSize = 0;
    bool text = false;
    size_t childrenAt = 0;
};

// Reads the node at AT, which must end by LIMIT. On false N may be partly filled and is not to be
// used.
bool ReadNode(const std::vector<uint8_t>& b, size_t at, size_t limit, Node& n) {
    if (at + 6 > limit)
        return false;
    size_t length = ReadLE<uint16_t>(b.data() + at);
    // The length includes the 6 header bytes. Refusing less also makes a walk over siblings move
    // forward at every step.
    if (length < 6 || at + length > limit)
        return false;
    n.end = at + length;
    size_t valueLength = ReadLE<uint16_t>(b.data() + at + 2);
    n.text = ReadLE<uint16_t>(b.data() + at + 4) == 1;
    size_t p = at + 6;
    n.key.clear();
    while (true) {
        if (p + 2 > n.end)
            return false;
        uint16_t c = ReadLE<uint16_t>(b.data() + p);
        p += 2;
        if (c == 0)
            break;
        n.key += c <= 0xFF ? char(c) : '?';
    }
    // Padding can pass the end of a node without a value: one at 0 with a one-letter key ends at
    // 10, while the aligned offset is 12. The clamp gives an empty value there.
    n.valueAt = std::min(Align4(p), n.end);
    // Text values count UTF-16 units; some tools write bytes instead, so the size is held to
    // what the node has room for.
    n.valueSize = std::min(n.text ? valueLength * 2 : valueLength, n.end - n.valueAt);
    n.childrenAt = std::min(Align4(n.valueAt + n.valueSize), n.end);
    return true;
}

bool FindChild(const std::vector<uint8_t>& b, const Node& parent, const std::string& key, Node& found) {
    size_t at = parent.childrenAt;
    while (at < parent.end) {
        Node child;
        // A sibling that cannot be read ends the search, as its length is needed to find the next.
        if (!ReadNode(b, at, parent.end, child))
            return false;
        if (AsciiEqualNoCase(child.key, key)) {
            found = child;
            return true;
        }
        // A child ending at 50 is followed by one at 52. After the last child this may pass the
        // parent's end, which ends the loop.
        at = Align4(child.end);
    }
    return false;
}

} // namespace

bool GetFileVersionInfo(const std::string& path, std::vector<uint8_t>& block, std::string* damage) {
    constexpr uint16_t kVersionType = 16;
    if (damage)
        damage->clear();
    CMappedFile file;
    if (file.OpenStartingWith(path, CPEImage::kSignature) != CMappedFile::kMapped)
        return false;
    CPEImage image;
    if (!image.Parse(file.GetView(), file.GetSize()))
        return false;
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::string why;
    if (!image.FindResource(kVersionType, data, size, why)) {
        if (damage && !why.empty())
            *damage = "The resources of " + path + " are damaged: " + why + ".";
        return false;
    }
    // The mapping belongs to a local object, so the bytes are copied before it goes.
    block.assign(data, data + size);
    return true;
}

namespace {

// Why a version block's fixed part cannot be read, or empty when the block simply has none.
std::string VersionBlockFault(const std::vector<uint8_t>& block) {
    // Called once the fixed-part query has failed; it repeats those checks in order, which leaves
    // the signature as the last possible cause.
    if (block.size() < 6)
        return "its block holds " + std::to_string(block.size()) + " bytes, too few for a version record";
    const size_t length = ReadLE<uint16_t>(block.data());
    if (length > block.size())
        return "its block claims " + std::to_string(length) + " bytes where the resource holds " +
               std::to_string(block.size());
    Node root;
    if (!ReadNode(block, 0, block.size(), root))
        return "its first record ends before its name does";
    // Tests the stored length, not valueSize, which ReadNode may have cut to 0: a part that is
    // claimed but missing still counts as damage.
    if (ReadLE<uint16_t>(block.data() + 2) == 0)
        return {};
    if (root.valueSize < 52)
        return "its fixed part holds " + std::to_string(root.valueSize) + " of its 52 bytes";
    return "its fixed part lacks its signature";
}

} // namespace

bool GetFileFixedVersion(const std::string& path, CFixedFileInfo& info, std::string* damage) {
    std::vector<uint8_t> block;
    if (!GetFileVersionInfo(path, block, damage))
        return false;
    if (VerQueryFixedFileInfo(block, info))
        return true;
    if (damage) {
        const std::string fault = VersionBlockFault(block);
        if (!fault.empty())
            *damage = "The version resource of " + path + " is damaged: " + fault + ".";
    }
    return false;
}

bool VerQueryValue(const std::vector<uint8_t>& block, const std::string& subBlock,
                   std::vector<uint8_t>& value, bool& isText) {
    Node node;
    if (!ReadNode(block, 0, block.size(), node))
        return false;
    size_t i = 0;
    while (i < subBlock.size()) {
        size_t end = subBlock.find('\\', i);
        if (end == std::string::npos)
            end = subBlock.size();
        // Empty pieces are skipped, so "\" stays at the root, whose value is the fixed part.
        if (end > i) {
            Node child;
            if (!FindChild(block, node, subBlock.substr(i, end - i), child))
                return false;
            node = child;
        }
        i = end + 1;
    }
    value.assign(block.begin() + long(node.valueAt), block.begin() + long(node.valueAt + node.valueSize));
    isText = node.text;
    return true;
}

bool VerQueryFixedFileInfo(const std::vector<uint8_t>& block, CFixedFileInfo& info) {
    std::vector<uint8_t> v;
    bool text = false;
    // The size test comes before the signature is read, and INFO stays untouched on failure.
    if (!VerQueryValue(block, "\\", v, text) || v.size() < 52 || ReadLE<uint32_t>(v.data() + 0) != kFixedSignature)
        return false;
    // The table follows the stored order; moving an entry would put values in the wrong fields.
    uint32_t* fields[] = {&info.fileVersionMS, &info.fileVersionLS, &info.productVersionMS,
                          &info.productVersionLS, &info.fileFlagsMask, &info.fileFlags,
                          &info.fileOS, &info.fileType, &info.fileSubtype,
                          &info.fileDateMS, &info.fileDateLS};
    // Skips the signature and the four bytes after it; eleven fields of 4 bytes then end at 52,
    // the size checked above.
    size_t at = 8;
    for (uint32_t* f : fields) {
        *f = ReadLE<uint32_t>(v.data() + at);
        at += 4;
    }
    return true;
}

std::vector<std::pair<uint16_t, uint16_t>> VerQueryTranslations(const std::vector<uint8_t>& block) {
    std::vector<std::pair<uint16_t, uint16_t>> list;
    std::vector<uint8_t> v;
    bool text = false;
    if (!VerQueryValue(block, "\\VarFileInfo\\Translation", v, text))
        return list;
    // A tail shorter than four bytes is dropped: 10 bytes give two pairs.
    for (size_t at = 0; at + 4 <= v.size(); at += 4)
        list.emplace_back(ReadLE<uint16_t>(v.data() + at), ReadLE<uint16_t>(v.data() + at + 2));
    return list;
}

bool VerQueryString(const std::vector<uint8_t>& block, const std::string& subBlock, std::string& text) {
    std::vector<uint8_t> v;
    bool isText = false;
    if (!VerQueryValue(block, subBlock, v, isText))
        return false;
    text.clear();
    // The size also bounds the loop, since a value may have no NUL; an odd last byte is ignored.
    for (size_t at = 0; at + 2 <= v.size(); at += 2) {
        uint16_t c = ReadLE<uint16_t>(v.data() + at);
        if (c == 0)
            break;
        text += c <= 0xFF ? char(c) : '?';
    }
    return true;
}
