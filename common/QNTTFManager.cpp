/*
 * Gathers font files for a setup, checking each request against the fonts already held and the
 * excluded names before a file is looked up, read and tested for embedding. A font is kept under
 * the face that was requested, even when the source picked another one.
 */
#include "common/QNTTFManager.h"

#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"

#include <algorithm>

CQNTTFManager::CQNTTFManager() : m_source(std::make_shared<CFontFileSource>()) {}

CQNTTFManager::~CQNTTFManager() {
    RemoveAll();
}

void CQNTTFManager::RemoveAll() {
    m_fonts.RemoveAll();
    m_excludedFonts.clear();
}

bool CQNTTFManager::AddFont(const CQNTTFInfo& requested) {
    // The face name must agree in case here, while the excluded names below are compared without
    // regard to case.
    for (const auto& font : m_fonts)
        if (font->m_faceName == requested.m_faceName && font->m_weight == requested.m_weight &&
            font->m_italic == requested.m_italic &&
            font->m_characterSet == requested.m_characterSet)
            return false;
    for (const std::string& excluded : m_excludedFonts)
        if (AsciiEqualNoCase(excluded, requested.m_faceName))
            return false;

    // The font the platform picks for the request, whether or not it is the face asked for.
    FontFileMatch match;
    if (!m_source || !m_source->Match(requested.m_faceName, requested.m_weight,
                                      requested.m_italic != 0, requested.m_characterSet, match))
        return false;
    std::vector<uint8_t> data;
    if (std::string reason; !ReadRegularFile(match.path, data, reason))
        return false;
    uint16_t fsType = 0;
    if (!ReadFontEmbeddingType(data, match.index, fsType))
        return false; // not an outline font
    if (IsNonEmbeddable(fsType)) {
        ShowMessage("Cannot include font \"" + match.family +
                        "\" with this application.\r\nIt is a non-embeddable font.",
                    "", MB_OK);
        return false;
    }
    auto* font = new CQNTTFInfo;
    // These four values are what the duplicate check above compares, so two different requests
    // answered by the same file give two entries.
    font->m_faceName = requested.m_faceName;
    font->m_weight = requested.m_weight;
    font->m_characterSet = requested.m_characterSet;
    font->m_italic = requested.m_italic;
    font->m_fontData = std::move(data);
    m_fonts.AddTail(font);
    return true;
}

void CQNTTFManager::Serialize(CArchive& ar) {
    // Only the fonts are emptied, not the whole manager, because the excluded names are not in the
    // archive and would be lost.
    if (ar.IsLoading())
        m_fonts.RemoveAll();
    m_fonts.Serialize(ar);
}
