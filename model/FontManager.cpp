#include "model/FontManager.h"

#include "common/OSVersionInfo.h"
#include "platform/TextCase.h"

#include <cstdio>
#include <vector>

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
    m_platformFamily = report.valid && report.platformId == VER_PLATFORM_WIN32_NT ? 2 : 1;
}

void CFontManager::RemoveAll() {
    m_entries.RemoveAll();
    m_counter = 1;
}

CFontManagerInfo* CFontManager::AddEntry(const std::string& faceName, const std::string& fontFilePath) {
    auto* info = new CFontManagerInfo;
    info->FaceName = faceName;
    info->FontFilePath = fontFilePath;
    // The pattern holds one %d; the buffer is sized for it plus the longest number.
    std::vector<char> name(m_pattern.size() + 16);
    std::snprintf(name.data(), name.size(), m_pattern.c_str(), m_counter);
    info->SetupFileName = name.data();
    ++m_counter;
    return m_entries.AddTail(info);
}

bool CFontManager::ContainsFont(const std::string& faceName) const {
    for (const auto& entry : m_entries)
        if (AsciiEqualNoCase(entry->FaceName, faceName))
            return true;
    return false;
}

void CFontManager::Serialize(CArchive& ar) { m_entries.Serialize(ar); }
