// A dependency module: a prerequisite that the setup detects and installs before the product
// (a run time, a driver, a component), with its scripts and the support files it brings.
#pragma once

#include "common/XMLOutput.h"
#include "model/DependencyFile.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"

#include <string>
#include <vector>

class CQNXMLDocument;
class CSessionVariableManager;

class CSetupDependency : public CObject {
    VRK_DECLARE_SERIAL(CSetupDependency)
public:
    // The revision date is today's, in every configuration.
    CSetupDependency();

    void Serialize(CArchive& ar) override;
    // Adds a "Dependency" child to the current element; true.
    bool WriteXML(CXMLOutput out) const;
    // Reads the "Dependency" element at the child position, or else the first one among the
    // current element's children; false without one. A module without "BuildConfigs" belongs
    // to every configuration.
    bool ReadXML(CQNXMLDocument& doc);
    // Every text, the two scripts and every support file's path, in place.
    void ExpandConstants(const CSessionVariableManager& variables);

    std::string Name;
    std::string RevisionDate;
    std::string RuntimeTempFolder;
    std::string Description;
    std::string DetectScript;
    std::string DetectFunction;
    std::string InstallScript;
    CObjectList<CDependencyFile> SupportFiles;
    std::vector<std::string> BuildConfigs;
};

// The local date as "Thursday, March 05, 2026" (weekday and month in English).
std::string FormatRevisionDate(const struct tm& local);
