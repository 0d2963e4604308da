/*
 * Holds one file entry of a project and converts it between memory, the archive form and XML
 * through one field table. The XML writer leaves out optional groups of fields according to write
 * options, which are fetched once from an installed source and then shared by the records until
 * they are reset. The operating system condition is read from XML in a step of its own, because
 * that needs the project file's version. Storing to an archive can go through a kept form of the
 * entry, which TakeBackArchiveForm uses to restore the fields.
 */
#include "model/SetupFileData.h"

#include "builder/config/BuildConfigManager.h"
#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/XMLValues.h"
#include "platform/ServiceSlot.h"
#include "settings/OSConditionManager.h"

#include <optional>

VRK_IMPLEMENT_SERIAL_FLAT(CSetupFileData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// A static inside a function exists as soon as it is first asked for, so a source can be installed
// whatever the order in which files are initialised.
CServiceSlot<std::function<CSetupFileData::XMLWriteOptions()>>& OptionsSource() {
    static CServiceSlot<std::function<CSetupFileData::XMLWriteOptions()>> source{"file record write options"};
    return source;
}
VRK_LIST_SERVICE_SLOT(OptionsSource);

// Empty means that the options have not been asked for since the start or the last reset.
std::optional<CSetupFileData::XMLWriteOptions>& TakenOptions() {
    static std::optional<CSetupFileData::XMLWriteOptions> taken;
    return taken;
}

const CSetupFileData::XMLWriteOptions& WriteOptions() {
    auto& taken = TakenOptions();
    // The source is asked only when nothing is held, so records written in one save agree even if
    // the setting changes meanwhile. Without a source the defaults of XMLWriteOptions apply, and
    // they too are held until ResetXMLWriteOptions.
    if (!taken)
        taken = OptionsSource().Get() ? OptionsSource().Get()() : CSetupFileData::XMLWriteOptions{};
    return *taken;
}

const COSConditionManager& Conditions() {
    static const COSConditionManager manager;
    return manager;
}

// The condition of a new entry, prepared once: every entry starts with the same words.
const std::vector<uint16_t>& NewCondition() {
    static const std::vector<uint16_t> condition = [] {
        std::vector<uint16_t> words;
        Conditions().PrepareCondition(words, 16);
        return words;
    }();
    return condition;
}

// The optional sets of the XML form: sizes, attributes and times; version values.
constexpr uint16_t kTimeStatInfo = field::kOptionalSet1;
// Each set is a flag that marks table entries; WriteXML combines the flags of the sets it wants
// left out.
constexpr uint16_t kVersionInfo = field::kOptionalSet2;

using S = CSetupFileFields;
using Table = CFieldTable<S>;

// The order of the entries is the order of the archive form, so moving one changes how existing
// archives load. A field whose place differs between the forms is listed twice, once for XML only
// and once for the archive only, as InstallOrder and SCDesc are.
const Table kFields = {
    Table::ArchiveVersion{1},
    {"FldRef", &S::FldRef},
    {"FullName", &S::FullName},
    {"FileName", &S::FileName},
    {"Source", &S::Source},
    {"Ext", &S::Ext},
    {"RTSource", &S::RTSource},
    {"Desc", &S::Desc},
    {"Recurse", &S::Recurse},
    {"MatchMode", &S::MatchMode},
    {"Size", &S::Size, kTimeStatInfo},
    {"Attrib", &S::Attrib, kTimeStatInfo},
    {"TmCreate", &S::TmCreate, EFieldText::Time, kTimeStatInfo},
    {"TmAccess", &S::TmAccess, EFieldText::Time, kTimeStatInfo},
    {"TmModify", &S::TmModify, EFieldText::Time, kTimeStatInfo},
    {"UseTrueVer", &S::UseTrueVer, kVersionInfo},
    {"ProdVerMS", &S::ProdVerMS, kVersionInfo},
    {"ProdVerLS", &S::ProdVerLS, kVersionInfo},
    {"FileVerMS", &S::FileVerMS, kVersionInfo},
    {"FileVerLS", &S::FileVerLS, kVersionInfo},
    {"FileDateMS", &S::FileDateMS, kTimeStatInfo},
    {"FileDateLS", &S::FileDateLS, kTimeStatInfo},
    {"Dest", &S::Dest},
    {"Overwrite", &S::Overwrite},
    {"Backup", &S::Backup},
    {"Protect", &S::Protect},
    // The archive form has the install order after NoCRC.
    {"InstallOrder", &S::InstallOrder, field::kXMLOnly},
    {"SCStartRoot", &S::SCStartRoot},
    {"SCStartProgs", &S::SCStartProgs},
    {"SCAppFld", &S::SCAppFld},
    {"SCStartup", &S::SCStartup},
    {"SCDesk", &S::SCDesk},
    {"SCQLaunch", &S::SCQLaunch},
    {"SCStartPinOption", &S::SCStartPinOption},
    {"SCCust", &S::SCCust},
    {"CustSCPath", &S::CustSCPath},
    // The archive form has the shortcut's description after its comment.
    {"SCDesc", &S::SCDesc, field::kXMLOnly},
    {"SCComment", &S::SCComment},
    {"SCDesc", &S::SCDesc, field::kArchiveOnly},
    {"SCArgs", &S::SCArgs},
    {"SCWork", &S::SCWork},
    {"UseExtIco", &S::UseExtIco},
    {"IcoFN", &S::IcoFN},
    {"IcoIdx", &S::IcoIdx},
    {"IcoShowMd", &S::IcoShowMd},
    {"IcoHK", &S::IcoHK},
    {"RegTTF", &S::RegTTF},
    {"TTFName", &S::TTFName},
    {"RegOCX", &S::RegOCX},
    {"RegTLB", &S::RegTLB},
    {"SupInUse", &S::SupInUse},
    {"Compress", &S::Compress},
    {"UseOrigAttr", &S::UseOrigAttr},
    {"Attr", &S::Attr},
    {"NoCRC", &S::NoCRC},
    {"InstallOrder", &S::InstallOrder, field::kArchiveOnly},
    {"NoRemove", &S::NoRemove},
    {"Shared", &S::Shared},
    // Reading the condition needs the project file's version: CSetupFileData::ReadXML does it.
    Table::Custom{[](CXMLOutput out, const S& f) { Conditions().WriteConditionXML(out, f.OSCond); }, nullptr,
                  [](CArchive& ar, S& f) { Conditions().SerializeCondition(ar, f.OSCond); }},
    {"RTCond", &S::RTCond},
    // A FileData without BuildConfigs belongs to no configuration.
    {"BuildConfigs", "Cfg", &S::BuildConfigs},
    {"Package", &S::Package},
    {"Packages", "Pack", &S::Packages},
    {"Notes", &S::Notes},
    {"CompSize", &S::CompSize},
    {"CRC", &S::CRC},
    {"StoreOnly", &S::StoreOnly},
};

} // namespace

