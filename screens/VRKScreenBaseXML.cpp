/*
 * Moves a screen between memory and its XML form and holds the field table that the XML and
 * archive code share. WriteXML puts fields, style, type-specific part, events, controls and, on
 * request, the message tables into one Screen element. ReadXML looks up the Events, Controls and
 * Languages sections by name and replaces what the screen held only for a section that is present.
 * An event or control that can't be read doesn't fail the load: it is marked in the document and
 * listed in m_readLeftOut with a reason. ReadXML returns 0 only when there is no Screen element or
 * the field table can't be read.
 */
#include "screens/VRKScreenBase.h"

#include "common/QNXMLDocument.h"
#include "common/StringOrdering.h"
#include "model/base/FieldTable.h"
#include "model/base/XMLLeftOut.h"
#include "screens/ScreenProject.h"

#include <memory>

namespace {

// The last program version whose group boxes were written without leaving their Control
// element: later controls of such a file stand inside the group box, and reading must stay
// there to find them.
const char* const kLastNestedGroupBoxVersion = "9.3.0.0";

// The rewind makes the search start at the first child, so a section is found even if an earlier
// read moved past it.
bool FindChild(CQNXMLDocument& doc, const char* name) {
    doc.ResetChildPosition();
    return doc.FindChildElement(name);
}

// The limit itself counts as nested, hence <= 0. Without a current project, or with an empty file
// version, the answer is false and the group box is read like other controls.
bool ReadsAsNestedGroupBox(const CVRKCtrlBase& control) {
    if (control.GetType() != CTRL_TYPE_GROUPBOX)
        return false;
    const CScreenProject* project = CScreenProject::Current();
    const std::string version = project ? project->GetFileVersion() : std::string();
    return !version.empty() && CompareVersionStrings(version, kLastNestedGroupBoxVersion) <= 0;
}

} // namespace

const CFieldTable<CVRKScreenBase>& CVRKScreenBase::Fields() {
    using S = CVRKScreenBase;
    using Table = CFieldTable<S>;
    static const Table fields = {
        Table::ArchiveVersion{1},
        {"Type", &S::m_nType, EFieldText::Unsigned, field::kRequired},
        {"Name", &S::m_strName, field::kRequired},
        {"BannerStyle", &S::m_nBannerStyle},
        {"TemplateName", &S::m_strTemplateName},
        {"OverrideProjTheme", &S::m_nOverrideProjTheme},
        // Page states are editor state; the setup built from the archive has no use for them.
        Table::Custom{nullptr, nullptr,
                      [](CArchive& ar, S& screen) {
                          if (ar.IsLoading()) {
                              ar >> screen.m_nLastEventsPage >> screen.m_nLastPropPage;
                              return;
                          }
                          const CScreenProject* project = CScreenProject::Current();
                          const bool building = project && project->IsBuildRunning();
                          // Zeros are written rather than nothing, because loading reads two
                          // values in every case and would otherwise take the data that follows
                          // for page numbers.
                          ar << uint32_t(building ? 0 : screen.m_nLastEventsPage)
                             << uint32_t(building ? 0 : screen.m_nLastPropPage);
                      }},
    };
    return fields;
}

int CVRKScreenBase::WriteXML(CXMLOutput out, int withLanguages) {
    // Saving changes the screen itself: unused messages go first, so that the language tables
    // written below no longer carry them.
    RemoveUnusedMessages();
    out.Open("Screen");
    Fields().WriteXML(out, *this);
    m_style.WriteXML(out);
    WriteTypeXML(out);
    out.Open("Events");
    for (const auto& event : m_events)
        event->WriteXML(out);
    out.Close();
    out.Open("Controls");
    for (const auto& control : m_controls)
        control->WriteXML(out, 0);
    out.Close();
    if (withLanguages) {
        WriteXMLLanguages(out, m_languages);
        // Runs after the tables are written, so what it adds stays in memory and out of this
        // output.
        AddMissingTypeMessages();
    }
    out.Close();
    return 1;
}

