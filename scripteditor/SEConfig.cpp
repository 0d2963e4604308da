/*
 * Reads the configuration file into plain strings and answers with usable paths. Load turns the
 * five configured paths into full paths against the program folder, not the folder of the
 * configuration file, and one that names nothing real becomes empty. The path getters then run
 * ResolvePath on each call, so they check the disk again. The constructor tries the given file and
 * falls back to the one beside the program.
 */
#include "scripteditor/SEConfig.h"

#include "common/PathFunctions.h"
#include "common/QNXMLDocument.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/ShellFolders.h"
#include "scripteditor/RelativePathHandler.h"

namespace {

// Finds the first element of that name among the root's children, whatever their order.
bool FindRootChild(CQNXMLDocument& doc, const char* name) {
    doc.ResetChildPosition();
    return doc.FindChildElement(name);
}

}  // namespace

CQNSEConfig::CQNSEConfig(const std::string& path) {
    Clear();
    if (path.empty() || !Load(path))
        LoadDefault();
}

void CQNSEConfig::Clear() {
    m_configFile.clear();
    m_actionsFolder.clear();
    m_constantsFile.clear();
    m_globalVarsFile.clear();
    m_codeTemplatesFile.clear();
    m_helpFile.clear();
    m_actionsHelpPath.clear();
    m_helpTitle.clear();
}

const std::string& CQNSEConfig::GetBaseFolder() {
    if (m_baseFolder.empty())
        m_baseFolder = GetProgramDataFolder() + "/";
    return m_baseFolder;
}

std::string CQNSEConfig::DefaultConfigFile() {
    const std::string program = GetModuleFileName();
    const size_t slash = program.find_last_of("/\\");
    const size_t dot = program.rfind('.');
    // A dot counts as the start of an extension only after the last slash: "/p/ed.exe" gives
    // "/p/ed.config.xml", while "/my.app/ed" keeps its whole text and gives
    // "/my.app/ed.config.xml".
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? program.substr(0, dot)
                                 : program;
    return stem + ".config.xml";
}

bool CQNSEConfig::LoadDefault() {
    const std::string path = DefaultConfigFile();
    if (!FileExists(path))
        return false;
    return Load(path);
}

bool CQNSEConfig::Load(const std::string& path) {
    // Cleared before the file is tried, so a failed load cannot leave values from an earlier one.
    Clear();
    const std::string& base = GetBaseFolder();
    CQNXMLDocument doc;
    if (!doc.LoadFile(ResolveCase(path)) || !doc.FindElement("QNScriptEditor"))
        return false;
    // Pairs each element name with the field that takes its Path, so a further path setting needs
    // one more row here.
    const struct {
        const char* element;
        std::string* field;
    } paths[] = {
        {"ActionsFolder", &m_actionsFolder},
        {"ConstantsFile", &m_constantsFile},
        {"GlobalVarsFile", &m_globalVarsFile},
        {"CodeTemplatesFile", &m_codeTemplatesFile},
        {"HelpFile", &m_helpFile},
    };
    for (const auto& entry : paths)
        if (FindRootChild(doc, entry.element))
            *entry.field = CRelativePathHandler::MakeAbsolute(base, doc.GetChildAttribute("Path"));
    // Looked up again from the start, so these two attributes come from the same first HelpFile
    // element as the path above.
    if (FindRootChild(doc, "HelpFile")) {
        m_actionsHelpPath = doc.GetChildAttribute("ActionsPath");
        m_helpTitle = doc.GetChildAttribute("HelpTitle");
    }
    // Set last, so a non-empty name means that the file was loaded.
    m_configFile = path;
    return true;
}

std::string CQNSEConfig::ResolvePath(const std::string& value) {
    if (value.empty())
        return {};
    // ResolveCase serves the test only; the value goes back as it was written.
    if (PathExists(ResolveCase(value)))
        return value;
    std::string inner = value;
    while (!inner.empty() && IsPathSeparator(inner.front()))
        inner.erase(0, 1);
    inner = WithoutTrailingSeparators(inner);
    const std::string joined = GetBaseFolder() + inner;
    // A value made up only of separators is empty by now and would match the base folder itself,
    // so it is left unchanged instead.
    if (!inner.empty() && PathExists(ResolveCase(joined)))
        return joined;
    return value;
}
