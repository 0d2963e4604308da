// Compression settings of one build configuration: the LZMA variant and effort, the
// dictionary size, the encoder's word size and the CPU threads. Every setter checks its value,
// so a hand-edited project file never reaches the encoder with settings it cannot take.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;

class CCompressionType {
public:
    enum Type : int32_t { LZMA_LOW = 0, LZMA_HIGH = 1, LZMA2_LOW = 2, LZMA2_HIGH = 3 };

    // The settings of a new build configuration.
    static constexpr int32_t DEFAULT_DICTIONARY_EXPONENT = 24;
    static constexpr int32_t DEFAULT_WORD_SIZE = 32;
    // The largest dictionary the encoders are given (128 MB).
    static constexpr uint32_t MAX_ENCODER_DICTIONARY = 134217728;

    CCompressionType(int32_t type = LZMA_LOW, int32_t dictionaryExponent = DEFAULT_DICTIONARY_EXPONENT,
                     int32_t wordSize = DEFAULT_WORD_SIZE, int32_t cpuThreads = 2)
        : m_type(type), m_dictionaryExponent(dictionaryExponent), m_wordSize(wordSize),
          m_cpuThreads(cpuThreads) {}
    virtual ~CCompressionType() = default;
    CCompressionType(const CCompressionType&) = default;
    CCompressionType& operator=(const CCompressionType&) = default;
    bool operator==(const CCompressionType& other) const {
        return m_type == other.m_type && m_dictionaryExponent == other.m_dictionaryExponent &&
               m_wordSize == other.m_wordSize && m_cpuThreads == other.m_cpuThreads;
    }

    int32_t GetType() const { return m_type; }
    // Keeps LZMA_LOW, LZMA2_LOW and LZMA2_HIGH; every other value becomes LZMA_HIGH.
    void SetType(int32_t type) { m_type = NormalizeType(type); }
    static int32_t NormalizeType(int32_t type);
    // The encoder's effort: 0 fast, 1 normal, -1 for a stored value that is no type.
    int32_t GetAlgorithm() const;
    bool IsLZMA2() const { return m_type == LZMA2_LOW || m_type == LZMA2_HIGH; }

    int32_t GetDictionaryExponent() const { return m_dictionaryExponent; }
    // Accepts 16 and 20 to 30; other values leave the exponent as it is.
    void SetDictionaryExponent(int32_t exponent);
    static bool IsValidDictionaryExponent(int32_t exponent) {
        return exponent == 16 || (exponent >= 20 && exponent <= 30);
    }
    // The dictionary in bytes (65,536 for an exponent that is not valid); with cap, at most
    // MAX_ENCODER_DICTIONARY.
    uint32_t GetDictionarySize(bool cap) const;
    // The next smaller valid exponent (20 gives 16, 16 stays 16, invalid values unchanged).
    static int32_t PreviousDictionaryExponent(int32_t exponent);
    // Used to retry with a smaller dictionary when the encoder runs out of memory.
    void StepDownDictionary() { m_dictionaryExponent = PreviousDictionaryExponent(m_dictionaryExponent); }
    static std::string DictionarySizeText(int32_t exponent);
    std::string GetDictionarySizeText() const { return DictionarySizeText(m_dictionaryExponent); }

    int32_t GetWordSize() const { return m_wordSize; }
    // Accepts only the encoder's word sizes; other values leave the size as it is.
    void SetWordSize(int32_t size);
    static bool IsValidWordSize(int32_t size);

    int32_t GetCPUThreads() const { return m_cpuThreads; }
    // A count of 0 or less, or above the maximum of the current type, stores the type's
    // default instead: set the type first.
    void SetCPUThreads(int32_t count);
    static int32_t MaxCPUThreads(int32_t type);
    static int32_t DefaultCPUThreads(int32_t type);

    // "LZMA_LOW", "LZMA_HIGH", "LZMA2_LOW" or "LZMA2_HIGH"; names compare with case.
    std::string GetTypeName() const;
    void SetTypeFromName(const std::string& name);

    // The archive form of the type: its name as a string. The owner stores the three numbers.
    void SerializeType(CArchive& ar);

    // The empty element CompressionType with its four attributes, as the next child of the
    // document's current element; false when it cannot be added.
    bool WriteXML(CXMLOutput out) const;
    // Reads the CompressionType child of the current element through the checking setters;
    // false (and nothing changed) when there is none.
    bool ReadXML(CQNXMLDocument& doc);

private:
    int32_t m_type;
    int32_t m_dictionaryExponent;
    int32_t m_wordSize;
    int32_t m_cpuThreads;
};
