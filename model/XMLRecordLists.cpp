/*
 * Writes and reads object lists as a named list element with one child element per record. The
 * four plain record types share two templates: WriteRecordList walks the list, while
 * ReadRecordList refills it through ForEachItem, which moves the document's cursor and calls back
 * for each item. Screens go through ReadXMLScreens instead, because their list can be refused as a
 * whole. The readers share the cursor of one document, so a reader that enters a list element
 * leaves it again before it returns.
 */
#include "model/XMLRecordLists.h"

#include "actions/ActionPluginInfo.h"
#include "actions/ActionPluginManager.h"
#include "common/QNEvent.h"
#include "common/QNXMLDocument.h"
#include "model/DuringInstallingScreenData.h"
#include "model/PrimerFile.h"
#include "model/SetupDependency.h"
#include "model/base/XMLLeftOut.h"
#include "model/base/XMLValues.h"
#include "screens/VRKScreenBase.h"

namespace {

template <class T>
bool WriteRecordList(CXMLOutput out, const CObjectList<T>& list, const char* listName) {
    if (!out.Open(listName))
        return false;
    bool ok = true;
    for (const auto& record : list) {
        if (!record->WriteXML(out)) {
            ok = false;
            break;
        }
    }
    // Reached after a failed record too, so the element opened above is closed on either path.
    out.Close();
    return ok;
}

// Builds a line such as "Event 3 of Events could not be read."; with a null problems the failure
// shows only in the reader's result.
void Report(XMLReadProblems* problems, const char* itemName, size_t index, const char* listName,
            const std::string& why) {
    if (problems)
        problems->push_back(std::string(itemName) + " " + std::to_string(index) + " of " +
                            listName + " " + why);
}

// Visits every item element of the list element in document order. visit gets the item's number
// (from 1) and reads the item at the child position; the search for the next item continues
// after this one wherever the item's reader left the cursor.
template <class Visit>
void ForEachItem(CQNXMLDocument& doc, const char* listName, const char* itemName, Visit visit) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement(listName) || !doc.EnterElement())
        return;
    size_t index = 0;
    while (doc.FindChildElement(itemName)) {
        // All three positions are kept, because a reader that enters the item changes the parent
        // and current positions as well as the child.
        const uint32_t parent = doc.GetParentPosition();
        const uint32_t current = doc.GetPosition();
        const uint32_t item = doc.GetChildPosition();
        visit(++index);
        doc.SetPositions(parent, current, item);
    }
    doc.LeaveElement();
}

template <class T, class Read>
bool ReadRecordList(CQNXMLDocument& doc, CObjectList<T>& list, const char* listName,
                    const char* itemName, XMLReadProblems* problems, Read read) {
    list.RemoveAll();
    bool ok = true;
    ForEachItem(doc, listName, itemName, [&](size_t index) {
        // The record joins the list before it is read, so a failed one keeps its place and the
        // third record is still the third item element.
        T* record = list.AddTail(new T);
        if (!read(*record)) {
            ok = false;
            Report(problems, itemName, index, listName, "could not be read.");
        }
    });
    return ok;
}

} // namespace

std::string DroppedRecordText(const std::string& item, size_t index, const std::string& name,
                              const std::string& place, const std::string& why) {
    std::string text = item + " " + std::to_string(index);
    // Without a name the quotes go too, as in "Screen 2 of ...".
    if (!name.empty())
        text += " \"" + name + "\"";
    return text + " of " + place + " was left out: " + why + ".";
}

bool WriteXMLEventList(CXMLOutput out, const CObjectList<CQNEvent>& list) {
    return WriteRecordList(out, list, "Events");
}

bool WriteXMLPrimerFiles(CXMLOutput out, const CObjectList<CPrimerFile>& list) {
    return WriteRecordList(out, list, "PrimerFiles");
}

bool WriteXMLDependencyModules(CXMLOutput out, const CObjectList<CSetupDependency>& list) {
    return WriteRecordList(out, list, "DependencyModules");
}

bool WriteXMLActionPlugins(CXMLOutput out, const CObjectList<CActionPluginInfo>& list) {
    return WriteRecordList(out, list, "ActionPlugins");
}

bool ReadXMLEventList(CQNXMLDocument& doc, CObjectList<CQNEvent>& list, XMLReadProblems* problems) {
    return ReadRecordList(doc, list, "Events", "Event", problems,
                          [&](CQNEvent& event) { return event.ReadXML(doc); });
}

bool ReadXMLPrimerFiles(CQNXMLDocument& doc, CObjectList<CPrimerFile>& list,
                        XMLReadProblems* problems) {
    return ReadRecordList(doc, list, "PrimerFiles", "PrimerFile", problems,
                          [&](CPrimerFile& file) { return file.ReadXML(doc); });
}

bool ReadXMLDependencyModules(CQNXMLDocument& doc, CObjectList<CSetupDependency>& list,
                              XMLReadProblems* problems) {
    return ReadRecordList(doc, list, "DependencyModules", "Dependency", problems,
                          [&](CSetupDependency& module) { return module.ReadXML(doc); });
}

bool ReadXMLActionPlugins(CQNXMLDocument& doc, CObjectList<CActionPluginInfo>& list,
                          const CActionPluginManager* installed, XMLReadProblems* problems) {
    return ReadRecordList(
        doc, list, "ActionPlugins", "Plugin", problems, [&](CActionPluginInfo& plugin) {
            // The lookup below needs the relative path, so the element is read first. The result
            // is only kept here: a plug-in whose reading failed is still looked up by the path it
            // holds.
            const bool read = plugin.ReadXML(doc);
            if (const CActionPluginInfo* found =
                    installed ? installed->FindPlugin(plugin.m_strRelativePath) : nullptr) {
                plugin.m_strFilePath = found->m_strFilePath;
                plugin.m_strName = found->m_strName;
            }
            return read;
        });
}

bool WriteXMLScreenList(CXMLOutput out, CObjectList<CVRKScreenBase>& screens,
                        const std::string& name) {
    if (!out.Open(name))
        return false;
    for (const auto& screen : screens)
        screen->WriteXML(out, 1);
    out.Close();
    return true;
}

bool ReadXMLScreenList(CQNXMLDocument& doc, CObjectList<CVRKScreenBase>& screens,
                       const std::string& name, bool whileInstalling, XMLReadProblems* problems) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement(name)) {
        screens.RemoveAll();
        return true;
    }
    // Noted before entering, since the child position then moves on to the list's own children,
    // and MarkLeftOutElement needs the list element itself.
    const uint32_t list = doc.GetChildPosition();
    if (!doc.EnterElement()) {
        screens.RemoveAll();
        return true;
    }
    std::string error;
    // error receives the reason when the whole list is refused, while problems collects the single
    // screens left out of a list that is kept.
    const bool ok = ReadXMLScreens(doc, whileInstalling, screens, error, name, problems);
    // Comes before the test of ok, so that the cursor is back at the caller's level after a
    // refusal too.
    doc.LeaveElement();
    if (!ok) {
        // The list is refused whole and said so: what it holds is no further news.
        MarkLeftOutElement(doc, list);
        if (problems)
            problems->push_back(error);
    }
    return ok;
}
