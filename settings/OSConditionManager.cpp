/*
 * Keeps and interprets the array of 16-bit words that says which Windows systems and service packs
 * are chosen. Word 0 holds flags, of which the top bit stands for future systems; word 1 is shared
 * by four systems as 4-bit groups, and each later word holds the service-pack bits of one system.
 * Queries and changes find their word through ResolveWord, which turns general bit values into
 * places in a group. Records read from an archive or XML pass through PrepareCondition, which
 * upgrades older layouts when given a file version, fills the length and forces the retired
 * systems on. DescribeCondition turns the words into lines of text.
 */
#include "settings/OSConditionManager.h"

#include "common/QNXMLDocument.h"
#include "common/StringOrdering.h"
#include "model/base/XMLValues.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr uint16_t kFutureBit = 0x8000;
// The first word of the OS codes that are still offered (Windows XP).
constexpr size_t kFirstEditableWord = 4;

// Codes 1 to 4 share word 1, four bits each; the upper four bits of a code do not take part in the
// choice.
bool IsNibbleCode(uint16_t code) {
    const uint16_t c = code & 0x0FFF;
    return c >= 1 && c <= 4;
}

uint16_t NibbleMask(uint16_t code) {
    return static_cast<uint16_t>(0x000F << (4 * ((code & 0x0FFF) - 1)));
}

} // namespace

COSConditionManager::COSConditionManager() {
    InitOSNames();
}

void COSConditionManager::InitOSNames() {
    m_names.assign(OS_NAME_COUNT, std::string());
    SetOSName(0, "Unknown");
    // The names must stand in the order of the OS codes, since entry i is stored at OSCODE_WINXP +
    // i and is later looked up by that code.
    const char* const osNames[] = {"Windows XP",      "Windows Server 2003",
                                   "Windows Vista",   "Windows Server 2008",
                                   "Windows 7",       "Windows Server 2008 R2",
                                   "Windows 8",       "Windows Server 2012",
                                   "Windows 8.1",     "Windows Server 2012 R2",
                                   "Windows 10",      "Windows Server 2016"};
    for (int i = 0; i < 12; ++i)
        SetOSName(OSCODE_WINXP + i, osNames[i]);
    SetOSName(NAME_ANY_FUTURE_OS, "Any Future OS");
    SetOSName(NAME_NONE, "None");
    SetOSName(NAME_ALL, "All");
    SetOSName(22, "a");
    SetOSName(23, "b");
    SetOSName(24, "c");
    SetOSName(25, "SE");
    SetOSName(NAME_SP_FORMAT, " SP%d");
    SetOSName(NAME_NO_SP, " (No SP)");
    SetOSName(NAME_OR_NEWER, " (or newer)");
}

void COSConditionManager::SetOSName(int index, const std::string& name) {
    if (IsValidOSNameIndex(index))
        m_names[index] = name;
}

std::string COSConditionManager::GetOSName(int index) const {
    return IsValidOSNameIndex(index) ? m_names[index] : std::string();
}

// Gives the bits that stand for service packs beyond those numbered one by one. For codes 1 to 4
// the mask already sits in the code's own four bits: code 2 has 0x00C0, the upper half of 0x00F0.
// A code outside 1 to 18 has no such bits and gives 0.
uint16_t COSConditionManager::GetFutureServicePackMask(uint16_t code) {
    switch (code & 0x0FFF) {
    case 1: return 0x0008;
    case 2: return 0x00C0;
    case 3: return 0x0E00;
    case 4: return 0xE000;
    case 5: return 0xFF80;
    case 6: return 0xFFE0;
    case 7: return 0xFFFC;
    case 8: return 0xFFF8;
    default: return (code & 0x0FFF) <= 18 && (code & 0x0FFF) >= 9 ? 0x8000 : 0;
    }
}

// Codes 1 to 4 give word 1, and from 5 on each has its own: 5 gives 2, 7 gives 4. Word 0 holds
// flags, so 0 also serves as the answer for no system.
size_t COSConditionManager::OSCodeToWordIndex(uint16_t code) {
    const uint16_t c = code & 0x0FFF;
    if (c == 0)
        return 0;
    if (c <= 4)
        return 1;
    return size_t(c) - 3;
}

