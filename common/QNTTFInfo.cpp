/*
 * Stores and loads one font; both branches must keep the same field order, since the archive holds
 * no field names.
 */
#include "common/QNTTFInfo.h"

VRK_IMPLEMENT_SERIAL(CQNTTFInfo, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CQNTTFInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_weight << m_italic << m_characterSet << m_faceName;
        ar.WriteCount(uint32_t(m_fontData.size()));
        ar.Write(m_fontData.data(), m_fontData.size());
        return;
    }
    ar >> m_weight >> m_italic >> m_characterSet >> m_faceName;
    const uint32_t count = ar.ReadCount();
    // Checked before the resize, so a damaged count cannot ask for up to 4 GB of memory.
    if (count > ar.Remaining())
        throw CArchiveException(CArchiveException::endOfFile,
                                "Font data runs past the end of the archive.");
    m_fontData.resize(count);
    ar.Read(m_fontData.data(), count);
}
