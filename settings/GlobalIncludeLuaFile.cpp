/*
 * Stores a global Lua include as an archive record or an XML element and resolves include names to
 * the paths a build reads. One field table drives both forms, its flags keeping a row to one of
 * them. The manager holds the list of includes and remembers the scripts folder once it has worked
 * it out.
 */
#include "settings/GlobalIncludeLuaFile.h"

#include "common/DirectoryManager.h"
#include "model/base/FieldTable.h"
#include "model/base/SessionVariableManager.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"


VRK_IMPLEMENT_SERIAL(CGlobalIncludeLuaFile, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CGlobalIncludeLuaFile::CGlobalIncludeLuaFile() {
    CBuildConfigManager::SetToAll(BuildConfigs);
}

namespace {

using F = CGlobalIncludeLuaFile;
const CFieldTable<F> kFields = {
    CFieldTable<F>::ArchiveVersion{1},
    // The archive form has the flag first and the script after the file name.
    {"QNReq", &F::Required, field::kArchiveOnly},
    {"Filename", &F::Filename},
    {"QNReq", &F::Required, field::kXMLOnly},
    {"Script", &F::Script, field::kArchiveOnly},
    {"BuildConfigs", "Cfg", &F::BuildConfigs},
};

} // namespace

void CGlobalIncludeLuaFile::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

void CGlobalIncludeLuaFile::ExpandSessionVariables(const CSessionVariableManager& variables) {
    Filename = variables.ExpandSessionVariables(Filename);
}

int CGlobalIncludeLuaFile::WriteXML(CXMLOutput out) const {
    if (!out.Open(ELEMENT))
        return 1;
    kFields.WriteXML(out, *this);
    out.Close();
    return 1;
}

int CGlobalIncludeLuaFile::ReadXML(CQNXMLDocument& doc) {
    // The element may be a child, which has to be entered, or the one the cursor is already in.
    // Remembering which keeps the cursor from leaving an element it did not enter.
    const bool entered = FindXMLElement(doc, ELEMENT) && doc.EnterElement();
    if (!entered && doc.GetTagName() != ELEMENT)
        return 0;
    kFields.ReadXML(doc, *this);
    if (entered)
        doc.LeaveElement();
    return 1;
}

void CGlobalIncludeLuaFileManager::AddDefaultIncludes() {
    // Always the program's own copy: a file of that name in whatever folder the program was
    // started from must not go into every setup.
    auto* entry = new CGlobalIncludeLuaFile;
    entry->Filename = std::string("#VRKDIR#\\Includes\\Scripts\\") + GLOBAL_FUNCTIONS_SCRIPT;
    entry->Required = 1;
    m_files.AddTail(entry);
}

std::string CGlobalIncludeLuaFileManager::GetScriptsFolder() {
    // The remembered folder is checked on each call, so one that has vanished is worked out again
    // from the program folder.
    if (!m_scriptsFolder.empty() && FolderExists(m_scriptsFolder)) {
        m_scriptsFolder = WithoutTrailingSeparators(m_scriptsFolder);
        return m_scriptsFolder;
    }
    const std::string program = GetProgramFolder(0);
    if (program.empty())
        return m_scriptsFolder;
    m_scriptsFolder = WithoutTrailingSeparators(program) + "/Includes/Scripts";
    return m_scriptsFolder;
}

std::string CGlobalIncludeLuaFileManager::GetIncludePath(const std::string& filename) {
    const std::string path = WithForwardSlashes(filename);
    // Example: Sub\a.lua becomes Sub/a.lua below the scripts folder, while /x/a.lua is returned as
    // it is.
    if (!path.empty() && path[0] == '/')
        return path;
    return GetScriptsFolder() + "/" + path;
}

void CGlobalIncludeLuaFileManager::Serialize(CArchive& ar) {
    if (!ar.IsStoring())
        m_files.RemoveAll();
    m_files.Serialize(ar);
}
