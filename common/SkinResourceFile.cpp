/*
 * Reads the theme list and looks up string ids in a Windows module held whole in memory. Open
 * loads the file and proves that it parses; GetThemesIni and HasString then parse the same bytes
 * again on each call and walk the resources. After a failed Open the buffer is empty.
 */
#include "common/SkinResourceFile.h"

#include "common/PEImage.h"
#include "platform/ByteOrder.h"
#include "platform/FileDescriptor.h"


namespace {

constexpr uint16_t kStringTableType = 6;
// A skin file is a small module; anything far larger is not one.
constexpr std::streamoff kMaxSkinFileSize = std::streamoff(256) << 20;

// Resource names are UTF-16, so the literal is widened unit by unit, which is right for plain
// ASCII names.
CPEImage::ResourceId Named(const char* name) {
    CPEImage::ResourceId id;
    id.named = true;
    for (const char* c = name; *c; ++c)
        id.name.push_back(char16_t(*c));
    return id;
}

} // namespace

bool CSkinResourceFile::Open(const std::string& path) {
    m_file.clear();
    std::string reason;
    if (!ReadRegularFile(path, m_file, reason, uint64_t(kMaxSkinFileSize)) || m_file.empty()) {
        m_file.clear();
        return false;
    }
    CPEImage image;
    if (!image.Parse(m_file.data(), m_file.size())) {
        m_file.clear();
        return false;
    }
    return true;
}

bool CSkinResourceFile::GetThemesIni(std::string& text) const {
    CPEImage image;
    if (!image.Parse(m_file.data(), m_file.size()))
        return false;
    const CPEImage::ResourceId type = Named("TEXTFILE");
    const CPEImage::ResourceId name = Named("THEMES_INI");
    for (const CPEImage::Resource& resource : image.Resources()) {
        if (!(resource.type == type) || !(resource.name == name))
            continue;
        const std::vector<uint8_t>& data = resource.data;
        text.clear();
        if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
            for (size_t i = 2; i + 1 < data.size(); i += 2) {
                const unsigned unit = ReadLE<uint16_t>(data.data() + i);
                text.push_back(unit > 0xFF ? '?' : char(unit));
            }
        } else {
            text.assign(data.begin(), data.end());
        }
        return true;
    }
    return false;
}

bool CSkinResourceFile::HasString(uint16_t id) const {
    CPEImage image;
    if (!image.Parse(m_file.data(), m_file.size()))
        return false;
    // Strings come in blocks of 16; block n + 1 holds the ids 16n to 16n + 15, each as a
    // length in UTF-16 units followed by the units.
    const auto block = CPEImage::ResourceId::Number(uint16_t((id >> 4) + 1));
    for (const CPEImage::Resource& resource : image.Resources()) {
        if (!(resource.type == CPEImage::ResourceId::Number(kStringTableType)) ||
            !(resource.name == block))
            continue;
        size_t at = 0;
        // The strings vary in length, so those before the wanted one must be stepped over; an
        // empty one still takes its 2 length bytes.
        for (unsigned index = 0; index < 16; ++index) {
            if (at + 2 > resource.data.size())
                return false;
            const size_t length = ReadLE<uint16_t>(resource.data.data() + at);
            // Id 37 is looked for in block (37 >> 4) + 1 = 3 at index 37 & 15 = 5.
            if (index == (id & 15u))
                return length > 0;
            at += 2 + 2 * length;
        }
    }
    return false;
}
