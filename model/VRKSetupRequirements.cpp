#include "model/VRKSetupRequirements.h"

#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"

VRK_IMPLEMENT_SERIAL(CVRKSetupRequirements, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

const COSConditionManager& Conditions() {
    static const COSConditionManager manager;
    return manager;
}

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
    if (ar.IsStoring()) {
        ar << int32_t(1);
        Conditions().SerializeCondition(ar, OSCond);
        ar << ScreenWidth << ScreenHeight << ColorDepth << RAM << AdminReq << Action;
    } else {
        int32_t version;
        ar >> version;
        Conditions().SerializeCondition(ar, OSCond);
        ar >> ScreenWidth >> ScreenHeight >> ColorDepth >> RAM >> AdminReq >> Action;
    }
}

bool CVRKSetupRequirements::WriteXML(CQNXMLDocument& doc) const {
    if (!doc.AddChildElement("SetupRequirements") || !doc.EnterElement())
        return false;
    Conditions().WriteConditionXML(doc, OSCond);
    WriteXMLInt(doc, "ScreenWidth", ScreenWidth);
    WriteXMLInt(doc, "ScreenHeight", ScreenHeight);
    WriteXMLInt(doc, "ColorDepth", ColorDepth);
    WriteXMLInt(doc, "RAM", RAM);
    WriteXMLInt(doc, "AdminReq", AdminReq);
    WriteXMLInt(doc, "Action", Action);
    doc.LeaveElement();
    return true;
}

bool CVRKSetupRequirements::ReadXML(CQNXMLDocument& doc, const std::string& projectFileVersion) {
    if (!FindXMLElement(doc, "SetupRequirements") || !doc.EnterElement())
        return false;
    // A missing OSCond keeps the condition.
    Conditions().ReadConditionXML(doc, OSCond, projectFileVersion);
    for (auto [name, field] : {std::pair{"ScreenWidth", &ScreenWidth},
                               {"ScreenHeight", &ScreenHeight},
                               {"ColorDepth", &ColorDepth},
                               {"RAM", &RAM},
                               {"AdminReq", &AdminReq},
                               {"Action", &Action}})
        ReadXMLInt(doc, name, *field);
    doc.LeaveElement();
    return true;
}
