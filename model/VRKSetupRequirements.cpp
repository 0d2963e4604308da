/*
 * Holds, resets, archives and reads or writes as XML what a target machine must offer. One field
 * table drives both the archive and the XML form, and its entry for the operating system condition
 * hands the work to a shared condition manager. Reading that condition from XML is done outside
 * the table, because it needs the project file's version.
 */
#include "model/VRKSetupRequirements.h"

#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"

VRK_IMPLEMENT_SERIAL(CVRKSetupRequirements, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// The manager is built on the first call, so a record constructed during static setup elsewhere
// still finds it ready.
const COSConditionManager& Conditions() {
    static const COSConditionManager manager;
    return manager;
}

using R = CVRKSetupRequirements;
using Table = CFieldTable<R>;

// Reading the condition needs the project file's version: CVRKSetupRequirements::ReadXML does it.
const Table kFields = {
    Table::ArchiveVersion{1},
    Table::Custom{[](CXMLOutput out, const R& r) { Conditions().WriteConditionXML(out, r.OSCond); }, nullptr,
                  [](CArchive& ar, R& r) { Conditions().SerializeCondition(ar, r.OSCond); }},
    {"ScreenWidth", &R::ScreenWidth},
    {"ScreenHeight", &R::ScreenHeight},
    {"ColorDepth", &R::ColorDepth},
    {"RAM", &R::RAM},
    {"AdminReq", &R::AdminReq},
    {"Action", &R::Action},
};

} // namespace

CVRKSetupRequirements::CVRKSetupRequirements() {
    Reset();
}

void CVRKSetupRequirements::Reset() {
    Conditions().PrepareCondition(OSCond, OS_CONDITION_WORDS);
    COSConditionManager::SetAllOS(OSCond);
    ScreenWidth = 0;
    ScreenHeight = 0;
    ColorDepth = 0;
    RAM = 0;
    AdminReq = 1;
    Action = 0;
}

void CVRKSetupRequirements::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

bool CVRKSetupRequirements::WriteXML(CXMLOutput out) const {
    if (!out.Open("SetupRequirements"))
        return false;
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

bool CVRKSetupRequirements::ReadXML(CQNXMLDocument& doc, const std::string& projectFileVersion) {
    // When this fails no element was entered, so there is no LeaveElement to match.
    if (!FindXMLElement(doc, "SetupRequirements") || !doc.EnterElement())
        return false;
    // A missing OSCond keeps the condition.
    Conditions().ReadConditionXML(doc, OSCond, projectFileVersion);
    // The condition's table entry has a null reader, so this call cannot undo what was read above.
    kFields.ReadXML(doc, *this);
    doc.LeaveElement();
    return true;
}
