#include "model/SetupDependency.h"

#include "builder/config/BuildConfigManager.h"
#include "common/QNXMLDocument.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/XMLValues.h"

#include <cstdio>
#include <ctime>

VRK_IMPLEMENT_SERIAL(CSetupDependency, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

std::string FormatRevisionDate(const struct tm& local) {
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    if (local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 || local.tm_mon > 11)
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%s, %s %02d, %d", kDays[local.tm_wday], kMonths[local.tm_mon],
                  local.tm_mday, local.tm_year + 1900);
    return text;
}

CSetupDependency::CSetupDependency() {
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    if (localtime_r(&now, &local))
        RevisionDate = FormatRevisionDate(local);
    CBuildConfigManager::SetToAll(BuildConfigs);
}

void CSetupDependency::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << Name << RuntimeTempFolder << RevisionDate << Description << DetectScript
           << DetectFunction << InstallScript;
        SupportFiles.Serialize(ar);
        ar.WriteStringList(BuildConfigs);
    } else {
        int32_t version;
        ar >> version >> Name >> RuntimeTempFolder >> RevisionDate >> Description >> DetectScript >>
            DetectFunction >> InstallScript;
        SupportFiles.RemoveAll();
        SupportFiles.Serialize(ar);
        BuildConfigs = ar.ReadStringList();
    }
}

bool CSetupDependency::WriteXML(CQNXMLDocument& doc) const {
    if (!doc.AddChildElement("Dependency") || !doc.EnterElement())
        return false;
    WriteXMLString(doc, "Name", Name);
    WriteXMLString(doc, "RuntimeTempFolder", RuntimeTempFolder);
    WriteXMLString(doc, "RevisionDate", RevisionDate);
    WriteXMLString(doc, "Description", Description);
    WriteXMLString(doc, "DetectScript", DetectScript);
    WriteXMLString(doc, "DetectFunction", DetectFunction);
    WriteXMLString(doc, "InstallScript", InstallScript);
    doc.AddChildElement("SupportFiles");
    doc.EnterElement();
    for (const auto& file : SupportFiles)
        file->WriteXML(doc);
    doc.LeaveElement();
    WriteXMLStringList(doc, BuildConfigs, "BuildConfigs", "Cfg");
    doc.LeaveElement();
    return true;
}

bool CSetupDependency::ReadXML(CQNXMLDocument& doc) {
    if (!FindXMLElement(doc, "Dependency") || !doc.EnterElement())
        return false;
    for (auto [name, field] : {std::pair{"Name", &Name},
                               {"RuntimeTempFolder", &RuntimeTempFolder},
                               {"RevisionDate", &RevisionDate},
                               {"Description", &Description},
                               {"DetectScript", &DetectScript},
                               {"DetectFunction", &DetectFunction},
                               {"InstallScript", &InstallScript}})
        ReadXMLString(doc, name, *field);

    SupportFiles.RemoveAll();
    doc.ResetChildPosition();
    if (doc.FindChildElement("SupportFiles") && doc.EnterElement()) {
        while (doc.FindChildElement("File")) {
            auto* file = SupportFiles.AddTail(new CDependencyFile);
            file->ReadXML(doc);
        }
        doc.LeaveElement();
    }
    // Modules saved before they could be limited to configurations belong to all of them.
    if (!ReadXMLStringList(doc, BuildConfigs, "BuildConfigs", "Cfg"))
        CBuildConfigManager::SetToAll(BuildConfigs);
    doc.LeaveElement();
    return true;
}

void CSetupDependency::ExpandConstants(const CSessionVariableManager& variables) {
    for (std::string* text : {&Name, &RevisionDate, &RuntimeTempFolder, &Description, &DetectScript,
                              &DetectFunction, &InstallScript})
        *text = variables.ExpandSessionVariables(*text);
    for (const auto& file : SupportFiles)
        file->ExpandConstants(variables);
}
