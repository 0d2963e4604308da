// The script editor's help: topics of one help file (on this system a folder of HTML pages)
// shown through the installed help viewer, in the window type the configuration file names.
// Requests by topic id find nothing here: the shared dialogs that ask by id have no topics in
// the script editor.
#pragma once

#include <string>

namespace qnse {

class CHelpHandler {
public:
    // The window type when the configuration gives no "HelpTitle".
    static constexpr const char* kDefaultWindowType = "QNScriptEditor Help";
    // The first page of the help, which Help > Help Topics opens.
    static constexpr const char* kContentsTopic = "/index.htm";

    virtual ~CHelpHandler() = default;

    static CHelpHandler* GetInstance();
    static void DeleteInstance();

    // Keeps the file's path and its name.
    bool SetHelpFile(const std::string& path);
    // Shows "<help file>::<topic>><window type>" and moves the contents to
    // "<help file name>::<topic>"; always true, the viewer reports its own failures.
    bool ShowTopic(const std::string& topic);
    // The script editor knows no topic ids: nothing is shown and the answer is false.
    bool ShowTopicForId(const std::string& id);

    const std::string& GetHelpFile() const { return m_helpFilePath; }
    const std::string& GetHelpFileName() const { return m_helpFileName; }

private:
    std::string m_helpFileName;
    std::string m_helpFilePath;
};

// Through the instance.
bool ShowHelpTopic(const std::string& topic);
bool ShowHelpTopicForId(const std::string& id);

}  // namespace qnse
