#include "screens/VRKScreenBase.h"

#include "common/QNXMLDocument.h"
#include "common/StringOrdering.h"
#include "model/base/XMLValues.h"
#include "screens/ScreenProject.h"

#include <memory>

namespace {

// The last program version whose group boxes were written without leaving their Control
// element: later controls of such a file stand inside the group box, and reading must stay
// there to find them.
const char* const kLastNestedGroupBoxVersion = "9.3.0.0";

bool FindChild(CQNXMLDocument& doc, const char* name) {
    doc.ResetChildPosition();
    return doc.FindChildElement(name);
}

bool ReadsAsNestedGroupBox(const CVRKCtrlBase& control) {
    if (control.GetType() != CTRL_TYPE_GROUPBOX)
        return false;
    const CScreenProject* project = CScreenProject::Current();
    const std::string version = project ? project->GetFileVersion() : std::string();
    return !version.empty() && CompareVersionStrings(version, kLastNestedGroupBoxVersion) <= 0;
}

} // namespace

int CVRKScreenBase::WriteXML(CQNXMLDocument& doc, int withLanguages) {
    RemoveUnusedMessages();
    doc.AddChildElement("Screen");
    doc.EnterElement();
    WriteXMLUInt(doc, "Type", uint32_t(m_nType));
    WriteXMLString(doc, "Name", m_strName);
    WriteXMLInt(doc, "BannerStyle", m_nBannerStyle);
    WriteXMLString(doc, "TemplateName", m_strTemplateName);
    WriteXMLInt(doc, "OverrideProjTheme", m_nOverrideProjTheme);
    m_style.WriteXML(doc);
    WriteTypeXML(doc);
    doc.AddChildElement("Events");
    doc.EnterElement();
    for (const auto& event : m_events)
        event->WriteXML(doc);
    doc.LeaveElement();
    doc.AddChildElement("Controls");
    doc.EnterElement();
    for (const auto& control : m_controls)
        control->WriteXML(doc, 0);
    doc.LeaveElement();
    if (withLanguages) {
        WriteXMLLanguages(doc, m_languages);
        AddMissingTypeMessages();
    }
    doc.LeaveElement();
    return 1;
}

int CVRKScreenBase::ReadXML(CQNXMLDocument& doc, int withLanguages) {
    if (doc.GetChildElementName() != "Screen" && !FindChild(doc, "Screen"))
        return 0;
    doc.EnterElement();

    uint32_t type;
    if (!ReadXMLULong(doc, "Type", type))
        return 0;
    m_nType = int(type);
    if (!ReadXMLString(doc, "Name", m_strName))
        return 0;
    ReadXMLInt(doc, "BannerStyle", m_nBannerStyle);
    ReadXMLString(doc, "TemplateName", m_strTemplateName);
    ReadXMLInt(doc, "OverrideProjTheme", m_nOverrideProjTheme);

    doc.ResetChildPosition();
    m_style.ReadXML(doc);
    doc.ResetChildPosition();
    ReadTypeXML(doc);

    if (FindChild(doc, "Events")) {
        m_events.RemoveAll();
        doc.EnterElement();
        while (doc.FindChildElement("Event")) {
            auto event = std::make_unique<CQNEvent>();
            if (event->ReadXML(doc))
                m_events.AddTail(event.release());
        }
        doc.LeaveElement();
    }

    std::vector<CVRKCtrlBase*> pendingFiles;
    if (FindChild(doc, "Controls")) {
        DestroyControlWindows();
        DeleteControls();
        doc.EnterElement();
        while (doc.FindChildElement("Control")) {
            doc.EnterElement();
            int32_t type = 0;
            const bool hasType = ReadXMLInt(doc, "Type", type);
            doc.LeaveElement();
            if (!hasType)
                continue;
            std::unique_ptr<CVRKCtrlBase> control(CVRKCtrlBase::CreateOfType(type));
            if (!control)
                continue;
            const int ok = ReadsAsNestedGroupBox(*control) ? control->ReadXMLBase(doc) : control->ReadXML(doc);
            if (!ok)
                continue;
            if (control->HasPendingFilePath())
                pendingFiles.push_back(control.get());
            AddControl(control.release());
        }
        doc.LeaveElement();
    }

    if (withLanguages) {
        if (FindChild(doc, "Languages")) {
            DeleteLanguages();
            doc.EnterElement();
            while (doc.FindChildElement("VRK70Messages")) {
                auto table = std::make_unique<CVRKLanguageFile>();
                if (table->ReadXML(doc))
                    m_languages.AddTail(table.release());
            }
            doc.LeaveElement();
        }
        AddMissingTypeMessages();
    }

    // Older files kept a scrolling text's file path in the control; it now lives in every
    // message table, where each language can name its own file.
    for (CVRKCtrlBase* control : pendingFiles) {
        const std::string path = control->TakePendingFilePath();
        control->SetScreen(this);
        for (const auto& table : m_languages)
            table->m_messages.AddTail(new CVRKMessageID("IDS_CTRL_SCROLLTEXT_FILE", path));
    }

    doc.LeaveElement();
    return 1;
}
