/*
 * Keeps the list of progress screens and the show-progress flag in step with the archive and the
 * project's XML. A field table writes both parts and reads the flag, while the XML screens go
 * through ReadXMLScreens, which can report what it drops. That function builds a separate list and
 * hands it over only at the end, so a failed read leaves the caller's screens alone.
 */
#include "model/DuringInstallingScreenData.h"

#include "common/QNXMLDocument.h"
#include "model/ScreenFactory.h"
#include "model/base/FieldTable.h"
#include "model/base/XMLLeftOut.h"
#include "platform/NumberText.h"

#include <memory>

VRK_IMPLEMENT_SERIAL(CDuringInstallingScreenData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CDuringInstallingScreenData::Reset() {
    m_screens.RemoveAll();
    m_nShowProgress = 1;
}

namespace {

using D = CDuringInstallingScreenData;
using Table = CFieldTable<D>;
// The screens are read by CDuringInstallingScreenData::ReadXML, which reports what it drops.
const Table kFields = {
    Table::ArchiveVersion{1},
    {"ShowProgress", &D::m_nShowProgress},
    Table::Custom{[](CXMLOutput out, const D& d) {
                      out.Open("Screens");
                      for (const auto& screen : d.GetScreens())
                          screen->WriteXML(out, 1);
                      out.Close();
                  },
                  nullptr,
                  [](CArchive& ar, D& d) {
                      // Loading first empties the list, so screens held before do not mix with
                      // those of the archive.
                      if (ar.IsLoading())
                          d.GetScreens().RemoveAll();
                      d.GetScreens().Serialize(ar);
                  }},
};

} // namespace

void CDuringInstallingScreenData::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

bool CDuringInstallingScreenData::WriteXML(CXMLOutput out) const {
    out.Open("DuringInstScreenData");
    kFields.WriteXML(out, *this);
    out.Close();
    return true;
}

bool CDuringInstallingScreenData::ReadXML(CQNXMLDocument& doc, XMLReadProblems* problems, const std::string& place) {
    m_strError.clear();
    if (!FindXMLElement(doc, "DuringInstScreenData"))
        return true;
    doc.EnterElement();
    // The flag is read before the screens, so it has its new value even when the screen list then
    // fails.
    kFields.ReadXML(doc, *this);
    bool ok = true;
    if (doc.FindChildElement("Screens")) {
        doc.EnterElement();
        // The result is kept rather than returned at once, because both elements entered above
        // must be left on failure too.
        ok = ReadXMLScreens(doc, true, m_screens, m_strError, place, problems);
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return ok;
}

// Reads each Type and Name first, then lets the factory make the object and the object read its
// own element. Losses collect in a local list until the end, so the early return for a type that
// cannot be made adds nothing to problems.
bool ReadXMLScreens(CQNXMLDocument& doc, bool whileInstalling, CObjectList<CVRKScreenBase>& screens,
                    std::string& error, const std::string& place, XMLReadProblems* problems) {
    CObjectList<CVRKScreenBase> read;
    XMLReadProblems dropped;
    size_t index = 0;
    doc.ResetChildPosition();
    while (doc.FindChildElement("Screen")) {
        // Counts every Screen element from 1, dropped ones included: if the second of three has no
        // Type, the report says 2 and the list ends with the other two at most.
        ++index;
        const uint32_t element = doc.GetChildPosition();
        doc.EnterElement();
        doc.ResetChildPosition();
        const bool hasType = doc.FindChildElement("Type");
        const std::string typeText = hasType ? doc.GetChildElementText() : std::string();
        // The search starts again from the first child, so Name is found whether it stands before
        // or after Type.
        doc.ResetChildPosition();
        const std::string name = doc.FindChildElement("Name") ? doc.GetChildElementText() : std::string();
        doc.LeaveElement();
        auto drop = [&](const std::string& why) {
            // The element is both described and marked by its saved position, as the document has
            // moved on since it was found.
            dropped.push_back(DroppedRecordText("Screen", index, name, place, why));
            MarkLeftOutElement(doc, element);
        };
        if (!hasType) {
            drop("it has no Type");
            continue;
        }
        const uint32_t type = TextToUInt32(typeText);
        if (!IsScreenTypeNumber(type)) {
            drop("its Type names no screen type");
            continue;
        }
        // Owned here until it has read its element; a refused screen is deleted at the end of the
        // round.
        std::unique_ptr<CVRKScreenBase> screen(CreateScreenObject(type, whileInstalling));
        if (!screen) {
            error = "Screen type " + std::to_string(type) +
                    " is not available, so the screen list cannot be read.";
            return false;
        }
        // A screen that refuses its element may leave the document anywhere inside it.
        const uint32_t parent = doc.GetParentPosition(), current = doc.GetPosition(),
                       child = doc.GetChildPosition();
        if (screen->ReadXML(doc, 1)) {
            // The controls and event scripts the screen left out are lost at the next save too.
            const std::string screenText =
                "Screen " + std::to_string(index) + (name.empty() ? "" : " \"" + name + "\"") + " of " + place;
            // With index 2, the name Copy and the default place, an entry reads: item of Screen 2
            // "Copy" of DuringInstScreenData was left out: why.
            for (const CVRKScreenBase::ReadLeftOut& left : screen->GetReadLeftOut())
                dropped.push_back(left.item + " of " + screenText + " was left out: " + left.why + ".");
            read.AddTail(screen.release());
        } else {
            // Back to the position before the read, so that the loop goes on with the next Screen
            // of the same list.
            doc.SetPositions(parent, current, child);
            drop("it could not be read");
        }
    }
    screens = std::move(read);
    if (problems)
        problems->insert(problems->end(), dropped.begin(), dropped.end());
    return true;
}