// Lets callers use the same three values for each system: 0x0001, 0x8000 and 0xFFFF are moved into
// the code's four bits, so that for code 3 they become 0x0100, 0x0E00 and 0x0F00. Other values are
// taken as already in place.
uint16_t COSConditionManager::ToNibbleServicePackBits(uint16_t code, uint16_t bits) {
    if (!IsNibbleCode(code))
        return bits;
    const uint16_t mask = NibbleMask(code);
    switch (bits) {
    case 0x0001: return static_cast<uint16_t>(0x0001 << (4 * ((code & 0x0FFF) - 1)));
    case 0x8000: return GetFutureServicePackMask(code);
    case 0xFFFF: return mask;
    default: return bits;
    }
}

// Refuses bits that lie in a neighbour's group. For code 3, 0x0200 passes but 0x0010 does not, as
// it belongs to code 2.
bool COSConditionManager::IsNibbleServicePackValue(uint16_t code, uint16_t bits) {
    if (!IsNibbleCode(code))
        return true;
    if (bits == 0 || bits == 0x0001 || bits == 0x8000 || bits == 0xFFFF)
        return true;
    return (bits & ~NibbleMask(code)) == 0;
}

bool COSConditionManager::AddsFutureServicePacks(uint16_t code) {
    const uint16_t c = code & 0x0FFF;
    return c >= 1 && c <= 5;
}

// The common step of queries and changes: finds the word and the bits to use in it. False means no
// such system, bits of another system or an array too short, and then index and value must not be
// used.
bool COSConditionManager::ResolveWord(const OSCondition& condition, uint16_t code, uint16_t bits,
                                      size_t& index, uint16_t& value) {
    index = OSCodeToWordIndex(code);
    if (index == 0)
        return false;
    value = bits;
    if (IsNibbleCode(code)) {
        if (!IsNibbleServicePackValue(code, bits))
            return false;
        value = ToNibbleServicePackBits(code, bits);
    }
    return index < condition.size();
}

// Needs every requested bit: 0x0003 against a word of 0x0001 is false here and true in
// HasAnyCondition. Asking for no bits is true here whenever the word exists, which callers with an
// optional value must rule out.
bool COSConditionManager::HasCondition(const OSCondition& condition, uint16_t code,
                                       uint16_t bits) const {
    switch (code) {
    case 0: return false;
    case OSCODE_NO_OS: return IsNoOS(condition);
    case OSCODE_ALL_OS: return IsAllOS(condition);
    case OSCODE_ANY_OS: return IsAnyOSSet(condition);
    case OSCODE_ANY_FUTURE_OS: return !condition.empty() && (condition[0] & kFutureBit) != 0;
    default: break;
    }
    size_t index;
    uint16_t value;
    if (!ResolveWord(condition, code, bits, index, value))
        return false;
    return (condition[index] & value) == value;
}

bool COSConditionManager::HasAnyCondition(const OSCondition& condition, uint16_t code,
                                          uint16_t bits) const {
    switch (code) {
    case 0: return false;
    case OSCODE_NO_OS: return false;
    case OSCODE_ALL_OS:
    case OSCODE_ANY_OS: return IsAnyOSSet(condition);
    case OSCODE_ANY_FUTURE_OS: return !condition.empty() && (condition[0] & kFutureBit) != 0;
    default: break;
    }
    size_t index;
    uint16_t value;
    if (!ResolveWord(condition, code, bits, index, value))
        return false;
    return (condition[index] & value) != 0;
}

// Words 1 to 3 are left out because preparation fills them for the retired systems in any case, so
// they say nothing about the choice. The same holds for IsNoOS and IsAnyOSSet.
bool COSConditionManager::IsAllOS(const OSCondition& condition) {
    if (condition.size() < 2 || condition[0] == 0)
        return false;
    for (size_t i = kFirstEditableWord; i < condition.size(); ++i)
        if (condition[i] != 0xFFFF)
            return false;
    return true;
}

