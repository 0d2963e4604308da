/*
 * Keeps one lazily made catalogue per process and fills it from disk. Initialize runs its loads in
 * sequence, and a failure in the actions, the constants or the globals ends the sequence at once.
 * The constants and the globals share one XML reader, LoadNamedValues, and differ only in file,
 * root name and item name.
 */
#include "scripteditor/ActionCatalogue.h"

#include "common/QNXMLDocument.h"
#include "platform/FileFind.h"

#include <memory>

namespace qnse {

namespace {

// The function-local static is built at first use, and the reference to it lets GetInstance fill
// the pointer and DeleteInstance empty it.
std::unique_ptr<CActionTemplateManager>& Instance() {
    static std::unique_ptr<CActionTemplateManager> instance;
    return instance;
}

}  // namespace

CActionTemplateManager* CActionTemplateManager::GetInstance() {
    if (!Instance())
        Instance() = std::make_unique<CActionTemplateManager>();
    return Instance().get();
}

void CActionTemplateManager::DeleteInstance() { Instance().reset(); }

bool LoadNamedValues(const std::string& path, const char* root, const char* item,
                     std::vector<std::pair<std::string, std::string>>& values) {
    // Emptied before the file is opened, so a failed load leaves no entries from an earlier call.
    values.clear();
    CQNXMLDocument doc;
    if (!doc.LoadFile(ResolveCase(path)) || !doc.FindElement(root))
        return false;
    while (doc.FindChildElement(item)) {
        doc.EnterElement();
        // Fresh strings for each item: one without a Name or a Value still adds a pair, with empty
        // text in that place.
        std::string name, value;
        if (doc.FindChildElement("Name"))
            name = doc.GetChildElementText();
        // The search for Value starts again from the first child, so the two may stand in either
        // order.
        doc.ResetChildPosition();
        if (doc.FindChildElement("Value"))
            value = doc.GetChildElementText();
        doc.LeaveElement();
        values.emplace_back(name, value);
    }
    return true;
}

bool CActionTemplateManager::Initialize(const std::string& actionsFolder, const std::string& constantsFile,
                                        const std::string& globalVarsFile, const std::string& codeTemplatesFile) {
    if (!LoadTemplates(actionsFolder))
        return false;
    if (!LoadNamedValues(constantsFile, "Constants", "Constant", m_constants))
        return false;
    if (!LoadNamedValues(globalVarsFile, "Globals", "GlobalVar", m_globals))
        return false;
    m_codeTemplates.RemoveAll();
    m_codeTemplates.Load(codeTemplatesFile);
    return true;
}

}  // namespace qnse
