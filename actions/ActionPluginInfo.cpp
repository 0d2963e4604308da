/*
 * Describes one plug-in library and decides whether this host can use it. LoadFromFile records the
 * path, derives the relative path that projects use, and has LoadDescription fill in the rest,
 * either from a template file beside the library or, failing that, by calling the library's
 * exports. Its result is the comparison of the SDK version found with the host level. Exports are
 * looked up by name through the shared plug-in loader, and a library or export that is not there
 * turns into an empty text, -1 or false. One field table serves both the XML and the archive form.
 */
#include "actions/ActionPluginInfo.h"

#include "actions/PluginLoader.h"
#include "common/DirectoryManager.h"
#include "common/PathFunctions.h"
#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "platform/PathKind.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <cstring>

VRK_IMPLEMENT_SERIAL(CActionPluginInfo, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

const char* const kTemplateFile = "_plugin_template.xml";

} // namespace

// The sizes are compared first so that the loop can index both texts. "Tools\A.lmd" equals
// "tools/a.LMD", but a doubled separator makes two paths differ.
bool SamePluginPath(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (IsPathSeparator(a[i]) && IsPathSeparator(b[i]))
            continue;
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    }
    return true;
}

namespace {

// A file name of the template that stays inside the plug-in's folder: relative, with no
// ".." step.
bool StaysInFolder(const std::string& name) {
    // An empty name, a leading separator and a drive prefix such as "C:" are refused before the
    // steps are looked at.
    if (name.empty() || IsPathSeparator(name[0]) || (name.size() > 1 && name[1] == ':'))
        return false;
    size_t start = 0;
    // The end of the text closes the last step: in "lib/x.dll" the steps run from 0 to 3 and from
    // 4 to 9, and a start of 10 ends the loop. After a trailing separator the start equals the
    // size, which compare still accepts as an empty step.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        // Each step is compared whole, so "a/../b" is refused while "..a/b" passes.
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// Backslashes are turned in the folder and the name alike, because projects and templates may name
// files in the Windows style.
std::string NativeJoin(const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

using TextExport = int (*)(char* buffer, int* size);
using IntExport = int (*)();
using PluginHelpExport = bool (*)(const char* folder, void* window);
using ActionHelpExport = bool (*)(const char* action, const char* folder, void* window);

} // namespace

CActionPluginInfo::CActionPluginInfo(int hostLevel) : m_nHostLevel(hostLevel) {}

std::string CActionPluginInfo::GetPluginFolder() const {
    const size_t slash = m_strFilePath.find_last_of("/\\");
    return WithoutTrailingSeparators(slash == std::string::npos ? std::string() : m_strFilePath.substr(0, slash));
}

// `library` is held until the function returns, because the export's pointer leads into the loaded
// library.
std::string CActionPluginInfo::QueryText(const char* exportName, size_t bufferSize) const {
    auto library = GetPluginLoader().Load(m_strFilePath);
    if (!library)
        return {};
    auto function = reinterpret_cast<TextExport>(library->GetExport(exportName));
    if (!function)
        return {};
    std::vector<char> buffer(bufferSize, '\0');
    int size = static_cast<int>(bufferSize);
    int result = function(buffer.data(), &size);
    if (result == -1) {
        // The plug-in stored the size it needs; one more call with that much room.
        if (size < 0 || size >= (1 << 28))
            return {};
        // The extra byte leaves room for a terminator: if the plug-in stores 150, the buffer gets
        // 151 bytes and the second call is told 151. The limit tested above keeps this sum within
        // an int and the buffer at 268,435,456 bytes at most.
        buffer.assign(size_t(size) + 1, '\0');
        size = size + 1;
        result = function(buffer.data(), &size);
        if (result == -1)
            return {};
    }
    // Whatever the plug-in wrote, the text ends inside the buffer.
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

std::string CActionPluginInfo::QueryPluginName() const { return QueryText("qnPlg_GetPluginName", 100); }
std::string CActionPluginInfo::QueryPluginVersion() const { return QueryText("qnPlg_GetPluginVersion", 100); }
std::string CActionPluginInfo::QueryAuthorInfo() const { return QueryText("qnPlg_GetAuthorInfo", 10000); }
std::string CActionPluginInfo::QueryActionXML() const { return QueryText("qnPlg_GetPluginActionXML", 10000); }
std::string CActionPluginInfo::QueryLuaVersion() const { return QueryText("qnPlg_GetLuaVersion", 1000); }

// A result of -1 stands for a library that cannot be loaded or lacks the export. It lies below the
// default host level of 2, so such a plug-in counts as unsupported.
int CActionPluginInfo::QuerySDKVersion() const {
    auto library = GetPluginLoader().Load(m_strFilePath);
    if (!library)
        return -1;
    auto function = reinterpret_cast<IntExport>(library->GetExport("qnPlg_GetSDKVersion"));
    return function ? function() : -1;
}

// A null action asks for the help of the whole plug-in. The call goes to the interface file if the
// template named one, otherwise to the plug-in itself, but the folder passed along is the
// plug-in's own in both cases.
bool CActionPluginInfo::CallHelp(const std::string* action) const {
    const std::string folder = GetPluginFolder();
    auto library = GetPluginLoader().Load(m_strInterfaceFile.empty() ? m_strFilePath : m_strInterfaceFile);
    if (!library)
        return false;
    if (action) {
        auto function = reinterpret_cast<ActionHelpExport>(library->GetExport("qnPlg_ShowHelpForAction"));
        return function && function(action->c_str(), folder.c_str(), nullptr);
    }
    auto function = reinterpret_cast<PluginHelpExport>(library->GetExport("qnPlg_ShowHelpForPlugin"));
    return function && function(folder.c_str(), nullptr);
}

bool CActionPluginInfo::ShowHelpForPlugin() const { return CallHelp(nullptr); }
bool CActionPluginInfo::ShowHelpForAction(const std::string& action) const { return CallHelp(&action); }

std::string CActionPluginInfo::GetPluginTemplatePath() const {
    const std::string path = NativeJoin(GetPluginFolder(), kTemplateFile);
    return IsRegularFile(path) ? path : std::string();
}

// One template can describe several libraries, so its entries are searched for the one whose
// `File`, joined to the folder, is this plug-in's path. The first match wins. Without a match no
// field has been touched, and LoadDescription turns to the exports.
bool CActionPluginInfo::ReadPluginTemplate() {
    const std::string path = GetPluginTemplatePath();
    if (path.empty())
        return false;
    CQNXMLDocument doc;
    if (!doc.LoadFile(path.c_str()) || !doc.FindElement("PluginTemplates"))
        return false;
    const std::string folder = GetPluginFolder();
    while (doc.FindChildElement("Plugin")) {
        doc.EnterElement();
        std::string file;
        ReadXMLString(doc, "File", file);
        if (!SamePluginPath(folder + "/" + file, m_strFilePath)) {
            // The entry must be left before the search goes on; otherwise the loop would look for
            // `Plugin` among this entry's children.
            doc.LeaveElement();
            continue;
        }
        ReadXMLString(doc, "Name", m_strName);
        std::string interfaceFile;
        // An interface file outside the plug-in's own folder is never loaded.
        if (ReadXMLString(doc, "InterfaceFile", interfaceFile) && StaysInFolder(interfaceFile))
            m_strInterfaceFile = NativeJoin(folder, interfaceFile);
        ReadXMLString(doc, "Version", m_strVersion);
        ReadXMLString(doc, "AuthorInfo", m_strAuthorInfo);
        ReadXMLString(doc, "ActionXML", m_strActionXML);
        ReadXMLString(doc, "LuaVersion", m_strLuaVersion);
        ReadXMLInt(doc, "SDKVersion", m_nSDKVersion);
        std::string platform;
        // A missing or unknown platform leaves the number as it was, which is 0 in a new object.
        if (ReadXMLString(doc, "Platform", platform)) {
            if (AsciiEqualNoCase(platform, "x86"))
                m_nPlatform = 0;
            else if (AsciiEqualNoCase(platform, "x64"))
                m_nPlatform = 1;
        }
        doc.LeaveElement();
        return true;
    }
    return false;
}

void CActionPluginInfo::LoadDescription() {
    if (ReadPluginTemplate())
        return;
    m_strName = QueryPluginName();
    m_strVersion = QueryPluginVersion();
    m_strAuthorInfo = QueryAuthorInfo();
    m_strActionXML = QueryActionXML();
    m_strLuaVersion = QueryLuaVersion();
    // The exports name no interface file, so one kept from an earlier description has to go;
    // CallHelp then uses the plug-in itself.
    m_strInterfaceFile.clear();
    m_nSDKVersion = QuerySDKVersion();
    m_nPlatform = 0;
}

// The path must lie under the plug-ins folder, since the folder's part is cut off by its length
// alone. With the folder "/p/Plugins", the file "/p/Plugins/Sub/a.lmd" gets the relative path
// "Sub\a.lmd". A false result can also come at the very end, when the fields are already filled
// but the SDK version is too low.
bool CActionPluginInfo::LoadFromFile(const std::string& path) {
    if (!IsRegularFile(path))
        return false;
    m_strFilePath = path;
    const std::string folder = GetProgramFolder(7);
    if (path.size() <= folder.size())
        return false;
    std::string relative = path.substr(folder.size());
    TrimSlashes(relative);
    // The project names a plug-in by its Windows-style relative path.
    for (char& c : relative)
        if (c == '/')
            c = '\\';
    m_strRelativePath = relative;
    LoadDescription();
    return IsSDKVersionSupported();
}

namespace {

using P = CActionPluginInfo;
// A plug-in saved before it could be limited to configurations belongs to all of them.
const CFieldTable<P> kFields = {
    CFieldTable<P>::ArchiveVersion{1},
    {"FilePath", &P::m_strFilePath, field::kArchiveOnly},
    {"RelativePath", &P::m_strRelativePath, field::kRequired},
    {"Name", &P::m_strName, field::kArchiveOnly},
    {"BuildConfigs", "Cfg", &P::m_BuildConfigs, [](std::vector<std::string>& configs) { configs = {"All"}; }},
};

} // namespace

bool CActionPluginInfo::WriteXML(CXMLOutput out) const {
    out.Open("Plugin");
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

bool CActionPluginInfo::ReadXML(CQNXMLDocument& doc) {
    // The text is taken while the element is still the child position, before the document enters
    // it.
    const std::string ownText = doc.GetChildElementText();
    if (!ownText.empty()) {
        // The older form: the element's own text is the relative path, with no configurations.
        m_strRelativePath = ownText;
        m_BuildConfigs = {"All"};
        return true;
    }
    doc.EnterElement();
    const bool found = kFields.ReadXML(doc, *this);
    doc.LeaveElement();
    return found;
}

void CActionPluginInfo::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

// Loading is tested before the version because QuerySDKVersion also gives -1 for a library that
// cannot be loaded, and the user would then read the wrong reason. The version comes from the
// library's export here, even where a template file states one.
std::string DescribePluginProblem(const std::string& pluginsFolder, const std::string& relativePath) {
    CActionPluginInfo probe;
    probe.m_strFilePath = NativeJoin(pluginsFolder, relativePath);
    if (!IsRegularFile(probe.m_strFilePath))
        return "  (file not found)";
    if (!GetPluginLoader().Load(probe.m_strFilePath))
        return "  (failed to load plugin)";
    if (probe.QuerySDKVersion() < CActionPluginInfo::kHostLevel)
        return "  (unsupported plugin version)";
    return {};
}