bool COSConditionManager::IsNoOS(const OSCondition& condition) {
    if (condition.size() < 2 || (condition[0] & kFutureBit))
        return false;
    for (size_t i = kFirstEditableWord; i < condition.size(); ++i)
        if (condition[i] != 0)
            return false;
    return true;
}

bool COSConditionManager::IsAnyOSSet(const OSCondition& condition) {
    if (condition.size() < 2)
        return false;
    if (condition[0] & kFutureBit)
        return true;
    for (size_t i = kFirstEditableWord; i < condition.size(); ++i)
        if (condition[i] != 0)
            return true;
    return false;
}

void COSConditionManager::SetAllOS(OSCondition& condition) {
    if (condition.empty())
        return;
    condition[0] = kFutureBit;
    for (size_t i = 1; i < condition.size(); ++i)
        condition[i] = 0xFFFF;
}

// Clears just the future bit of word 0 and keeps its other bits, while SetAllOS overwrites the
// whole word. The retired systems' words become 0 too, until the array is next prepared.
void COSConditionManager::ClearAllOS(OSCondition& condition) {
    if (condition.empty())
        return;
    condition[0] &= static_cast<uint16_t>(~kFutureBit);
    for (size_t i = 1; i < condition.size(); ++i)
        condition[i] = 0;
}

void COSConditionManager::AddCondition(OSCondition& condition, uint16_t code,
                                       uint16_t bits) const {
    // An empty array means every system. It is written out in full first, so adding one system
    // leaves them all set, and a removal takes away from the full set.
    if (condition.empty())
        PrepareCondition(condition, OS_CONDITION_WORDS);
    if (code == 0)
        return;
    if (code == OSCODE_NO_OS) {
        ClearAllOS(condition);
        return;
    }
    if (code == OSCODE_ALL_OS) {
        SetAllOS(condition);
        return;
    }
    if (code & kFutureBit)
        condition[0] |= kFutureBit;
    size_t index;
    uint16_t value;
    if (!ResolveWord(condition, code, bits, index, value))
        return;
    condition[index] |= value;
    if (bits == 0xFFFF)
        return;
    const uint16_t mask = GetFutureServicePackMask(code);
    // The future range is set as a block. For Windows XP, 0x0004 lies in 0xFFFC and sets that
    // whole range, while 0x0001 sets only itself.
    if (AddsFutureServicePacks(code) ? bits != 0 : (value & mask) != 0)
        condition[index] |= mask;
}

void COSConditionManager::RemoveCondition(OSCondition& condition, uint16_t code,
                                          uint16_t bits) const {
    if (condition.empty())
        PrepareCondition(condition, OS_CONDITION_WORDS);
    if (code == 0 || code == OSCODE_NO_OS)
        return;
    if (code == OSCODE_ALL_OS || code == OSCODE_ANY_OS) {
        ClearAllOS(condition);
        return;
    }
    if (code & kFutureBit)
        condition[0] &= static_cast<uint16_t>(~kFutureBit);
    size_t index;
    uint16_t value;
    if (!ResolveWord(condition, code, bits, index, value))
        return;
    condition[index] &= static_cast<uint16_t>(~value);
    if (bits == 0xFFFF)
        return;
    // Mirrors AddCondition, so one bit of the future range takes the whole range away: removing
    // 0x0008 from code 8 clears 0xFFF8.
    const uint16_t mask = GetFutureServicePackMask(code);
    if (AddsFutureServicePacks(code) ? bits != 0 : (value & mask) != 0)
        condition[index] &= static_cast<uint16_t>(~mask);
}

