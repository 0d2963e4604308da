// Code templates: ready-made pieces of Lua from "_code_templates.xml" that the Add Code menu puts
// into a script. A plain template goes above the line where the selection starts; a wrapping one
// puts its Top above the selected lines and its Bottom below them.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CQNXMLDocument;

class CCodeTemplate {
public:
    virtual ~CCodeTemplate() = default;

    std::string m_strName;
    int m_bWrap = 0;
    std::string m_strTop;
    std::string m_strBottom;
    bool m_bPropertyTable = false;
    int m_nCommandId = 0;

    // Reads the Template element that is the document's current child; false (the element
    // passed over) when it is not one or lacks Name or Top.
    bool LoadFromXML(CQNXMLDocument& doc);
};

class CCodeTemplateManager {
public:
    static constexpr int kFirstCommandId = 20000;

    virtual ~CCodeTemplateManager() = default;
    // Replaces the list by the file's templates; a missing or unreadable file, or another root,
    // leaves it empty. Accepted templates get the ids 20000, 20001, ... in file order.
    void Load(const std::string& path);
    void RemoveAll() { m_Templates.clear(); }
    const std::vector<std::unique_ptr<CCodeTemplate>>& GetTemplates() const { return m_Templates; }

private:
    std::vector<std::unique_ptr<CCodeTemplate>> m_Templates;
};

// One text to insert: at column 0 of the line, or at the line's end.
struct CTemplateInsertion {
    int m_nLine;
    bool m_bAtLineEnd;
    std::string m_strText;
};

// The insertions that put the template in, in the order they are made, for a selection from
// (start line, start column) to (end line, end column); the caret then goes to column 0 of the
// start line.
std::vector<CTemplateInsertion> TemplateInsertions(const CCodeTemplate& code, int startLine, int startColumn,
                                                   int endLine, int endColumn);
