// One font carried inside a setup: the face as it was asked for and the complete font file.
#pragma once

#include "platform/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

class CQNTTFInfo : public CObject {
    VRK_DECLARE_SERIAL(CQNTTFInfo)
public:
    // Archive form: int32 weight, byte italic, byte character set, the face name, then the
    // font file as a count and its bytes. The setup engine reads exactly these bytes.
    void Serialize(CArchive& ar) override;

    int32_t m_weight = 0;
    uint8_t m_italic = 0;
    uint8_t m_characterSet = 0;
    std::string m_faceName;
    std::vector<uint8_t> m_fontData;
};
