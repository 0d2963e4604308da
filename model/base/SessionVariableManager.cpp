/*
 * Keeps session variables in list order and replaces their names in text by their values. Lookup
 * scans from the front, so of two variables with one name the first is read, changed or removed,
 * and removing it uncovers the second. Expansion walks the same list over and over until the text
 * settles. Loading a file checks the root element and then leaves the rest to the XML reader.
 */
#include "model/base/SessionVariableManager.h"

#include "common/QNStringSearchReplace.h"
#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"

#include <algorithm>
#include <memory>

CSessionVar* CSessionVariableManager::FindVariable(const std::string& name) const {
    for (const auto& var : m_VarList)
        if (var->m_strName == name)
            return var.get();
    return nullptr;
}

std::string CSessionVariableManager::GetVariableValue(const std::string& name) const {
    const CSessionVar* var = FindVariable(name);
    return var ? var->m_strValue : std::string();
}

void CSessionVariableManager::SetVariable(const std::string& name, const std::string& value, int32_t type) {
    if (CSessionVar* var = FindVariable(name))
        var->m_strValue = value;
    else
        m_VarList.AddTail(new CSessionVar(name, value, type));
}

void CSessionVariableManager::RemoveVariable(const std::string& name) {
    const long index = m_VarList.Find(FindVariable(name));
    // Without this test a negative index would turn into a huge size_t position.
    if (index >= 0)
        m_VarList.RemoveAt(size_t(index));
}

std::string CSessionVariableManager::ExpandSessionVariables(const std::string& text) const {
    // A name is found only where its first character is: a text without the first character of
    // any name (a path without "%" or "#") stays as it is, with no search for each variable.
    if (text.empty() || !MayNameAny(text, GetNameStarts()))
        return text;
    // The bound is relative to the input: a text of 100 bytes may grow to 16,777,316.
    const size_t maxLength = text.size() + kMaxExpansionGrowth;
    const CQNStringSearchReplace replacer;
    std::string current = text;
    for (int pass = 0; pass < kMaxExpansionPasses; ++pass) {
        const std::string before = current;
        // Each variable works on the text its predecessors left, so list order decides the number
        // of passes. With %A% = "%B%" listed before %B% = "x", "%A%" becomes "x" in the first pass
        // and the second confirms it; listed the other way round it takes one pass more.
        for (const auto& var : m_VarList) {
            if (var->m_strName.empty())
                continue;
            // A refused replacement ends the whole expansion, not just this variable's turn.
            if (!replacer.ReplaceAllInPlace(current, var->m_strName, var->m_strValue, true, maxLength))
                return current;
        }
        // A cycle that closes within one pass also ends here: %A% to %B% and back to %A% leaves
        // the text as it was before.
        if (current == before)
            break;
    }
    return current;
}

CSessionVariableManager::NameStarts CSessionVariableManager::GetNameStarts() const {
    NameStarts starts{};
    for (const auto& var : m_VarList)
        if (!var->m_strName.empty())
            starts[uint8_t(var->m_strName[0])] = true;
    return starts;
}

bool CSessionVariableManager::MayNameAny(const std::string& text, const NameStarts& starts) {
    // A plain char may be signed; the cast turns a byte such as -61 into 195, inside the table's
    // 256 entries.
    return std::any_of(text.begin(), text.end(), [&](char c) { return starts[uint8_t(c)]; });
}

void CSessionVariableManager::ExpandValues(const CSessionVariableManager& other) {
    for (const auto& var : m_VarList)
        var->m_strValue = other.ExpandSessionVariables(var->m_strValue);
}

void CSessionVariableManager::Serialize(CArchive& ar) {
    if (ar.IsLoading())
        DeleteAll();
    m_VarList.Serialize(ar);
}

bool CSessionVariableManager::WriteXML(CXMLOutput out) const {
    out.Open("VRK7SessionVars");
    for (const auto& var : m_VarList)
        if (var->m_nType != CSessionVar::TypeDesignTime)
            var->WriteXML(out);
    out.Close();
    return true;
}

bool CSessionVariableManager::ReadXML(CQNXMLDocument& doc, bool replace) {
    if (replace)
        DeleteAll();
    // Remembers whether this call went down a level, so that a caller already standing in the
    // element is left there.
    bool entered = false;
    if (FindXMLElement(doc, "VRK7SessionVars")) {
        doc.EnterElement();
        entered = true;
    } else if (doc.GetTagName() != "VRK7SessionVars") {
        return false;
    }
    doc.ResetChildPosition();
    while (doc.FindChildElement("SessionVar")) {
        // Owned here until it is read, so a variable that fails to read is freed and never joins
        // the list.
        auto var = std::make_unique<CSessionVar>();
        if (var->ReadXML(doc))
            m_VarList.AddTail(var.release());
    }
    if (entered)
        doc.LeaveElement();
    return true;
}

bool CSessionVariableManager::LoadFromFile(const std::string& path, bool replace) {
    if (path.empty())
        return false;
    CQNXMLDocument doc;
    if (!doc.LoadFile(path))
        return false;
    doc.ResetToTop();
    // Checked before ReadXML, which empties the list at once when replacing: a file with another
    // root leaves the variables as they were.
    if (!doc.FindElement("VRK7SessionVars"))
        return false;
    return ReadXML(doc, replace);
}
