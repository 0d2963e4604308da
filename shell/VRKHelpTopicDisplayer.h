// Help buttons ask for a topic by a symbolic name ("INSERT_FILE_REFERENCE"); the topic map
// (an XML file shipped with the program, root "VRK7TopicIDMap") gives each name its page in
// the help. One displayer lives in the project document.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the help needs to know of one action of the catalogue.
struct CActionHelpSource {
    enum { builtIn = 0, pluginSupplied = 2 };
    int m_nSourceKind = builtIn;
    // The plug-in that supplies the action (its relative path), for plug-in actions.
    std::string m_strPluginPath;
};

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

    // The action catalogue as the help sees it: the action of a name (exact) or none, and the
    // help of a plug-in for one of its actions (none when no such plug-in is installed, else
    // whether its help could be shown). The actions subsystem sets them.
    using ActionLookup = std::function<std::optional<CActionHelpSource>(const std::string& name)>;
    using PluginActionHelp =
        std::function<std::optional<bool>(const std::string& pluginPath, const std::string& action)>;
    void SetActionSources(ActionLookup lookup, PluginActionHelp pluginHelp);
    // Shows the reference page of an action: a built-in action's page in the help, a plug-in
    // action's help through its plug-in. An unknown action, or plug-in help that fails, is
    // reported; false then.
    bool ShowActionHelp(const std::string& name);

    const std::vector<CVRKHelpTopicID>& GetTopics() const { return m_Topics; }
    const std::string& GetSyncFile() const { return m_strSyncFile; }
    const std::string& GetDisplayFile() const { return m_strDisplayFile; }

    // The help window's name in display strings.
    static constexpr const char* kWindowName = "Varkona";

private:
    bool DisplayStrings(const std::string& display, const std::string& sync, bool syncOnlyWhenShown);

    ActionLookup m_lookup;
    PluginActionHelp m_pluginHelp;
    std::vector<CVRKHelpTopicID> m_Topics;
    std::string m_strSyncFile;
    std::string m_strDisplayFile;
};
