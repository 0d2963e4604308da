// Help buttons ask for a topic by a symbolic name ("INSERT_FILE_REFERENCE"); the topic map
// (an XML file shipped with the program, root "VRK7TopicIDMap") gives each name its page in
// the help. One displayer lives in the project document.
#pragma once

#include <string>
#include <vector>

struct CVRKHelpTopicID {
    std::string m_strID;
    std::string m_strPath;
};

class CVRKHelpTopicDisplayer {
public:
    // Reads the map; the help file names are taken even when reading fails. A missing or broken
    // map is reported in a message box and leaves no topic known.
    bool LoadTopicMap(const std::string& mapFile, const std::string& syncFile, const std::string& displayFile);
    // Shows the page of the first topic whose name equals the name exactly; an unknown name
    // shows nothing, silently.
    bool ShowTopic(const std::string& name);
    // Shows a page of the help file; true when the viewer showed it.
    bool DisplayTopic(const std::string& pagePath);

    const std::vector<CVRKHelpTopicID>& GetTopics() const { return m_Topics; }
    const std::string& GetSyncFile() const { return m_strSyncFile; }
    const std::string& GetDisplayFile() const { return m_strDisplayFile; }

    // The help window's name in display strings.
    static constexpr const char* kWindowName = "Varkona";

private:
    std::vector<CVRKHelpTopicID> m_Topics;
    std::string m_strSyncFile;
    std::string m_strDisplayFile;
};
