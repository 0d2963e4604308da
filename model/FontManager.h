// The project's list of font files to carry in a setup: each entry names a face, the font
// file found for it and the name the file gets inside the setup. The document owns one and
// empties it with its contents; only its archive form stores it.
#pragma once

#include "platform/Archive.h"
#include "platform/ObjectList.h"

#include <cstdint>
#include <string>

class CFontManagerInfo : public CObject {
    VRK_DECLARE_SERIAL(CFontManagerInfo)
public:
    void Serialize(CArchive& ar) override;

    std::string FaceName;
    std::string FontFilePath;
    std::string SetupFileName;
};

class CFontManager : public CObject {
    VRK_DECLARE_SERIAL(CFontManager)
public:
    CFontManager();

    void SetFileNamePattern(const std::string& pattern) { m_pattern = pattern; }
    const std::string& GetFileNamePattern() const { return m_pattern; }
    // Deletes every entry; the next entry is numbered 1 again.
    void RemoveAll();
    // Adds the face with the font file installed for it; its setup name comes from the
    // pattern and the counter. 0 when the face is added, and also when it is not wanted (an
    // empty name, a font every Windows machine has, a face already listed); 1 when no font
    // file is found for it.
    int AddFont(const std::string& faceName);
    // Whether a face of that name, ignoring letter case, is in the list.
    bool ContainsFont(const std::string& faceName) const;
    // The font file installed for the face: the file the registry's font list names for
    // face + " (TrueType)", else the first "*.ttf" of the fonts folder whose family name is
    // the face, ignoring case; empty when there is none.
    std::string FindFontFile(const std::string& faceName) const;

    size_t GetCount() const { return m_entries.GetCount(); }
    const CObjectList<CFontManagerInfo>& GetEntries() const { return m_entries; }
    int32_t GetCounter() const { return m_counter; }
    int32_t GetPlatformFamily() const { return m_platformFamily; }

    // Only the entry list is stored.
    void Serialize(CArchive& ar) override;

private:
    CObjectList<CFontManagerInfo> m_entries;
    int32_t m_counter = 1;
    // The family whose registry key lists the installed fonts: 2 for the NT family.
    int32_t m_platformFamily = 1;
    std::string m_pattern = "font%d.dat";
};