CSetupFileData::CSetupFileData() {
    CBuildConfigManager::SetToAll(BuildConfigs);
    // The entry gets its own copy of the shared words, so changing its condition leaves other
    // entries alone.
    OSCond = NewCondition();
}

// Makes an entry that stands for a folder's files: FldRef marks it and the "*.*" pattern takes the
// place of a single file name. The three registration flags are switched on, and the other fields
// keep a new entry's values. The entry is allocated with new and returned as a bare pointer, so
// the caller has to take it over.
CSetupFileData* CSetupFileData::NewFolderReference() {
    auto* entry = new CSetupFileData;
    entry->FileName = "*.*";
    entry->FldRef = 1;
    entry->RegOCX = 1;
    entry->RegTLB = 1;
    entry->RegTTF = 1;
    return entry;
}

// Installing a source does not drop options already taken; they stay in use until
// ResetXMLWriteOptions is called.
void CSetupFileData::SetXMLWriteOptionsSource(std::function<XMLWriteOptions()> source) {
    OptionsSource().Install(std::move(source));
}

// Makes the next WriteXML ask the source again. Call it before a save that must see changed
// settings.
void CSetupFileData::ResetXMLWriteOptions() {
    TakenOptions().reset();
}

bool CSetupFileData::HasShortcuts() const {
    // SCStartPinOption and CustSCPath do not count: without one of these flags they make no
    // shortcut by themselves.
    return SCStartRoot || SCStartProgs || SCAppFld || SCStartup || SCDesk || SCQLaunch || SCCust;
}

