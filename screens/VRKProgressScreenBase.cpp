#include "screens/VRKProgressScreenBase.h"

#include "common/QNXMLDocument.h"
#include "platform/NumberText.h"

#include <vector>
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKScreenNavigateBtnsBase.h"

VRK_IMPLEMENT_SERIAL(CVRKProgressScreenBase, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr const char* kCancelMessageID = "IDS_CTRL_BUTTON_CANCEL";
constexpr const char* kModeElement = "IsWhileInstallingMode";
} // namespace

void CVRKProgressScreenBase::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << int32_t(m_nWhileInstallingMode);
    } else {
        int32_t version = 0, mode = 0;
        ar >> version >> mode;
        m_nWhileInstallingMode = mode;
    }
    CVRKScreenBase::Serialize(ar);
}

void CVRKProgressScreenBase::CreateDefaults() {
    CVRKScreenBase::CreateDefaults();
    auto* cancel = new CVRKCtrlButton;
    cancel->SetID(NAV_BUTTON_CANCEL);
    cancel->SetFTButton(1);
    cancel->SetTabOrder(-10);
    cancel->SetText(GetExpandedMessage(kCancelMessageID));
    AddControl(cancel);
    m_nWhileInstallingMode = 0;
}

void CVRKProgressScreenBase::CreateDefaultEvents() {
    if (m_nWhileInstallingMode) {
        AddEventIfMissing("On Preload", "", "");
        AddEventIfMissing("On Progress", "number e_Stage, string e_CurrentItemText, number e_CurrentItemPct, number e_StagePct",
                          "");
        AddEventIfMissing("On Cancel", "", "");
        RemoveEventsNotIn({"On Preload", "On Progress", "On Cancel"});
        return;
    }
    std::vector<std::string> names{"On Preload", "On Start", "On Finish", "On Cancel"};
    for (const std::string& name : names)
        AddEventIfMissing(name, "", "");
    if (m_nHasCtrlMessages) {
        AddEventIfMissing("On Ctrl Message", "number e_CtrlID, number e_MsgID, table e_Details", "");
        names.push_back("On Ctrl Message");
    }
    RemoveEventsNotIn(names);
}

void CVRKProgressScreenBase::SetWhileInstallingMode(int mode) {
    if (mode == m_nWhileInstallingMode)
        return;
    m_nWhileInstallingMode = mode;
    CreateDefaultEvents();
}

void CVRKProgressScreenBase::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kCancelMessageID, "Cancel");
}

void CVRKProgressScreenBase::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    auto* cancel = dynamic_cast<CVRKCtrlButton*>(FindControl(NAV_BUTTON_CANCEL));
    if (!cancel)
        return;
    const std::string text = GetExpandedMessage(kCancelMessageID);
    const int need =
        CVRKScreenNavigateBtnsBase::MeasureFooterButton(canvas, *cancel, *this, m_footerRect, text);
    const int w = CVRKScreenNavigateBtnsBase::FooterButtonWidth(need, m_footerRect.Width());
    const int y = m_footerRect.top + (m_footerRect.Height() - kFooterButtonHeight) / 2;
    const int x = m_footerRect.right - 15;
    cancel->StoreRect({x - w, y, x, y + kFooterButtonHeight});
    cancel->SetText(text);
}

void CVRKProgressScreenBase::OnCtrlMessage(CScreenCtrlMsg* message) {
    if (message && message->m_nCtrlID == NAV_BUTTON_CANCEL) {
        message->m_nHandled = 1;
        // Cancel ends the preview as it ends the installer, with or without an event.
        if (message->m_nMsgID == CTRLMSG_CLICKED) {
            RunPreviewEvent("On Cancel");
            if (m_pCanvas && m_pCanvas->IsWindow())
                m_pCanvas->Close();
        }
    }
    CVRKScreenBase::OnCtrlMessage(message);
}

int CVRKProgressScreenBase::ReadXML(CQNXMLDocument& doc, int withLanguages) {
    const int ok = CVRKScreenBase::ReadXML(doc, withLanguages);
    CreateDefaultEvents();
    return ok;
}

int CVRKProgressScreenBase::ReadTypeXML(CQNXMLDocument& doc) {
    doc.ResetChildPosition();
    if (doc.FindChildElement(kModeElement))
        m_nWhileInstallingMode = TextToInt32(doc.GetChildElementText());
    return 1;
}

int CVRKProgressScreenBase::WriteTypeXML(CXMLOutput out) {
    out.AddNumber(kModeElement, m_nWhileInstallingMode);
    return 1;
}
