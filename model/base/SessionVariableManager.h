// An ordered list of session variables with lookup, change, persistence and the expansion of
// variable references in any project text.
#pragma once

#include "model/base/SessionVar.h"
#include "platform/ObjectList.h"

#include <array>
#include <cstddef>
#include <string>

class CQNXMLDocument;

class CSessionVariableManager {
public:
    // Expansion repeats passes until the text stops changing. Values that refer to themselves,
    // directly or through others, would change it forever, so the passes are bounded, and so
    // is the growth of the text (a value holding its own name twice doubles it every pass).
    static constexpr int kMaxExpansionPasses = 100;
    static constexpr size_t kMaxExpansionGrowth = size_t(16) << 20;

    CSessionVariableManager() = default;
    CSessionVariableManager(const CSessionVariableManager&) = delete;
    CSessionVariableManager& operator=(const CSessionVariableManager&) = delete;
    virtual ~CSessionVariableManager() = default;

    // Fills in values that only the design environment can compute; nothing here.
    virtual void SetDesignTimeValues() {}
    // Reads a VRK7SessionVars element (the current child, a child found by name, or the current
    // element itself); with replace the list is emptied first, otherwise the variables read are
    // appended, duplicates and all. False when there is no such element.
    virtual bool ReadXML(CQNXMLDocument& doc, bool replace);

    // The first variable of that exact (case-sensitive) name, or null.
    CSessionVar* FindVariable(const std::string& name) const;
    // Its value, or an empty text when there is none.
    std::string GetVariableValue(const std::string& name) const;
    // Changes the value of an existing variable (its type stays) or appends a new one.
    void SetVariable(const std::string& name, const std::string& value, int32_t type);
    // Removes the first variable of that name, if any.
    void RemoveVariable(const std::string& name);
    void DeleteAll() { m_VarList.RemoveAll(); }

    // Replaces every variable name in the text by its value, pass after pass, until a pass
    // changes nothing; values may refer to other variables at any depth and in any order.
    // A self-referring value stops at the pass or growth bound with the text reached so far.
    std::string ExpandSessionVariables(const std::string& text) const;
    // The bytes that begin a variable's name, each marked: a text holding none of them names no
    // variable, and expanding it changes nothing.
    using NameStarts = std::array<bool, 256>;
    NameStarts GetNameStarts() const;
    static bool MayNameAny(const std::string& text, const NameStarts& starts);
    // Every value of this list becomes its expansion through the other list.
    void ExpandValues(const CSessionVariableManager& other);

    // The list's object-list form; loading replaces the whole list.
    void Serialize(CArchive& ar);
    // A VRK7SessionVars child of the current element with every variable that is not
    // design-time only.
    bool WriteXML(CXMLOutput out) const;
    // Reads the VRK7SessionVars root of an XML file. False when the path is empty, the file
    // is missing or broken, or its root is something else.
    bool LoadFromFile(const std::string& path, bool replace);

    CObjectList<CSessionVar>& GetVariables() { return m_VarList; }
    const CObjectList<CSessionVar>& GetVariables() const { return m_VarList; }

protected:
    CObjectList<CSessionVar> m_VarList;
};
