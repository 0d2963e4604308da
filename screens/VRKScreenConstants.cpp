/*
 * Keeps the list of kind and constant name pairs that stand for a screen's controls. The names
 * come from an XML document of constants, which BuildControlConstantList loads once and passes to
 * the helpers, so that each lookup walks the same loaded document again from its top. Screens of
 * the custom types take most names from the controls themselves and also list the package category
 * constants. Single controls can be added to or removed from the list later by callers that supply
 * the document.
 */
#include "screens/VRKScreenBase.h"

#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"
#include "platform/NumberText.h"


namespace {

// File id of the control-IDs constants document in the program's Data folder.
constexpr int kControlIDsFile = 19;
// Marks a failed lookup in both name functions. AddControlConstant compares against it and adds no
// entry when either the kind or the constant is missing.
const char* const kNotFound = "NOT_FOUND";
const char* const kCategoryPrefix = "CTRL_CATEGORY_";

bool IsCustomType(int type) { return type == SCREEN_TYPE_CUSTOM || type == SCREEN_TYPE_CUSTOM_PROGRESS; }

// Calls fn(name, value text) for each Constant of the document, in document order.
template <class Fn> void ForEachConstant(CQNXMLDocument& constants, Fn fn) {
    // Starting from the top makes repeated walks over one document possible; each control's lookup
    // is a walk of its own.
    constants.ResetToTop();
    if (!constants.FindElement("Constants"))
        return;
    while (constants.FindChildElement("Constant")) {
        constants.EnterElement();
        std::string name, value;
        // The child position is reset before each search, so Name and Value are found in either
        // order. A missing one leaves its string empty.
        constants.ResetChildPosition();
        if (constants.FindChildElement("Name"))
            name = constants.GetChildElementText();
        constants.ResetChildPosition();
        if (constants.FindChildElement("Value"))
            value = constants.GetChildElementText();
        // The element is left before fn runs, so a callback that stops the walk doesn't leave the
        // document inside a Constant.
        constants.LeaveElement();
        if (!fn(name, value))
            return;
    }
}

} // namespace

// The first constant whose value equals the ID wins, and returning false from the callback ends
// the walk there.
std::string FindControlConstantName(int controlID, CQNXMLDocument& constants) {
    std::string found = kNotFound;
    ForEachConstant(constants, [&](const std::string& name, const std::string& value) {
        if (TextToInt32(value) != controlID)
            return true;
        found = name;
        return false;
    });
    return found;
}

std::string GetControlKindName(int controlType) {
    switch (controlType) {
    case CTRL_TYPE_BUTTON: return "Button";
    case CTRL_TYPE_STATICTEXT: return "StaticText";
    case CTRL_TYPE_SCROLLTEXT: return "ScrollingText";
    case CTRL_TYPE_COMBOBOX: return "ComboBox";
    case CTRL_TYPE_RADIOBUTTON: return "RadioButton";
    case CTRL_TYPE_EDIT: return "EditField";
    case CTRL_TYPE_PROGRESSBAR: return "ProgressBar";
    case CTRL_TYPE_PACKAGETREE: return "SelectPackages";
    case CTRL_TYPE_CATEGORY: return "Category";
    case CTRL_TYPE_CHECKBOX: return "CheckBox";
    case CTRL_TYPE_LISTBOX: return "ListBox";
    case CTRL_TYPE_GROUPBOX: return "GroupBox";
    case CTRL_TYPE_SLIDESHOW: return "Billboard";
    default: return kNotFound;
    }
}

// Needs m_pControlConstants to exist already. A name shorter than the prefix doesn't match, and
// the callback returns true throughout so that the whole document is searched.
void CVRKScreenBase::AddCategoryConstants(CQNXMLDocument& constants) {
    ForEachConstant(constants, [this](const std::string& name, const std::string&) {
        if (name.compare(0, std::string(kCategoryPrefix).size(), kCategoryPrefix) == 0)
            m_pControlConstants->AddTail(new CQNActionEditorObject("PackageCategory", name));
        return true;
    });
}

void CVRKScreenBase::BuildControlConstantList() {
    // Other screens build their list once and keep it; the custom types, whose controls the user
    // can change, rebuild it on each call.
    if (m_pControlConstants && !IsCustomType(m_nType))
        return;
    if (m_pControlConstants)
        m_pControlConstants->RemoveAll();
    else
        m_pControlConstants = std::make_unique<CObjectList<CQNActionEditorObject>>();

    CQNXMLDocument constants;
    const std::string path = GetProgramFile(kControlIDsFile);
    // The list exists by now, so a missing or unreadable file leaves it empty and not null.
    if (path.empty() || !constants.LoadFile(path))
        return;
    if (IsCustomType(m_nType))
        AddCategoryConstants(constants);
    for (const auto& control : m_controls)
        AddControlConstant(&*control, constants);
}

void CVRKScreenBase::AddControlConstant(const CVRKCtrlBase* control, CQNXMLDocument& constants) {
    if (!control)
        return;
    if (!m_pControlConstants)
        m_pControlConstants = std::make_unique<CObjectList<CQNActionEditorObject>>();
    const std::string kind = GetControlKindName(control->GetType());
    // Buttons, and all controls of screens that aren't custom, are named by looking up their ID;
    // the remaining controls of a custom screen supply their own script name.
    const std::string constant = control->GetType() == CTRL_TYPE_BUTTON || !IsCustomType(m_nType)
                                     ? FindControlConstantName(control->GetID(), constants)
                                     : control->GetScriptConstantName();
    if (kind != kNotFound && constant != kNotFound)
        m_pControlConstants->AddTail(new CQNActionEditorObject(kind, constant));
    if (control->GetType() == CTRL_TYPE_PACKAGETREE)
        AddCategoryConstants(constants);
}

void CVRKScreenBase::RemoveControlConstant(const CVRKCtrlBase* control, CQNXMLDocument& constants) {
    if (!control || !m_pControlConstants)
        return;
    const std::string kind = GetControlKindName(control->GetType());
    const std::string constant = FindControlConstantName(control->GetID(), constants);
    // Only the first matching entry goes. Returning straight after RemoveAt means the index is not
    // used on the shortened list.
    for (size_t i = 0; i < m_pControlConstants->GetCount(); ++i) {
        const CQNActionEditorObject* entry = (*m_pControlConstants)[i];
        if (entry->m_strKind == kind && entry->m_strConstant == constant) {
            m_pControlConstants->RemoveAt(i);
            return;
        }
    }
}
