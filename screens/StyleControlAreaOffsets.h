// The margins of a screen's control area inside its body, for one banner kind.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>

class CQNXMLDocument;

enum EBannerKind : int { BANNER_KIND_TOP = 0, BANNER_KIND_SIDE = 1, BANNER_KIND_NONE = 2 };

class CStyleControlAreaOffsets : public CObject {
    VRK_DECLARE_SERIAL(CStyleControlAreaOffsets)
public:
    CStyleControlAreaOffsets() = default;
    CStyleControlAreaOffsets(int kind, int margin) : m_nType(kind), m_nLeft(margin), m_nTop(margin), m_nRight(margin), m_nBottom(margin) {}
    CStyleControlAreaOffsets(const CStyleControlAreaOffsets& other) : CObject() { *this = other; }
    CStyleControlAreaOffsets& operator=(const CStyleControlAreaOffsets& other) {
        m_nType = other.m_nType;
        m_nLeft = other.m_nLeft;
        m_nTop = other.m_nTop;
        m_nRight = other.m_nRight;
        m_nBottom = other.m_nBottom;
        return *this;
    }
    bool operator==(const CStyleControlAreaOffsets& other) const {
        return m_nType == other.m_nType && m_nLeft == other.m_nLeft && m_nTop == other.m_nTop &&
               m_nRight == other.m_nRight && m_nBottom == other.m_nBottom;
    }

    void Serialize(CArchive& ar) override;
    // Adds a CAOff child; 1.
    int WriteXML(CXMLOutput out) const;
    // Reads the CAOff at the child position, else the first CAOff child; 0 without one.
    int ReadXML(CQNXMLDocument& doc);

    int32_t m_nType = 0;
    int32_t m_nLeft = 0;
    int32_t m_nTop = 0;
    int32_t m_nRight = 0;
    int32_t m_nBottom = 0;
};