void COSConditionManager::UpgradeFromOlderVersion(OSCondition& condition,
                                                  const std::string& version) const {
    // A project's records all give the same version: it is compared once.
    thread_local struct {
        std::string version;
        bool atLeast911 = false, atMost920 = false;
    } compared;
    // The empty test matters for the first call: the cache starts with an empty version and flags
    // that were never compared.
    if (compared.version != version || compared.version.empty()) {
        compared.version = version;
        compared.atLeast911 = CompareVersionStrings(version, "9.1.1.0") >= 0;
        compared.atMost920 = CompareVersionStrings(version, "9.2.0.0") <= 0;
    }
    const bool atLeast911 = compared.atLeast911;
    // The two new words go in behind word 0, so an old word 2 moves to 4, where Windows XP is
    // looked up. An array of full length already has them and is not shifted.
    if (atLeast911 && compared.atMost920) {
        // These versions had no words for Windows NT 4.0 and Windows 2000 beside the nibbles.
        if (!condition.empty() && condition.size() < OS_CONDITION_WORDS)
            condition.insert(condition.begin() + 1, 2, uint16_t(0xFFFF));
        return;
    }
    if (atLeast911 || condition.empty())
        return;
    // Older versions numbered the service-pack bits of these systems differently.
    struct Remap {
        uint16_t code;
        uint16_t oldNoSp, oldSp1;
        uint16_t newFuture;
        bool onlyWhenSet;
    };
    // Example for Windows XP: an old word of 0x000C holds both tested bits and not the future
    // test, so it becomes 0x0003. Where onlyWhenSet is true, a word in which nothing is recognised
    // is left alone; in the others it is cleared.
    const Remap remaps[] = {
        {OSCODE_WINXP, 0x0004, 0x0008, 0xFFFC, false},
        {OSCODE_WIN7, 0x0001, 0x0002, 0xFFFC, false},
        {OSCODE_WIN2008R2, 0x0001, 0x0002, 0xFFFC, false},
        {OSCODE_WIN8, 0x0001, 0, 0xFFFE, true},
        {OSCODE_WIN2012, 0x0001, 0, 0xFFFE, true},
    };
    for (const Remap& r : remaps) {
        uint16_t value = 0;
        if (HasCondition(condition, r.code, r.oldNoSp))
            value |= 0x0001;
        // Systems without an old second bit have 0 there, and HasCondition answers true for no
        // bits, so the zero must be ruled out first.
        if (r.oldSp1 && HasCondition(condition, r.code, r.oldSp1))
            value |= 0x0002;
        const uint16_t oldFutureTest = r.code == OSCODE_WINXP ? 0xFF10 : 0xFFF2;
        if (HasCondition(condition, r.code, oldFutureTest))
            value |= r.newFuture;
        if (r.onlyWhenSet && value == 0)
            continue;
        // The old bits must go first, since AddCondition only sets bits and would leave old
        // numbers mixed with the new.
        RemoveCondition(condition, r.code, 0xFFFF);
        AddCondition(condition, r.code, value);
    }
}

void COSConditionManager::PrepareCondition(OSCondition& condition, size_t count,
                                           const std::string& projectFileVersion) const {
    // The records of a project mostly hold the same words: the last array prepared on this
    // thread is kept with what it became, and an equal one takes that result at once.
    thread_local struct {
        bool valid = false;
        size_t count = 0;
        std::string version;
        OSCondition from, to;
    } last;
    if (last.valid && last.count == count && last.from == condition && last.version == projectFileVersion) {
        condition = last.to;
        return;
    }
    last.valid = false;
    last.count = count;
    last.version = projectFileVersion;
    last.from = condition;
    PrepareWords(condition, count, projectFileVersion);
    last.to = condition;
    last.valid = true;
}

