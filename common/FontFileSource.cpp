/*
 * Asks fontconfig for the font file that stands for a requested face, and reads the embedding
 * permission bits out of a font file's bytes. A constructor builds the configuration, either the
 * platform's or one limited to a folder, and Match queries it. ReadFontEmbeddingType works on
 * bytes the caller has loaded, with a face index such as Match reports, and yields the value that
 * IsNonEmbeddable tests.
 */
#include "common/FontFileSource.h"

#include "common/TextFormatting.h"
#include "platform/ByteOrder.h"
#include "platform/HostPath.h"
#include "platform/ShellFolders.h"

#include <fontconfig/fontconfig.h>

namespace {
// Character sets that need a script a Latin font may lack, as the language fontconfig
// matches coverage for.
const char* LanguageOfCharSet(uint8_t charSet) {
    switch (charSet) {
    case 128:
        return "ja";
    case 129:
        return "ko";
    case 134:
        return "zh-cn";
    case 136:
        return "zh-tw";
    case 161:
        return "el";
    case 162:
        return "tr";
    case 163:
        return "vi";
    case 177:
        return "he";
    case 178:
        return "ar";
    case 186:
        return "lt";
    case 204:
        return "ru";
    case 222:
        return "th";
    case 238:
        return "pl";
    // For other codes Match puts no language into the request.
    default:
        return nullptr;
    }
}

} // namespace

CFontFileSource::CFontFileSource() : m_config(FcInitLoadConfigAndFonts()) {}

CFontFileSource::CFontFileSource(const std::string& folder) : m_config(FcConfigCreate()) {
    auto* config = static_cast<FcConfig*>(m_config);
    // The folder's cache goes to a folder of this object's own, never beside the fonts, into home
    // or into whatever stands at a name in the shared temporary folder. Without one, fontconfig
    // has no cache folder and writes no cache.
    if (m_cache.Make(GetTempPath(), "vrk-fontconfig-cache") == 0) {
        // The path is escaped because it becomes XML text, where a "&" or "<" in a folder name
        // would break the parse. The cache folder has to be set before the fonts are added below,
        // since adding a folder scans it and may use the cache.
        const std::string xml =
            "<fontconfig><cachedir>" + EscapeHtml(CHostPath(m_cache.Path()).str()) + "</cachedir></fontconfig>";
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse);
    }
    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(CHostPath(folder).c_str()));
}

CFontFileSource::~CFontFileSource() {
    // The destructor body runs before the members are destroyed, so the configuration is gone
    // before m_cache is.
    if (m_config)
        FcConfigDestroy(static_cast<FcConfig*>(m_config));
}

bool CFontFileSource::Match(const std::string& face, int weight, bool italic, uint8_t charSet,
                            FontFileMatch& match) const {
    auto* config = static_cast<FcConfig*>(m_config);
    if (!config)
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    // fontconfig has its own weight scale, on which 400 becomes 80 and 700 becomes 200; a zero or
    // negative weight counts as 400.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (const char* lang = LanguageOfCharSet(charSet))
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found)
        return false;
    // FILE and FAMILY will point into FOUND, so their text is copied into MATCH before that
    // pattern is destroyed.
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    // A font whose path the program's text cannot hold cannot be read or named: no match.
    const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file &&
                    HostNameToText(reinterpret_cast<const char*>(file), match.path);
    if (ok) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        match.index = index & 0xFFFF; // the upper bits name a variable-font instance
        match.family = FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch && family
                           ? reinterpret_cast<const char*>(family)
                           : face;
    }
    FcPatternDestroy(found);
    return ok;
}

bool ReadFontEmbeddingType(const std::vector<uint8_t>& file, int index, uint16_t& fsType) {
    size_t dir = 0;
    if (file.size() >= 12 && ReadBE<uint32_t>(file.data() + 0) == 0x74746366) { // 'ttcf'
        const uint32_t count = ReadBE<uint32_t>(file.data() + 8);
        if (index < 0 || uint32_t(index) >= count || file.size() < 12 + 4 * size_t(count))
            return false;
        dir = ReadBE<uint32_t>(file.data() + 12 + 4 * size_t(index));
    }
    // The first test keeps the unsigned subtraction from wrapping when dir lies past the end.
    if (dir > file.size() || file.size() - dir < 12)
        return false;
    const uint32_t version = ReadBE<uint32_t>(file.data() + dir);
    if (version != 0x00010000 && version != 0x74727565 &&
        version != 0x4F54544F) // 1.0, 'true', 'OTTO'
        return false;
    const uint16_t tables = ReadBE<uint16_t>(file.data() + dir + 4);
    if (file.size() - dir - 12 < size_t(tables) * 16)
        return false;
    fsType = 0;
    for (uint16_t i = 0; i < tables; ++i) {
        const size_t record = dir + 12 + size_t(i) * 16;
        if (ReadBE<uint32_t>(file.data() + record) != 0x4F532F32) // 'OS/2'
            continue;
        const uint32_t offset = ReadBE<uint32_t>(file.data() + record + 8), length = ReadBE<uint32_t>(file.data() + record + 12);
        // The offset counts from the start of the file, for a face in a collection too. fsType is
        // the two bytes at offset 8 of the table, so 10 bytes are enough.
        if (length < 10 || offset > file.size() || file.size() - offset < 10)
            return false;
        fsType = ReadBE<uint16_t>(file.data() + offset + 8);
        return true;
    }
    return true;
}

bool IsNonEmbeddable(uint16_t fsType) {
    // The mask drops the higher flag bits: 0x0102 gives true, while 0x0006, which has a second
    // level set, gives false.
    return (fsType & 0x000F) == 0x0002;
}
