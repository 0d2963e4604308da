// Operating-system conditions: on which Windows versions and service packs something applies
// (the setup as a whole, a file or shortcut entry, a file filter). A condition is a word array;
// every operation on it lives in COSConditionManager, which keeps no per-condition state.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

class CQNXMLDocument;

// Word 0 bit 15: any future OS. Word 1: one nibble each for OS codes 1 to 4. Words 2 to 15:
// the service-pack bits of OS codes 5 to 18 (word = code - 3).
using OSCondition = std::vector<uint16_t>;

// Pseudo codes accepted in place of an OS code by the test and change operations.
constexpr uint16_t OSCODE_NO_OS = 0x1000;
constexpr uint16_t OSCODE_ALL_OS = 0x2000;
constexpr uint16_t OSCODE_ANY_OS = 0x3000;
constexpr uint16_t OSCODE_ANY_FUTURE_OS = 0x8000;

// OS codes that are still offered for editing.
enum OSCode : uint16_t {
    OSCODE_WINXP = 7,
    OSCODE_WIN2003 = 8,
    OSCODE_VISTA = 9,
    OSCODE_WIN2008 = 10,
    OSCODE_WIN7 = 11,
    OSCODE_WIN2008R2 = 12,
    OSCODE_WIN8 = 13,
    OSCODE_WIN2012 = 14,
    OSCODE_WIN81 = 15,
    OSCODE_WIN2012R2 = 16,
    OSCODE_WIN10 = 17,
    OSCODE_WIN2016 = 18,
};

// The number of words every holder of a condition prepares.
constexpr size_t OS_CONDITION_WORDS = 16;

class COSConditionManager {
public:
    static constexpr int OS_NAME_COUNT = 29;
    static constexpr int NAME_ANY_FUTURE_OS = 19;
    static constexpr int NAME_NONE = 20;
    static constexpr int NAME_ALL = 21;
    static constexpr int NAME_SP_FORMAT = 26;
    static constexpr int NAME_NO_SP = 27;
    static constexpr int NAME_OR_NEWER = 28;

    COSConditionManager();
    virtual ~COSConditionManager() = default;

    // Tests. A code naming a word beyond the array gives false.
    bool HasCondition(const OSCondition& condition, uint16_t code, uint16_t bits) const;
    bool HasAnyCondition(const OSCondition& condition, uint16_t code, uint16_t bits) const;
    bool HasOS(const OSCondition& condition, uint16_t code) const {
        return HasCondition(condition, code, 0xFFFF);
    }
    static bool IsAllOS(const OSCondition& condition);
    static bool IsNoOS(const OSCondition& condition);
    static bool IsAnyOSSet(const OSCondition& condition);

    // Changes. An empty array is prepared first.
    static void SetAllOS(OSCondition& condition);
    static void ClearAllOS(OSCondition& condition);
    void AddCondition(OSCondition& condition, uint16_t code, uint16_t bits) const;
    void RemoveCondition(OSCondition& condition, uint16_t code, uint16_t bits) const;

    // Sizes an array to count words and brings the words of the retired OS codes and of
    // Windows XP into their current form. projectFileVersion is the ProductVersion of the
    // project file the array was just read from; only then are layouts of older versions
    // converted. Arrays from the program's own memory archives (undo snapshots, the build
    // copy, a sheet's Cancel restore) already have the current layout and pass no version:
    // the conversion must never run twice on one array.
    void PrepareCondition(OSCondition& condition, size_t count,
                          const std::string& projectFileVersion = std::string()) const;

    // Display lines of a condition; returns their number.
    int DescribeCondition(const OSCondition& condition, std::vector<std::string>& lines) const;
    int AddOSConditionText(std::vector<std::string>& lines, const OSCondition& condition,
                           uint16_t code, int nameIndex, int lastServicePack) const;

    static bool IsValidOSNameIndex(int index) {
        return index == 0 || (index >= 7 && index < OS_NAME_COUNT);
    }
    std::string GetOSName(int index) const;

    static uint16_t GetFutureServicePackMask(uint16_t code);
    static size_t OSCodeToWordIndex(uint16_t code);
    static uint16_t ToNibbleServicePackBits(uint16_t code, uint16_t bits);
    static bool IsNibbleServicePackValue(uint16_t code, uint16_t bits);
    static bool AddsFutureServicePacks(uint16_t code);

    // The XML form of a condition: an OSCond element with one OS child per word ("%d"), as
    // the next child of the current element.
    bool WriteConditionXML(CXMLOutput out, const OSCondition& condition) const;
    // Reads the OSCond child of the current element and prepares the words; false (the
    // condition unchanged) when there is none. projectFileVersion as for PrepareCondition:
    // the version of the project file being read, empty for any other source.
    bool ReadConditionXML(CQNXMLDocument& doc, OSCondition& condition,
                          const std::string& projectFileVersion) const;

    // The archive form of a condition (the word array's count, then the words). Loading
    // prepares the array without converting it: archives always hold the current layout.
    void SerializeCondition(CArchive& ar, OSCondition& condition) const;

protected:
    void SetOSName(int index, const std::string& name);

private:
    void InitOSNames();
    // Resolves a code to its word, mapping codes 1 to 4 into their nibble; false when the
    // value does not fit the code or the word is missing.
    static bool ResolveWord(const OSCondition& condition, uint16_t code, uint16_t bits,
                            size_t& index, uint16_t& value);
    void UpgradeFromOlderVersion(OSCondition& condition, const std::string& version) const;
    // The work of PrepareCondition, without its memory of the last array.
    void PrepareWords(OSCondition& condition, size_t count, const std::string& projectFileVersion) const;

    std::vector<std::string> m_names;
};