void COSConditionManager::PrepareWords(OSCondition& condition, size_t count,
                                       const std::string& projectFileVersion) const {
    if (!projectFileVersion.empty())
        UpgradeFromOlderVersion(condition, projectFileVersion);

    // Noted before resize fills in words, as only an array that held nothing turns into every
    // system.
    const bool wasEmpty = condition.empty();
    const size_t oldSize = condition.size();
    condition.resize(count);
    if (count == 0)
        return;
    if (wasEmpty)
        condition[0] = kFutureBit;
    // Systems that the record did not know follow its future flag. An array of 10 words brought to
    // 16 gets 0xFFFF in words 10 to 15 when the flag is set, else 0.
    const uint16_t fill = (condition[0] & kFutureBit) ? 0xFFFF : 0;
    for (size_t i = std::max<size_t>(oldSize, 1); i < count; ++i)
        condition[i] = fill;

    // The retired systems are always included.
    for (uint16_t code = 1; code <= 6; ++code) {
        RemoveCondition(condition, code, 0xFFFF);
        AddCondition(condition, code, 0xFFFF);
    }

    // Windows XP keeps its future range whole or not at all.
    const size_t xp = OSCodeToWordIndex(OSCODE_WINXP);
    if (xp >= condition.size())
        return;
    const bool sp2 = HasCondition(condition, OSCODE_WINXP, 0x0001);
    const bool sp3 = HasCondition(condition, OSCODE_WINXP, 0x0002);
    // All of 0xFFFC is needed for the future range; a partial one is dropped, so 0x0007 becomes
    // 0x0003.
    const bool future = HasCondition(condition, OSCODE_WINXP, 0xFFFC);
    if (sp2 && sp3 && future)
        condition[xp] = 0xFFFF;
    else
        condition[xp] = static_cast<uint16_t>((sp2 ? 0x0001 : 0) | (sp3 ? 0x0002 : 0) |
                                              (future ? 0xFFFC : 0));
}

int COSConditionManager::DescribeCondition(const OSCondition& condition,
                                           std::vector<std::string>& lines) const {
    lines.clear();
    if (IsAllOS(condition)) {
        lines.push_back(GetOSName(NAME_ALL));
        return 1;
    }
    if (IsNoOS(condition)) {
        lines.push_back(GetOSName(NAME_NONE));
        return 1;
    }
    struct Entry {
        uint16_t code;
        int lastServicePack;
    };
    const Entry entries[] = {{OSCODE_WINXP, 3},     {OSCODE_WIN2003, 2},   {OSCODE_VISTA, 2},
                             {OSCODE_WIN2008, 2},   {OSCODE_WIN7, 1},      {OSCODE_WIN2008R2, 1},
                             {OSCODE_WIN8, 0},      {OSCODE_WIN2012, 0},   {OSCODE_WIN81, 0},
                             {OSCODE_WIN2012R2, 0}, {OSCODE_WIN10, 0},     {OSCODE_WIN2016, 0}};
    int count = 0;
    for (const Entry& e : entries)
        count += AddOSConditionText(lines, condition, e.code, e.code, e.lastServicePack);
    if (!condition.empty() && (condition[0] & kFutureBit) &&
        !GetOSName(NAME_ANY_FUTURE_OS).empty()) {
        lines.push_back(GetOSName(NAME_ANY_FUTURE_OS));
        ++count;
    }
    // Reached for an empty array, or when the set bits match no line, such as 0x0002 alone for
    // Windows 8.
    if (count == 0) {
        lines.push_back(GetOSName(0));
        return 1;
    }
    return count;
}