// Every field belongs to the compared part: an entry adds nothing of its own but its class and
// its kept form.
static_assert(sizeof(CSetupFileData) ==
              sizeof(CObject) + sizeof(CSetupFileFields) + sizeof(CKeptArchiveForm<CSetupFileFields>));

void CSetupFileData::Serialize(CArchive& ar) {
    // Only storing takes this way, and only while the kept form is enabled. A load always runs the
    // field table directly. Both ways use the same table, so the field order cannot drift apart.
    if (ar.IsStoring() && m_archiveForm.IsEnabled()) {
        m_archiveForm.Store(ar, *this, [](CArchive& out, CSetupFileFields& fields) { kFields.Serialize(out, fields); });
        return;
    }
    kFields.Serialize(ar, *this);
}

size_t CSetupFileData::TakeBackArchiveForm(std::span<const uint8_t> next) {
    return m_archiveForm.Restore(
        *this, next,
        [](CSetupFileFields& fields) {
            // Never saved: a read leaves them as a new entry has them.
            fields.ArchiveSourcePath.clear();
            // Neither this field nor ArchiveSourcePath is in the field table, so reading the
            // fields back would not touch them and old values would survive.
            fields.Missing = 0;
        },
        [](CArchive& in, CSetupFileFields& fields) { kFields.Serialize(in, fields); });
}

bool CSetupFileData::WriteXML(CXMLOutput out) const {
    const XMLWriteOptions& options = WriteOptions();
    out.Open("FileData");
    // The mask names the sets to leave out. With time info off and version info on it is
    // kTimeStatInfo | 0: size, attributes, times and file dates are skipped, while the version
    // values are written.
    kFields.WriteXML(out, *this,
                     (options.saveFileTimeStatInfo ? 0 : kTimeStatInfo) |
                         (options.saveFileVersionInfo ? 0 : kVersionInfo));
    out.Close();
    return true;
}

bool CSetupFileData::ReadXML(CQNXMLDocument& doc, const std::string& projectFileVersion) {
    // Does not search: the caller must already have the child position on a FileData element.
    // Otherwise the result is false and the entry is unchanged.
    if (!doc.ElementNameIs(doc.GetChildPosition(), "FileData"))
        return false;
    doc.EnterElement();
    // The condition is read by its own reader, from where the fields' pass found it.
    kFields.ReadXML(doc, *this, "OSCond");
    // Must come before LeaveElement, since the condition lies inside the FileData element. The
    // version is passed on because the stored form of a condition depends on the program that
    // wrote it.
    Conditions().ReadConditionXML(doc, OSCond, projectFileVersion);
    doc.LeaveElement();
    return true;
}

void CSetupFileData::ExpandConstants(const CSessionVariableManager& variables) {
    // Works in place, so the unexpanded texts are gone afterwards. Fields not listed, such as
    // Notes and BuildConfigs, keep their text as written.
    for (std::string* text : {&FullName, &FileName, &Source, &Ext, &RTSource, &Dest, &SCDesc, &SCArgs, &SCWork,
                              &IcoFN, &SCComment, &Package, &TTFName, &RTCond})
        *text = variables.ExpandSessionVariables(*text);
    // Taken by reference so that the expanded name replaces the one in the list.
    for (std::string& package : Packages)
        package = variables.ExpandSessionVariables(package);
}
