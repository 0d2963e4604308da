/*
 * Turns a help topic into the two strings the viewer takes, one to show the page and one to move
 * the contents. SetHelpFile has to come first, because both strings start from what it stores. The
 * window type is not stored but looked up through file 7 of the directory manager.
 */
#include "scripteditor/HelpHandler.h"

#include "platform/HelpViewer.h"
#include "scripteditor/DirectoryManager.h"
#include "scripteditor/SEConfig.h"

#include <memory>

namespace qnse {

namespace {

std::unique_ptr<CHelpHandler>& Instance() {
    static std::unique_ptr<CHelpHandler> instance;
    return instance;
}

}  // namespace

CHelpHandler* CHelpHandler::GetInstance() {
    if (!Instance())
        Instance() = std::make_unique<CHelpHandler>();
    return Instance().get();
}

void CHelpHandler::DeleteInstance() { Instance().reset(); }

bool CHelpHandler::SetHelpFile(const std::string& path) {
    // Either kind of slash ends the folder part: "/p/bin/Help" gives "Help", and a path without a
    // slash is its own name.
    const size_t slash = path.find_last_of("/\\");
    m_helpFileName = slash == std::string::npos ? path : path.substr(slash + 1);
    m_helpFilePath = path;
    return true;
}

bool CHelpHandler::ShowTopic(const std::string& topic) {
    // Read each time, so that an edited configuration file counts at the next request.
    std::string windowType = kDefaultWindowType;
    CQNSEConfig config(GetFile(7));
    if (!config.GetHelpTitle().empty())
        windowType = config.GetHelpTitle();
    // With the help file "/p/Help", topic "/a.htm" and type "Main", display is
    // "/p/Help::/a.htm>Main" and sync is "Help::/a.htm".
    const std::string display = m_helpFilePath + "::" + topic + ">" + windowType;
    const std::string sync = m_helpFileName + "::" + topic;
    // Without a current viewer the request is dropped, and the result is still true.
    if (CHelpViewer* viewer = CHelpViewer::Current()) {
        viewer->DisplayTopic(display);
        viewer->SyncTopic(display, sync);
    }
    return true;
}

bool CHelpHandler::ShowTopicForId(const std::string&) { return false; }

bool ShowHelpTopic(const std::string& topic) { return CHelpHandler::GetInstance()->ShowTopic(topic); }

bool ShowHelpTopicForId(const std::string& id) { return CHelpHandler::GetInstance()->ShowTopicForId(id); }

}  // namespace qnse
