// Screens that come from outside the project's lists: the screen of a screen data file (the
// gallery, the default screens of a new project) and the copy that a preview runs on.
#include "model/document/DesignDoc.h"

#include "common/QNUniqueNameGenerator.h"
#include "common/QNXMLDocument.h"
#include "model/ScreenFactory.h"
#include "platform/Archive.h"
#include "platform/FileFind.h"
#include "platform/NumberText.h"

#include <memory>

namespace {

// Where a screen data file's Screen element stands; false without the root, the Screen or
// its Type.
bool FindScreenElement(CQNXMLDocument& doc) {
    doc.ResetToTop();
    return doc.FindElement("VRK7ScreenData") && doc.FindChildElement("Screen");
}

} // namespace

bool CDesignDoc::LoadScreenDataFile(CObjectList<CVRKScreenBase>* list, const std::string& path,
                                    bool whileInstalling) {
    if (!list || path.empty() || !PathExists(path))
        return false;
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !FindScreenElement(doc))
        return false;
    doc.EnterElement();
    const bool hasType = doc.FindChildElement("Type");
    const std::string typeText = hasType ? doc.GetChildElementText() : std::string();
    doc.LeaveElement();
    if (!hasType)
        return false;
    const int32_t type = TextToInt32(typeText);
    std::unique_ptr<CVRKScreenBase> screen(type > 0 ? CreateScreenObject(unsigned(type), whileInstalling) : nullptr);
    if (!screen)
        return false;
    // The file's own Screen element is read again from the top, as the screen lists read theirs.
    FindScreenElement(doc);
    if (!screen->ReadXML(doc, 0))
        return false;

    std::vector<std::string> names;
    for (const auto& other : *list)
        names.push_back(other->GetName());
    // A second "Welcome" becomes "Welcome 2", then "Welcome 3".
    const CQNUniqueNameGenerator unique(" ", "", 1, 2);
    screen->SetName(unique.GetUniqueName(screen->GetName(), names));

    std::string title = path.substr(path.find_last_of("/\\") + 1);
    if (const size_t dot = title.rfind('.'); dot != std::string::npos)
        title.erase(dot);
    screen->SetTemplateName(title);
    screen->UpdateLanguages(&m_Languages);
    list->AddTail(screen.release());
    return true;
}

std::unique_ptr<CVRKScreenBase> CDesignDoc::MakePreviewCopy(CVRKScreenBase& screen) {
    std::vector<uint8_t> buffer;
    buffer.reserve(8192);
    {
        CArchive store(buffer, CArchive::store);
        screen.Serialize(store);
    }
    std::unique_ptr<CVRKScreenBase> copy(
        CreateScreenObject(unsigned(screen.GetType()), screen.IsWhileInstallingMode() != 0));
    if (!copy)
        throw CArchiveException(CArchiveException::badClass,
                                "Screen type " + std::to_string(screen.GetType()) + " cannot be made.");
    CArchive load(buffer, CArchive::load);
    copy->Serialize(load);

    SetBuiltInConstants();
    copy->ExpandSessionVariables(m_BuiltInConstants);
    m_Themes.ApplyThemeToScreen(copy.get(), nullptr);

    int primary = 9;
    std::vector<uint8_t> wanted{1};
    if (m_CurrentLanguage.m_nPrimary != -1) {
        primary = m_CurrentLanguage.m_nPrimary;
        wanted = m_CurrentLanguage.m_secondary;
    } else if (!copy->GetLanguages().IsEmpty()) {
        primary = copy->GetLanguages()[0]->m_language.m_nPrimary;
        wanted = copy->GetLanguages()[0]->m_language.m_secondary;
    }
    copy->GetLanguageManager().SelectLanguage(primary, wanted);
    return copy;
}
