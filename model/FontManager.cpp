/*
 * Finds the installed font file for a face name and lists it under a numbered name for the setup.
 * AddFont filters out faces that need no entry, asks FindFontFile for the path and builds the name
 * from the pattern and the counter. The lookup tries the registry first and then searches the
 * fonts folder, with the platform family fixed in the constructor choosing the registry key.
 */
#include "model/FontManager.h"

#include "common/OSVersionInfo.h"
#include "common/RegistryDiskFunctions.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <cstdio>
#include <vector>

namespace {

// Fonts that every Windows machine has: a setup never carries them.
constexpr const char* kSystemFaces[] = {"arial", "times new roman", "courier new", "ms sans serif", "system", "symbol"};
constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kFontsKeyNT = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr const char* kFontsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";
constexpr size_t kPathBuffer = 260;

bool IsSystemFace(const std::string& faceName) {
    for (const char* face : kSystemFaces)
        if (AsciiEqualNoCase(faceName, face))
            return true;
    return false;
}

// A drive path ("C:\...") or a full path of this machine.
bool IsFullPath(const std::string& path) {
    // "C:\Fonts\a.ttf" and "/fonts/a.ttf" count as full, while a bare "a.ttf" does not and is
    // joined to the fonts folder.
    return (path.size() > 1 && path[1] == ':') || (!path.empty() && path[0] == '/');
}

} // namespace

VRK_IMPLEMENT_SERIAL(CFontManagerInfo, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)
VRK_IMPLEMENT_SERIAL(CFontManager, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CFontManagerInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << FaceName << FontFilePath << SetupFileName;
    else
        ar >> FaceName >> FontFilePath >> SetupFileName;
}

CFontManager::CFontManager() {
    const COSVersionReport report = GetOSVersionReport();
    // An invalid version report counts as the non-NT family, 1.
    m_platformFamily = report.valid && report.platformId == VER_PLATFORM_WIN32_NT ? 2 : 1;
}

void CFontManager::RemoveAll() {
    m_entries.RemoveAll();
    m_counter = 1;
}

int CFontManager::AddFont(const std::string& faceName) {
    if (faceName.empty() || IsSystemFace(faceName) || ContainsFont(faceName))
        return 0;
    // The search comes before any change, so a face without a file adds no entry and uses up no
    // number.
    const std::string fontFilePath = FindFontFile(faceName);
    if (fontFilePath.empty())
        return 1;
    auto* info = new CFontManagerInfo;
    info->FaceName = faceName;
    info->FontFilePath = fontFilePath;
    // The pattern holds one %d; the buffer is sized for it plus the longest number.
    std::vector<char> name(m_pattern.size() + 16);
    // With the default pattern and counter 1 this gives "font1.dat", and the next face added gets
    // "font2.dat".
    std::snprintf(name.data(), name.size(), m_pattern.c_str(), m_counter);
    info->SetupFileName = name.data();
    ++m_counter;
    // The list takes ownership of the new entry.
    m_entries.AddTail(info);
    return 0;
}

std::string CFontManager::FindFontFile(const std::string& faceName) const {
    std::string folder;
    ReadRegistryValue(vrk::RegRoot::CurrentUser, kShellFoldersKey, "Fonts", folder, kPathBuffer);
    folder = WithoutTrailingSeparators(folder);
    std::string file;
    ReadRegistryValue(vrk::RegRoot::LocalMachine, m_platformFamily == 2 ? kFontsKeyNT : kFontsKey,
                      faceName + " (TrueType)", file, kPathBuffer);
    // Both values are needed here: a registry entry without a known fonts folder ends in an empty
    // result below, even if it holds a full path.
    if (!file.empty() && !folder.empty())
        return IsFullPath(file) ? file : JoinFolderAndName(folder, file);
    if (folder.empty())
        return {};
    for (const CFindData& found : FindFiles(JoinFolderAndName(folder, "*.ttf"))) {
        const std::string path = JoinFolderAndName(folder, found.name);
        // The family name is read from the file itself, since a font's file name need not resemble
        // its face. Directories that match the pattern are passed over.
        if (!(found.attributes & FILE_ATTRIBUTE_DIRECTORY) && AsciiEqualNoCase(GetTrueTypeFamilyName(path), faceName))
            return path;
    }
    return {};
}

bool CFontManager::ContainsFont(const std::string& faceName) const {
    for (const auto& entry : m_entries)
        if (AsciiEqualNoCase(entry->FaceName, faceName))
            return true;
    return false;
}

void CFontManager::Serialize(CArchive& ar) { m_entries.Serialize(ar); }