int COSConditionManager::AddOSConditionText(std::vector<std::string>& lines,
                                            const OSCondition& condition, uint16_t code,
                                            int nameIndex, int last) const {
    const std::string name = GetOSName(nameIndex);
    auto sp = [&](int number) {
        char text[32];
        std::snprintf(text, sizeof text, GetOSName(NAME_SP_FORMAT).c_str(), number);
        return name + text;
    };
    const std::string noSp = name + GetOSName(NAME_NO_SP);
    const std::string newer = GetOSName(NAME_OR_NEWER);
    auto bit = [&](int n) { return HasCondition(condition, code, uint16_t(1u << n)); };

    const size_t before = lines.size();
    if (HasCondition(condition, code, 0xFFFF)) {
        lines.push_back(name);
        return 1;
    }
    const bool future = HasCondition(condition, code, 0x8000);
    // Bit 1 stands for SP 2 on Windows Server 2008 (it never had an SP 1), SP 1 elsewhere.
    const int first = code == OSCODE_WIN2008 ? 2 : 1;
    if (code == OSCODE_WINXP) {
        // Windows XP is offered from SP 2: bit 0 is SP 2, bit 1 is SP 3.
        const bool sp2 = bit(0), sp3 = bit(1);
        if (!future) {
            if (sp2)
                lines.push_back(sp(2));
            if (sp3)
                lines.push_back(sp(3));
        } else if (sp2 && sp3) {
            lines.push_back(sp(2) + newer);
        } else if (sp2) {
            lines.push_back(sp(2));
            // SP 3 is not set, so the open range begins one above it, at SP 4, on a line of its
            // own.
            lines.push_back(sp(last + 1) + newer);
        } else if (sp3) {
            lines.push_back(sp(3) + newer);
        } else {
            lines.push_back(sp(last + 1) + newer);
        }
        return int(lines.size() - before);
    }
    // For Windows Vista, with last = 2, bits 0, 1 and 15 keep k at 2 and give no SP, SP1 and SP3
    // (or newer); with bit 2 set as well k falls to 0, leaving no SP and SP1 (or newer).
    int k = last;
    if (future) {
        // The highest service packs that run on into the future range make one line.
        while (k > 0 && bit(k))
            --k;
    }
    if (bit(0))
        lines.push_back(noSp);
    for (int j = 1; j <= k; ++j)
        if (bit(j))
            lines.push_back(sp(first - 1 + j));
    if (future)
        lines.push_back(sp(first + k) + newer);
    return int(lines.size() - before);
}

void COSConditionManager::SerializeCondition(CArchive& ar, OSCondition& condition) const {
    if (ar.IsStoring()) {
        ar.WriteWordArray(condition);
        return;
    }
    condition = ar.ReadWordArray();
    PrepareCondition(condition, OS_CONDITION_WORDS);
}

bool COSConditionManager::WriteConditionXML(CXMLOutput out, const OSCondition& condition) const {
    if (!out.Open("OSCond"))
        return false;
    // One OS element for each word, so their order is the word index and must not change.
    for (uint16_t word : condition)
        out.AddNumber("OS", word);
    out.Close();
    return true;
}

bool COSConditionManager::ReadConditionXML(CQNXMLDocument& doc, OSCondition& condition,
                                           const std::string& projectFileVersion) const {
    if (!FindXMLElement(doc, "OSCond") || !doc.EnterElement())
        return false;
    // In a well-formed document an element's markup alone decides its children and their
    // texts: a condition written as the last one read on this thread (the records of a project
    // mostly share theirs) takes that one's prepared words instead of reading its own.
    thread_local struct {
        bool valid = false;
        uint32_t docFlags = 0;
        std::string version, markup;
        OSCondition words;
    } last;
    const XMLElementRecord& element = doc.ElementAt(doc.GetPosition());
    const std::string_view markup = std::string_view(doc.GetDoc()).substr(element.nStart, element.nLength);
    const bool wellFormed = doc.IsWellFormed();
    const bool known = wellFormed && last.valid && last.docFlags == doc.GetDocFlags() &&
                       last.version == projectFileVersion && last.markup == markup;
    if (!known)
        condition.clear();
    // The words are taken by their positions; each counts as read as the cursor would count it.
    uint32_t word = 0;
    // The children are walked even when the words are known, so that each is still marked as read
    // and the last one's position is at hand for the cursor.
    for (uint32_t pos = element.iElemChild; pos; pos = doc.ElementAt(pos).iElemNext)
        if (doc.ElementNameIs(pos, "OS")) {
            if (!known)
                condition.push_back(static_cast<uint16_t>(XMLElementInt32At(doc, pos)));
            doc.MarkVisited(pos);
            word = pos;
        }
    doc.SetPositions(doc.GetParentPosition(), doc.GetPosition(), word);
    doc.LeaveElement();
    if (known) {
        condition = last.words;
        return true;
    }
    // With no OS children the array is empty here, and preparation turns it into every system.
    PrepareCondition(condition, OS_CONDITION_WORDS, projectFileVersion);
    if (wellFormed) {
        last.valid = false;
        last.docFlags = doc.GetDocFlags();
        last.version = projectFileVersion;
        last.markup.assign(markup);
        last.words = condition;
        last.valid = true;
    }
    return true;
}
