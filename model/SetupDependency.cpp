/*
 * Keeps a dependency module's texts, scripts, support files and configurations, and moves them
 * between memory, archive and XML. One field table serves both forms; the support files are nested
 * records, so a custom entry handles them with separate steps for writing XML, reading XML and the
 * archive. Expanding constants overwrites the texts of the record itself, so a save made
 * afterwards holds the expanded values.
 */
#include "model/SetupDependency.h"

#include "builder/config/BuildConfigManager.h"
#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "model/base/SessionVariableManager.h"

#include <cstdio>
#include <ctime>

VRK_IMPLEMENT_SERIAL(CSetupDependency, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

std::string FormatRevisionDate(const struct tm& local) {
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    // Weekday and month index the name arrays, so a value outside them gives an empty text.
    if (local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 || local.tm_mon > 11)
        return std::string();
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900: weekday 4, month 2, day 5 and year 126 give
    // "Thursday, March 05, 2026".
    std::snprintf(text, sizeof text, "%s, %s %02d, %d", kDays[local.tm_wday], kMonths[local.tm_mon],
                  local.tm_mday, local.tm_year + 1900);
    return text;
}

CSetupDependency::CSetupDependency() {
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    // localtime_r returns null on failure; the date then stays empty.
    if (localtime_r(&now, &local))
        RevisionDate = FormatRevisionDate(local);
    CBuildConfigManager::SetToAll(BuildConfigs);
}

namespace {

using D = CSetupDependency;
using Table = CFieldTable<D>;
const Table kFields = {
    Table::ArchiveVersion{1},
    {"Name", &D::Name},
    {"RuntimeTempFolder", &D::RuntimeTempFolder},
    {"RevisionDate", &D::RevisionDate},
    {"Description", &D::Description},
    {"DetectScript", &D::DetectScript},
    {"DetectFunction", &D::DetectFunction},
    {"InstallScript", &D::InstallScript},
    Table::Custom{[](CXMLOutput out, const D& d) {
                      // Written even when the module has no support files, as an element without
                      // children.
                      out.Open("SupportFiles");
                      for (const auto& file : d.SupportFiles)
                          file->WriteXML(out);
                      out.Close();
                  },
                  [](CQNXMLDocument& doc, D& d) {
                      // Emptied before the search, so XML without a SupportFiles element leaves no
                      // entries from an earlier read.
                      d.SupportFiles.RemoveAll();
                      if (doc.FindChildElement("SupportFiles") && doc.EnterElement()) {
                          // Each search moves on to the next File child, so reading a file has to
                          // leave the document inside SupportFiles, at the file just read.
                          while (doc.FindChildElement("File")) {
                              auto* file = d.SupportFiles.AddTail(new CDependencyFile);
                              file->ReadXML(doc);
                          }
                          doc.LeaveElement();
                      }
                  },
                  [](CArchive& ar, D& d) {
                      // Only a load empties the list; a store still needs its entries.
                      if (ar.IsLoading())
                          d.SupportFiles.RemoveAll();
                      d.SupportFiles.Serialize(ar);
                  }},
    // Modules saved before they could be limited to configurations belong to all of them.
    {"BuildConfigs", "Cfg", &D::BuildConfigs, CBuildConfigManager::SetToAll},
};

} // namespace

void CSetupDependency::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

bool CSetupDependency::WriteXML(CXMLOutput out) const {
    if (!out.Open("Dependency"))
        return false;
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

bool CSetupDependency::ReadXML(CQNXMLDocument& doc) {
    if (!FindXMLElement(doc, "Dependency") || !doc.EnterElement())
        return false;
    kFields.ReadXML(doc, *this);
    doc.LeaveElement();
    return true;
}

void CSetupDependency::ExpandConstants(const CSessionVariableManager& variables) {
    // BuildConfigs is not among the expanded texts, so configuration names stay as written.
    for (std::string* text : {&Name, &RevisionDate, &RuntimeTempFolder, &Description, &DetectScript,
                              &DetectFunction, &InstallScript})
        *text = variables.ExpandSessionVariables(*text);
    for (const auto& file : SupportFiles)
        file->ExpandConstants(variables);
}
