#include "screens/VRKScreenBase.h"

#include "model/base/FieldTable.h"
#include "model/base/SessionVariableManager.h"
#include "screens/ScreenProject.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

VRK_IMPLEMENT_SERIAL(CVRKScreenBase, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

std::atomic<uint64_t> g_nextScreenIdentity{1};

} // namespace

CVRKScreenBase::CVRKScreenBase() : m_nIdentity(g_nextScreenIdentity++) { ResetBaseFields(); }

CVRKScreenBase::~CVRKScreenBase() {
    CVRKScreenBase::Clear();
    m_pControlConstants.reset();
}

void CVRKScreenBase::ResetBaseFields() {
    m_nLastEventsPage = 0;
    m_nLastPropPage = 0;
    m_nType = -1;
    m_strName.clear();
    m_nBannerStyle = 2;
    m_strTemplateName.clear();
    m_languageManager.SetLanguageList(&m_languages);
    m_screenRect = CRect{};
    m_nOverrideProjTheme = 0;
    m_nRightToLeft = 0;
}

void CVRKScreenBase::CreateDefaults() {
    Clear();
    ResetBaseFields();
    CreateDefaultEvents();
}

void CVRKScreenBase::Clear() {
    DiscardControlWindows();
    DeleteControls();
    m_events.RemoveAll();
    DeleteLanguages();
}

void CVRKScreenBase::DestroyControlWindows() { DiscardControlWindows(); }

void CVRKScreenBase::DiscardControlWindows() {
    for (const auto& control : m_controls)
        control->DestroyPreviewWindow();
    m_headerFont.reset();
    m_subheaderFont.reset();
}

void CVRKScreenBase::DeleteControls() {
    m_pFocusedWindow = nullptr;
    m_controls.RemoveAll();
}

void CVRKScreenBase::DeleteLanguages() {
    m_languageManager.SetSelectedLanguage(nullptr);
    m_languages.RemoveAll();
}

CVRKCtrlBase* CVRKScreenBase::AddControl(CVRKCtrlBase* control) {
    control->SetScreen(this);
    return m_controls.AddTail(control);
}

CVRKCtrlBase* CVRKScreenBase::FindControl(int id) const {
    for (const auto& control : m_controls)
        if (control->GetID() == id)
            return &*control;
    return nullptr;
}

void CVRKScreenBase::GetScrollingTextFileIDs(std::vector<CScrollingTextFileID>& ids) const {
    // The message of a custom screen's scrolling text carries the control's ordinal.
    static constexpr const char* kFileID = "IDS_CTRL_SCROLLTEXT_FILE";
    static constexpr int kScrollingTextID = 400;
    if (m_nType == SCREEN_TYPE_SCROLLINGTEXT || m_nType == SCREEN_TYPE_LICENSE) {
        const CVRKCtrlBase* control = FindControl(kScrollingTextID);
        if (control && control->LoadsTextFromFile())
            ids.push_back({kFileID, control->ShowsHtml()});
    } else if (m_nType == SCREEN_TYPE_CUSTOM || m_nType == SCREEN_TYPE_CUSTOM_PROGRESS) {
        for (const auto& control : m_controls)
            if (control->GetType() == CTRL_TYPE_SCROLLTEXT && control->LoadsTextFromFile()) {
                char id[48];
                std::snprintf(id, sizeof id, "%s_%02d", kFileID, control->GetIndex());
                ids.push_back({id, control->ShowsHtml()});
            }
    }
}

CRect CVRKScreenBase::GetScreenRect() {
    if (m_style.m_nScreenWidth != 0)
        m_screenRect.right = m_screenRect.left + m_style.m_nScreenWidth;
    if (m_style.m_nScreenHeight != 0)
        m_screenRect.bottom = m_screenRect.top + m_style.m_nScreenHeight;
    return m_screenRect;
}

std::string CVRKScreenBase::GetTypeName(int type) {
    switch (type) {
    case SCREEN_TYPE_STATICTEXT: return "Static Text";
    case SCREEN_TYPE_SCROLLINGTEXT: return "Scrolling Text";
    case SCREEN_TYPE_INSTALLFOLDER: return "Select Install Folder";
    case SCREEN_TYPE_SHORTCUTFOLDER: return "Select Shortcut Folder";
    case SCREEN_TYPE_EDITFIELDS: return "Edit Fields";
    case SCREEN_TYPE_LICENSE: return "License Agreement";
    case SCREEN_TYPE_PROGRESSBARS: return "Progress Bars";
    case SCREEN_TYPE_RADIOBUTTONS: return "Radio Buttons";
    case SCREEN_TYPE_COMBOBOXES: return "Combo Boxes";
    case SCREEN_TYPE_SELECTPACKAGES: return "Select Packages";
    case SCREEN_TYPE_CHECKBOXES: return "Check Boxes";
    case SCREEN_TYPE_SCROLLINGTEXTPROGRESS: return "Scrolling Text Progress";
    case SCREEN_TYPE_LISTBOX: return "List Box";
    case SCREEN_TYPE_BUTTONS: return "Buttons";
    case SCREEN_TYPE_CUSTOM: return "Custom";
    case SCREEN_TYPE_CUSTOM_PROGRESS: return "Custom Progress";
    default: return "Unknown Screen";
    }
}

CQNEvent* CVRKScreenBase::FindEvent(const std::string& name) const {
    for (const auto& event : m_events)
        if (event->m_strName == name)
            return &*event;
    return nullptr;
}

void CVRKScreenBase::AddEventIfMissing(const std::string& name, const std::string& args, const std::string& script) {
    if (!FindEvent(name))
        m_events.AddTail(new CQNEvent(name, script, args));
}

void CVRKScreenBase::RemoveEventsNotIn(const std::vector<std::string>& names) {
    if (names.empty())
        return;
    for (size_t i = m_events.GetCount(); i-- > 0;)
        if (std::find(names.begin(), names.end(), m_events[i]->m_strName) == names.end())
            m_events.RemoveAt(i);
}

void CVRKScreenBase::ExpandSessionVariables(const CSessionVariableManager& variables) {
    m_strName = variables.ExpandSessionVariables(m_strName);
    for (const auto& event : m_events)
        event->m_strScript = variables.ExpandSessionVariables(event->m_strScript);
    for (const auto& table : m_languages)
        for (const auto& message : table->m_messages)
            message->m_strText = variables.ExpandSessionVariables(message->m_strText);
}

void CVRKScreenBase::Serialize(CArchive& ar) {
    Fields().Serialize(ar, *this);
    if (ar.IsStoring()) {
        m_controls.Serialize(ar);
        m_events.Serialize(ar);
        m_languages.Serialize(ar);
        m_style.Serialize(ar);
        return;
    }
    DiscardControlWindows();
    DeleteControls();
    m_events.RemoveAll();
    DeleteLanguages();
    m_controls.Serialize(ar);
    for (const auto& control : m_controls)
        control->SetScreen(this);
    m_events.Serialize(ar);
    m_languages.Serialize(ar);
    CreateDefaultEvents();
    m_style.Serialize(ar);
}