int CVRKScreenBase::ReadXML(CQNXMLDocument& doc, int withLanguages) {
    if (doc.GetChildElementName() != "Screen" && !FindChild(doc, "Screen"))
        return 0;
    doc.EnterElement();
    // The list describes one read only; entries of an earlier load must not show up again.
    m_readLeftOut.clear();
    if (!Fields().ReadXML(doc, *this)) {
        doc.LeaveElement();
        return 0;
    }

    m_style.ReadXML(doc);
    // The style's reader may have moved the child position, and the type's reader is to start from
    // the first child.
    doc.ResetChildPosition();
    ReadTypeXML(doc);

    if (FindChild(doc, "Events")) {
        m_events.RemoveAll();
        doc.EnterElement();
        size_t index = 0;
        while (doc.FindChildElement("Event")) {
            ++index;
            // Taken before the event's reader moves the cursor. The child position also serves to
            // mark the element if it is left out.
            const uint32_t parent = doc.GetParentPosition(), current = doc.GetPosition(),
                           child = doc.GetChildPosition();
            auto event = std::make_unique<CQNEvent>();
            if (event->ReadXML(doc)) {
                m_events.AddTail(event.release());
                continue;
            }
            // The event's reader may stop anywhere inside its element.
            doc.SetPositions(parent, current, child);
            MarkLeftOutElement(doc, child);
            const std::string& name = event->m_strName;
            // The index counts unreadable events too, so it gives the place in the file: a third
            // event named Start without a script is listed as Event 3 "Start".
            m_readLeftOut.push_back({"Event " + std::to_string(index) + (name.empty() ? "" : " \"" + name + "\""),
                                     name.empty() ? "it has no Name" : "it has no Script"});
        }
        doc.LeaveElement();
    }

    // Controls whose file path still has to move into the message tables. That must wait until the
    // Languages section is read, because reading it replaces the tables.
    std::vector<CVRKCtrlBase*> pendingFiles;
    if (FindChild(doc, "Controls")) {
        DiscardControlWindows();
        DeleteControls();
        doc.EnterElement();
        size_t index = 0;
        while (doc.FindChildElement("Control")) {
            ++index;
            const uint32_t parent = doc.GetParentPosition(), current = doc.GetPosition(),
                           child = doc.GetChildPosition();
            // The type must be known before an object can be created, so the element is entered
            // for a look and left again before the control reads itself. The ID is needed only to
            // name a control that is left out.
            doc.EnterElement();
            int32_t type = 0, id = 0;
            const bool hasType = ReadXMLInt(doc, "Type", type);
            const bool hasID = ReadXMLInt(doc, "ID", id);
            doc.LeaveElement();
            // Left out, a control is lost at the next save: each one is named for the load's
            // problems.
            auto leaveOut = [&](const char* why) {
                MarkLeftOutElement(doc, child);
                std::string item = "Control " + std::to_string(index) + " (ID " +
                                   (hasID ? std::to_string(id) : std::string("none")) + ", Type " +
                                   (hasType ? std::to_string(type) : std::string("none")) + ")";
                // A fourth control with ID 12 but no type is listed as "Control 4 (ID 12, Type
                // none)".
                m_readLeftOut.push_back({std::move(item), why});
            };
            if (!hasType) {
                leaveOut("it has no Type");
                continue;
            }
            std::unique_ptr<CVRKCtrlBase> control(CVRKCtrlBase::CreateOfType(type));
            if (!control) {
                leaveOut("its Type names no control type");
                continue;
            }
            const int ok = ReadsAsNestedGroupBox(*control) ? control->ReadXMLBase(doc) : control->ReadXML(doc);
            if (!ok) {
                // The failed reader may have stopped anywhere; going back lets the loop carry on
                // with the control after this one.
                doc.SetPositions(parent, current, child);
                leaveOut("it could not be read");
                continue;
            }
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
                // A table that can't be read is freed at the end of its turn, and the loop goes on
                // with the next.
                auto table = std::make_unique<CVRKLanguageFile>();
                if (table->ReadXML(doc))
                    m_languages.AddTail(table.release());
            }
            doc.LeaveElement();
        }
        // Also needed when the file has no Languages section, since the tables the screen already
        // had then stay in use.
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
