/*
 * Checks compression settings and converts them to and from names, sizes, archive text and XML.
 * The setters ignore or replace numbers they refuse, but the constructor stores its arguments
 * unchecked, so GetDictionarySize and GetTypeName also cope with values out of range.
 */
#include "builder/config/CompressionType.h"

#include "model/base/XMLValues.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kWordSizes[] = {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 273};
const char* const kTypeNames[] = {"LZMA_LOW", "LZMA_HIGH", "LZMA2_LOW", "LZMA2_HIGH"};

} // namespace

int32_t CCompressionType::NormalizeType(int32_t type) {
    return type == LZMA_LOW || type == LZMA2_LOW || type == LZMA2_HIGH ? type : LZMA_HIGH;
}

int32_t CCompressionType::GetAlgorithm() const {
    switch (m_type) {
    case LZMA_LOW:
    case LZMA2_LOW: return 0;
    case LZMA_HIGH:
    case LZMA2_HIGH: return 1;
    default: return -1;
    }
}

void CCompressionType::SetDictionaryExponent(int32_t exponent) {
    if (IsValidDictionaryExponent(exponent))
        m_dictionaryExponent = exponent;
}

uint32_t CCompressionType::GetDictionarySize(bool cap) const {
    // Validity is tested before the shift, which would be undefined for an exponent of 32 or more.
    // Exponent 24 gives 16,777,216 bytes; 30 gives 1,073,741,824, which the cap lowers to
    // 134,217,728.
    const uint32_t size =
        IsValidDictionaryExponent(m_dictionaryExponent) ? 1u << m_dictionaryExponent : 65536u;
    return cap ? std::min(size, MAX_ENCODER_DICTIONARY) : size;
}

int32_t CCompressionType::PreviousDictionaryExponent(int32_t exponent) {
    // Exponents 17 to 19 are not valid, so the step down from 20 jumps to 16. Since 16 comes back
    // unchanged, a retry loop has to notice by itself that nothing smaller is left.
    if (exponent == 20)
        return 16;
    if (exponent >= 21 && exponent <= 30)
        return exponent - 1;
    return exponent;
}

std::string CCompressionType::DictionarySizeText(int32_t exponent) {
    if (exponent == 16)
        return "64 KB";
    if (exponent == 30)
        return "1 GB";
    // Exponent 20 is 1 MB, so 24 gives 1 << 4, "16 MB". Invalid exponents fall through to the
    // empty text.
    if (exponent >= 20 && exponent < 30)
        return std::to_string(1 << (exponent - 20)) + " MB";
    return std::string();
}

bool CCompressionType::IsValidWordSize(int32_t size) {
    // A list, not a range: 100 is refused although it lies between 96 and 128.
    return std::find(std::begin(kWordSizes), std::end(kWordSizes), size) != std::end(kWordSizes);
}

void CCompressionType::SetWordSize(int32_t size) {
    if (IsValidWordSize(size))
        m_wordSize = size;
}

int32_t CCompressionType::MaxCPUThreads(int32_t type) {
    return type == LZMA2_LOW || type == LZMA2_HIGH ? 16 : 2;
}

int32_t CCompressionType::DefaultCPUThreads(int32_t type) {
    return type == LZMA2_LOW || type == LZMA2_HIGH ? 8 : 2;
}

void CCompressionType::SetCPUThreads(int32_t count) {
    // For LZMA_LOW a count of 4 exceeds the maximum of 2 and becomes 2. For LZMA2_LOW 4 is kept,
    // while 20 exceeds 16 and becomes 8.
    m_cpuThreads = count <= 0 || count > MaxCPUThreads(m_type) ? DefaultCPUThreads(m_type) : count;
}

std::string CCompressionType::GetTypeName() const {
    // Normalizing first keeps the index within the four names.
    return kTypeNames[NormalizeType(m_type)];
}

void CCompressionType::SetTypeFromName(const std::string& name) {
    // The enum value is the index into kTypeNames, so the two must keep the same order.
    for (int32_t type = LZMA_LOW; type <= LZMA2_HIGH; ++type)
        if (name == kTypeNames[type]) {
            m_type = type;
            return;
        }
    m_type = LZMA_HIGH;
}

void CCompressionType::SerializeType(CArchive& ar) {
    if (ar.IsStoring())
        ar << GetTypeName();
    else
        SetTypeFromName(ar.ReadString());
}

bool CCompressionType::WriteXML(CXMLOutput out) const {
    return out.AddChild("CompressionType", "",
                        {{"CompressionSetting", GetTypeName()},
                         {"DictionarySize", CDecimalText(m_dictionaryExponent)},
                         {"WordSize", CDecimalText(m_wordSize)},
                         {"CPUThreads", CDecimalText(m_cpuThreads)}});
}

bool CCompressionType::ReadXML(CQNXMLDocument& doc) {
    if (!FindXMLElement(doc, "CompressionType"))
        return false;
    // The type comes first because the thread count is judged against it: 12 threads for
    // LZMA2_HIGH would shrink to 2 if the type were still LZMA_LOW.
    SetTypeFromName(doc.GetChildAttribute("CompressionSetting"));
    // A setter keeps its value for a number it refuses: the text is noted unless it was kept.
    const uint32_t pos = doc.GetChildPosition();
    SetDictionaryExponent(TextToInt32(doc.GetChildAttribute("DictionarySize")));
    CheckXMLAttributeKept(doc, pos, "DictionarySize", m_dictionaryExponent);
    SetWordSize(TextToInt32(doc.GetChildAttribute("WordSize")));
    CheckXMLAttributeKept(doc, pos, "WordSize", m_wordSize);
    SetCPUThreads(TextToInt32(doc.GetChildAttribute("CPUThreads")));
    CheckXMLAttributeKept(doc, pos, "CPUThreads", m_cpuThreads);
    return true;
}
