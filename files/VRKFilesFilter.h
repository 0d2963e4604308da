// A named test of one property of a file entry against a criteria text under one rule; the
// file views list only the entries that pass the current filter while filtering is on.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <string>

class CQNXMLDocument;
class CSetupFileData;

class CVRKFilesFilter : public CObject {
    VRK_DECLARE_SERIAL(CVRKFilesFilter)
public:
    enum Property {
        propBuildConfigurations, propCompressFile, propCreateBackup, propDate, propDescription,
        propDestination, propDisableCRCCheck, propFailsafeCopy, propFileExtension, propFileVersion,
        propFilename, propInstallAttributes, propInstallOrder, propLocalFolder, propNeverRemove,
        propOSCondition, propOverwrite, propPackage, propProductVersion, propRegisterCOM,
        propRegisterTTF, propRegisterTypeLib, propRuntimeFolder, propScriptCondition, propShared,
        propShortcut, propSize, propStatus, propSupressInUseNotice, propertyCount
    };
    enum Rule {
        ruleNotMatchPattern, ruleEqual, ruleGreater, ruleGreaterOrEqual, ruleIsEmpty, ruleIsNotEmpty,
        ruleLess, ruleLessOrEqual, ruleMatchPattern, ruleNotEqual, ruleCount
    };

    std::string m_strName = "New Filter";
    int32_t m_nProperty = propFilename;
    int32_t m_nRule = ruleEqual;
    std::string m_strCriteria;

    // Whether the entry passes. missing is the entry's missing-file state, which the file
    // views keep beside the entry.
    bool Matches(const CSetupFileData& entry, bool missing = false) const;

    bool WriteXML(CXMLOutput out) const;
    bool ReadXML(CQNXMLDocument& doc);
    void Serialize(CArchive& ar) override;

    static const char* GetBoolText(bool flag) { return flag ? "TRUE" : "FALSE"; }
    static const char* GetPropertyName(int property);
    static const char* GetRuleName(int rule);
};
