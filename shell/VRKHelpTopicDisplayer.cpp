/*
 * Finds help pages by topic name or action name and hands them to the current help viewer.
 * LoadTopicMap fills the topic list and stores the two help file names that the later calls build
 * their strings from, so it has to run before a page is shown. ShowTopic and built-in actions both
 * end in DisplayStrings, while plug-in actions go through the callbacks given to SetActionSources.
 */
#include "shell/VRKHelpTopicDisplayer.h"

#include "common/QNXMLDocument.h"
#include "platform/HelpViewer.h"
#include "platform/PathKind.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"


namespace {

bool Fail(const std::string& message) {
    ShowMessage(message, "Error", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Rewinds to the first child before searching, so ID and Path may stand in either order. A missing
// child gives an empty string.
std::string ChildText(CQNXMLDocument& doc, const char* name) {
    doc.ResetChildPosition();
    return doc.FindChildElement(name) ? doc.GetChildElementText() : std::string();
}

} // namespace

bool CVRKHelpTopicDisplayer::LoadTopicMap(const std::string& mapFile, const std::string& syncFile,
                                          const std::string& displayFile) {
    // Clearing the list and storing the names come before the checks, so a failed load leaves no
    // old topics but does leave usable file names.
    m_Topics.clear();
    m_strSyncFile = syncFile;
    m_strDisplayFile = displayFile;
    if (mapFile.empty())
        return Fail("Help topic ID filename is empty");
    if (!IsRegularFile(mapFile))
        return Fail("Help topic ID file does not exist: " + mapFile);
    CQNXMLDocument doc;
    if (!doc.LoadFile(mapFile) || !doc.IsWellFormed())
        return Fail("Invalid XML file: " + mapFile);
    doc.ResetToTop();
    if (!doc.FindElement("VRK7TopicIDMap"))
        return Fail("Invalid help topic ID file: " + mapFile);
    while (doc.FindChildElement("Topic")) {
        // Must be paired with LeaveElement: without it the next search for a Topic would run among
        // this topic's children.
        doc.EnterElement();
        CVRKHelpTopicID topic;
        topic.m_strID = ChildText(doc, "ID");
        topic.m_strPath = ChildText(doc, "Path");
        doc.LeaveElement();
        m_Topics.push_back(std::move(topic));
    }
    return true;
}

bool CVRKHelpTopicDisplayer::ShowTopic(const std::string& name) {
    for (const CVRKHelpTopicID& topic : m_Topics)
        if (topic.m_strID == name)
            return DisplayTopic(topic.m_strPath);
    return false;
}

bool CVRKHelpTopicDisplayer::DisplayTopic(const std::string& pagePath) {
    // The display string is file, "::", page, ">" and window name; the sync string stops after the
    // page.
    return DisplayStrings(m_strDisplayFile + "::" + pagePath + ">" + kWindowName, m_strSyncFile + "::" + pagePath,
                          false);
}

bool CVRKHelpTopicDisplayer::DisplayStrings(const std::string& display, const std::string& sync,
                                            bool syncOnlyWhenShown) {
    CHelpViewer* viewer = CHelpViewer::Current();
    if (!viewer)
        return false;
    const bool shown = viewer->DisplayTopic(display);
    // Topic pages are synced even when the viewer did not show them; action pages pass true and
    // are synced only after success.
    if (shown || !syncOnlyWhenShown)
        viewer->SyncTopic(display, sync);
    return shown;
}

void CVRKHelpTopicDisplayer::SetActionSources(ActionLookup lookup, PluginActionHelp pluginHelp) {
    m_lookup = std::move(lookup);
    m_pluginHelp = std::move(pluginHelp);
}

bool CVRKHelpTopicDisplayer::ShowActionHelp(const std::string& name) {
    // Without a lookup callback every action counts as unknown and is reported as having no topic.
    const std::optional<CActionHelpSource> action = m_lookup ? m_lookup(name) : std::nullopt;
    if (!action)
        return Fail("The action \"" + name + "\" does not have a help topic");
    // This one action's page is named with an underscore; other actions keep their dots in the
    // file name.
    const std::string page = AsciiEqualNoCase(name, "Tree.CollapseNode") ? "Tree_CollapseNode" : name;
    if (action->m_nSourceKind == CActionHelpSource::builtIn) {
        const std::string path = "/Program_Reference/Actions/" + page + ".htm";
        return DisplayStrings(m_strDisplayFile + "::" + path + ">" + kWindowName, m_strSyncFile + "::" + path, true);
    }
    if (action->m_nSourceKind == CActionHelpSource::pluginSupplied && m_pluginHelp) {
        const std::optional<bool> shown = m_pluginHelp(action->m_strPluginPath, name);
        // Only an answer of false is reported. An empty answer, a missing callback or another
        // source kind falls through to true.
        if (shown && !*shown)
            return Fail("Help could not be displayed for that topic.");
    }
    return true;
}
