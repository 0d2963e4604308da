/*
 * Tests one property of a file entry against the criteria text and stores such a test as XML or in
 * an archive. PropertyValue first turns the chosen property into a text, a number or a version;
 * Matches then picks the comparison by that kind and by the rule. CompareText and the numeric
 * comparison both end in a sign, which ApplyOrder checks against the four ordering rules. The
 * field table at the end is shared by the XML and archive methods.
 */
#include "files/VRKFilesFilter.h"

#include "builder/config/BuildConfigManager.h"
#include "common/PathFunctions.h"
#include "files/FileEntryText.h"
#include "common/QNXMLDocument.h"
#include "common/StringOrdering.h"
#include "model/SetupFileData.h"
#include "model/base/FieldTable.h"
#include "platform/TextCase.h"

#include <cctype>
#include <ctime>
#include <optional>

VRK_IMPLEMENT_SERIAL(CVRKFilesFilter, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// Indexed by the Property enum, so both must keep the same order; a name put in at another place
// would shift the names of the properties after it.
const char* const kPropertyNames[] = {
    "Build Configurations", "Compress File", "Create Backup", "Date", "Description", "Destination",
    "Disable CRC Check", "Failsafe Copy", "File Extension", "File Version", "Filename", "Install Attributes",
    "Install Order", "Local Folder", "Never Remove", "OS Condition", "Overwrite", "Package", "Product Version",
    "Register COM", "Register TTF", "Register TypeLib", "Runtime Folder", "Script Condition", "Shared",
    "Shortcut", "Size", "Status", "Supress In-Use Notice"};

// Indexed by the Rule enum in the same way. A filter stores the rule as its number, so reordering
// the enum changes what an already stored filter means.
const char* const kRuleNames[] = {"Does Not Match Pattern", "Equal To", "Greater Than",
                                  "Greater Than or Equal To", "Is Empty", "Is Not Empty", "Less Than",
                                  "Less Than or Equal To", "Matches Pattern", "Not Equal To"};

// The value of a property: a text, or for Install Order and Size a number; a version value
// remembers that it is one.
struct Value {
    Value() = default;
    explicit Value(std::string t, bool version = false) : text(std::move(t)), isVersion(version) {}
    explicit Value(int64_t n) : number(n) {}

    std::string text;
    // Whether this is set, not what it holds, sends Matches down the numeric branch; 0 is still a
    // number.
    std::optional<int64_t> number;
    bool isVersion = false;
};

// The day in local time, year first, so that text order is also date order: "2009-03-07" comes
// before "2010-01-01". A time that can't be converted gives an empty text.
std::string DateText(uint64_t time) {
    const time_t t = static_cast<time_t>(time);
    struct tm local;
    if (!localtime_r(&t, &local))
        return {};
    char buffer[32];
    return strftime(buffer, sizeof buffer, "%Y-%m-%d", &local) ? buffer : std::string();
}

// No value comes back just for a property number outside the enum. A known property without
// content gives an empty text instead, so that Is Empty can still pass.
std::optional<Value> PropertyValue(int property, const CSetupFileData& f, bool missing) {
    auto boolText = [](uint8_t flag) { return Value(CVRKFilesFilter::GetBoolText(flag != 0)); };
    switch (property) {
    case CVRKFilesFilter::propBuildConfigurations:
        return Value(CBuildConfigManager::JoinConfigNames(f.BuildConfigs, ","));
    case CVRKFilesFilter::propCompressFile: return boolText(f.Compress);
    case CVRKFilesFilter::propCreateBackup: return boolText(f.Backup);
    case CVRKFilesFilter::propDate: return Value(DateText(f.TmModify));
    case CVRKFilesFilter::propDescription: return Value(f.Desc);
    case CVRKFilesFilter::propDestination: return Value(f.Dest);
    case CVRKFilesFilter::propDisableCRCCheck: return boolText(f.NoCRC);
    case CVRKFilesFilter::propFailsafeCopy: return boolText(f.Protect);
    case CVRKFilesFilter::propFileExtension: return Value(f.Ext);
    case CVRKFilesFilter::propFileVersion:
        // Without UseTrueVer the result is an empty plain text, not a version, so the ordering
        // rules compare it as text.
        return f.UseTrueVer ? Value(FileEntryText::Version(f.FileVerMS, f.FileVerLS), true) : Value();
    case CVRKFilesFilter::propFilename: return Value(f.FileName);
    case CVRKFilesFilter::propInstallAttributes: return Value(FileEntryText::Attributes(f));
    case CVRKFilesFilter::propInstallOrder: return Value(int64_t(f.InstallOrder));
    case CVRKFilesFilter::propLocalFolder: return Value(f.Source);
    case CVRKFilesFilter::propNeverRemove: return boolText(f.NoRemove);
    case CVRKFilesFilter::propOSCondition: return Value(FileEntryText::OSCondition(f));
    case CVRKFilesFilter::propOverwrite: return Value(FileEntryText::Overwrite(f.Overwrite));
    case CVRKFilesFilter::propPackage: return Value(FileEntryText::JoinTrimmed(f.Packages));
    case CVRKFilesFilter::propProductVersion:
        return f.UseTrueVer ? Value(FileEntryText::Version(f.ProdVerMS, f.ProdVerLS), true) : Value();
    case CVRKFilesFilter::propRegisterCOM: return boolText(f.RegOCX);
    case CVRKFilesFilter::propRegisterTTF: return boolText(f.RegTTF);
    case CVRKFilesFilter::propRegisterTypeLib: return boolText(f.RegTLB);
    case CVRKFilesFilter::propRuntimeFolder: return Value(f.RTSource);
    case CVRKFilesFilter::propScriptCondition: return Value(f.RTCond);
    case CVRKFilesFilter::propShared: return boolText(f.Shared);
    case CVRKFilesFilter::propShortcut: return Value(FileEntryText::Shortcut(f));
    case CVRKFilesFilter::propSize: return Value(static_cast<int64_t>(f.Size));
    case CVRKFilesFilter::propStatus: return Value(missing ? "Missing" : "OK");
    case CVRKFilesFilter::propSupressInUseNotice: return boolText(f.SupInUse);
    default: return std::nullopt;
    }
}

// Leading blanks and one sign; reading stops at the first non-digit; no digits give 0.
int64_t CriteriaNumber(const std::string& text) {
    // " -12KB" gives -12, "1,000" gives 1 and "abc" gives 0.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    uint64_t value = 0;
    // The cast matters because isdigit is undefined for negative char values, which bytes above
    // 127 can be.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + uint64_t(text[i] - '0');
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

// Letter case is ignored by upper-casing both sides, so unequal texts are ordered by their
// upper-case bytes: "a_b" comes after "abc", as '_' follows 'B'.
int CompareText(const std::string& a, const std::string& b) {
    const int c = Latin1UpperCase(a).compare(Latin1UpperCase(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The sign tells how the entry's value stands to the criteria: size 5 against criteria 8 gives -1,
// which passes both "less" rules. Rules that are not about order give false, so Matches must have
// dealt with them before.
bool ApplyOrder(int rule, int sign) {
    switch (rule) {
    case CVRKFilesFilter::ruleGreater: return sign > 0;
    case CVRKFilesFilter::ruleGreaterOrEqual: return sign >= 0;
    case CVRKFilesFilter::ruleLess: return sign < 0;
    case CVRKFilesFilter::ruleLessOrEqual: return sign <= 0;
    default: return false;
    }
}

} // namespace

// A number out of range gives an empty text, never null, so the result can be used as a string
// without a check.
const char* CVRKFilesFilter::GetPropertyName(int property) {
    return property >= 0 && property < propertyCount ? kPropertyNames[property] : "";
}

const char* CVRKFilesFilter::GetRuleName(int rule) {
    return rule >= 0 && rule < ruleCount ? kRuleNames[rule] : "";
}

bool CVRKFilesFilter::Matches(const CSetupFileData& entry, bool missing) const {
    const std::optional<Value> value = PropertyValue(m_nProperty, entry, missing);
    // Tested before the rules, so an unknown property or rule fails the entry even under a negated
    // rule such as Not Equal To.
    if (!value || m_nRule < 0 || m_nRule >= ruleCount)
        return false;
    // Read for text properties too, but used in the numeric branch only. An empty criteria counts
    // as 0 there.
    const int64_t criteria = CriteriaNumber(m_strCriteria);

    if (value->number) {
        const int64_t n = *value->number;
        switch (m_nRule) {
        // The pattern rules see the number as its decimal digits: "1*" passes 12 and 100 but not
        // 21.
        case ruleMatchPattern: return MatchesWildcard(std::to_string(n), m_strCriteria);
        case ruleNotMatchPattern: return !MatchesWildcard(std::to_string(n), m_strCriteria);
        case ruleEqual: return n == criteria;
        case ruleNotEqual: return n != criteria;
        // For a number, empty means zero, so a file of size 0 passes Is Empty.
        case ruleIsEmpty: return n == 0;
        case ruleIsNotEmpty: return n != 0;
        // The sign comes from two comparisons and not from a subtraction, which could overflow for
        // values far apart.
        default: return ApplyOrder(m_nRule, n < criteria ? -1 : (n > criteria ? 1 : 0));
        }
    }

    const std::string& text = value->text;
    switch (m_nRule) {
    case ruleMatchPattern: return MatchesWildcard(text, m_strCriteria);
    case ruleNotMatchPattern: return !MatchesWildcard(text, m_strCriteria);
    case ruleEqual: return CompareText(text, m_strCriteria) == 0;
    case ruleNotEqual: return CompareText(text, m_strCriteria) != 0;
    case ruleIsEmpty: return text.empty();
    case ruleIsNotEmpty: return !text.empty();
    default: {
        const int c = value->isVersion ? CompareVersionStrings(text, m_strCriteria) : CompareText(text, m_strCriteria);
        return ApplyOrder(m_nRule, c < 0 ? -1 : (c > 0 ? 1 : 0));
    }
    }
}

namespace {

using F = CVRKFilesFilter;
// One table serves WriteXML, ReadXML and Serialize, so a field added here reaches all three and a
// changed name affects filters already saved.
const CFieldTable<F> kFields = {
    CFieldTable<F>::ArchiveVersion{1},
    {"Name", &F::m_strName},
    {"Property", &F::m_nProperty},
    {"Rule", &F::m_nRule},
    {"Criteria", &F::m_strCriteria},
};

} // namespace

bool CVRKFilesFilter::WriteXML(CXMLOutput out) const {
    out.Open("Filter");
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

// On any other child it returns false before entering, leaving the document where it was.
// EnterElement and LeaveElement must stay paired, since a caller that loops over the filters goes
// on searching at the outer level.
bool CVRKFilesFilter::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "Filter")
        return false;
    doc.EnterElement();
    kFields.ReadXML(doc, *this);
    doc.LeaveElement();
    return true;
}

void CVRKFilesFilter::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}
