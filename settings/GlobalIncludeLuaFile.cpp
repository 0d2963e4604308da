#include "settings/GlobalIncludeLuaFile.h"

#include "common/DirectoryManager.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/XMLValues.h"

#include <filesystem>

VRK_IMPLEMENT_SERIAL(CGlobalIncludeLuaFile, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

void TrimTrailingSeparators(std::string& path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
}

} // namespace

CGlobalIncludeLuaFile::CGlobalIncludeLuaFile() {
    CBuildConfigManager::SetToAll(BuildConfigs);
}

void CGlobalIncludeLuaFile::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << Required << Filename << Script;
        ar.WriteStringList(BuildConfigs);
        return;
    }
    int32_t version;
    ar >> version >> Required >> Filename >> Script;
    BuildConfigs = ar.ReadStringList();
}

void CGlobalIncludeLuaFile::ExpandSessionVariables(const CSessionVariableManager& variables) {
    Filename = variables.ExpandSessionVariables(Filename);
}

int CGlobalIncludeLuaFile::WriteXML(CQNXMLDocument& doc) const {
    if (!doc.AddChildElement(ELEMENT) || !doc.EnterElement())
        return 1;
    WriteXMLString(doc, "Filename", Filename);
    WriteXMLInt(doc, "QNReq", Required);
    WriteXMLStringList(doc, BuildConfigs, "BuildConfigs", "Cfg");
    doc.LeaveElement();
    return 1;
}

int CGlobalIncludeLuaFile::ReadXML(CQNXMLDocument& doc) {
    const bool entered = FindXMLElement(doc, ELEMENT) && doc.EnterElement();
    if (!entered && doc.GetTagName() != ELEMENT)
        return 0;
    ReadXMLString(doc, "Filename", Filename);
    ReadXMLInt(doc, "QNReq", Required);
    ReadXMLStringList(doc, BuildConfigs, "BuildConfigs", "Cfg");
    if (entered)
        doc.LeaveElement();
    return 1;
}

bool CGlobalIncludeLuaFileManager::WriteXML(CQNXMLDocument& doc) const {
    if (!doc.AddChildElement(SECTION) || !doc.EnterElement())
        return false;
    for (const auto& file : m_files)
        file->WriteXML(doc);
    doc.LeaveElement();
    return true;
}

bool CGlobalIncludeLuaFileManager::ReadXML(CQNXMLDocument& doc) {
    m_files.RemoveAll();
    if (!FindXMLElement(doc, SECTION) || !doc.EnterElement())
        return false;
    while (doc.FindChildElement(CGlobalIncludeLuaFile::ELEMENT)) {
        auto file = std::make_unique<CGlobalIncludeLuaFile>();
        if (file->ReadXML(doc))
            m_files.AddTail(file.release());
    }
    doc.LeaveElement();
    return true;
}

void CGlobalIncludeLuaFileManager::AddDefaultIncludes() {
    std::error_code ec;
    auto* entry = new CGlobalIncludeLuaFile;
    entry->Filename = std::filesystem::is_regular_file(GLOBAL_FUNCTIONS_SCRIPT, ec)
                          ? std::string(GLOBAL_FUNCTIONS_SCRIPT)
                          : std::string("#VRKDIR#\\Includes\\Scripts\\") + GLOBAL_FUNCTIONS_SCRIPT;
    entry->Required = 1;
    m_files.AddTail(entry);
}

std::string CGlobalIncludeLuaFileManager::GetScriptsFolder() {
    std::error_code ec;
    if (!m_scriptsFolder.empty() && std::filesystem::is_directory(m_scriptsFolder, ec)) {
        TrimTrailingSeparators(m_scriptsFolder);
        return m_scriptsFolder;
    }
    std::string program = GetProgramFolder(0);
    if (program.empty())
        return m_scriptsFolder;
    TrimTrailingSeparators(program);
    m_scriptsFolder = program + "/Includes/Scripts";
    return m_scriptsFolder;
}

void CGlobalIncludeLuaFileManager::Serialize(CArchive& ar) {
    if (!ar.IsStoring())
        m_files.RemoveAll();
    m_files.Serialize(ar);
}
