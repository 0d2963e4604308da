#include "shell/VRKHelpTopicDisplayer.h"

#include "common/QNXMLDocument.h"
#include "platform/HelpViewer.h"
#include "platform/Prompt.h"

#include <filesystem>

namespace {

bool Fail(const std::string& message) {
    ShowMessage(message, "Error", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

std::string ChildText(CQNXMLDocument& doc, const char* name) {
    doc.ResetChildPosition();
    return doc.FindChildElement(name) ? doc.GetChildElementText() : std::string();
}

} // namespace

bool CVRKHelpTopicDisplayer::LoadTopicMap(const std::string& mapFile, const std::string& syncFile,
                                          const std::string& displayFile) {
    m_Topics.clear();
    m_strSyncFile = syncFile;
    m_strDisplayFile = displayFile;
    if (mapFile.empty())
        return Fail("Help topic ID filename is empty");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(mapFile, ec))
        return Fail("Help topic ID file does not exist: " + mapFile);
    CQNXMLDocument doc;
    if (!doc.LoadFile(mapFile) || !doc.IsWellFormed())
        return Fail("Invalid XML file: " + mapFile);
    doc.ResetToTop();
    if (!doc.FindElement("VRK7TopicIDMap"))
        return Fail("Invalid help topic ID file: " + mapFile);
    while (doc.FindChildElement("Topic")) {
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
    const std::string display = m_strDisplayFile + "::" + pagePath + ">" + kWindowName;
    const std::string sync = m_strSyncFile + "::" + pagePath;
    CHelpViewer* viewer = CHelpViewer::Current();
    if (!viewer)
        return false;
    const bool shown = viewer->DisplayTopic(display);
    viewer->SyncTopic(display, sync);
    return shown;
}
