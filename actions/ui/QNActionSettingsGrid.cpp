/*
 * Turns an action's definition into grid rows and the edited rows back into the call's arguments.
 * Create keeps pointers to the call, the definition and the controls, and Populate builds a row
 * per argument, with flags and choices picked by data type. The values come from the call by
 * argument index, but ApplyToAction and FindEmptyRequiredRow find the rows again by caption. The
 * definition set at that time must therefore be the one the rows were built from.
 */
#include "actions/ui/QNActionSettingsGrid.h"

#include "actions/ActionTemplate.h"
#include "actions/VRKAction.h"
#include "actions/ui/GridDialogs.h"
#include "actions/ui/VRKXTPPropertyGridItem.h"
#include "common/QNDelimitedString.h"

#include <QColorDialog>
#include <algorithm>
#include <cstdlib>

namespace {

// "AllCtrls" is treated apart in ControlNames, where it matches a control of any type; the other
// names must equal the control's own type exactly.
const char* const kControlTypes[] = {"Button",      "CheckBox",      "ComboBox",       "EditField",  "Heading",
                                     "ProgressBar", "RadioButton",   "ScrollingText",  "StaticText", "ListBox",
                                     "SelectPackages", "PackageCategory", "GroupBox", "Billboard", "AllCtrls"};

// A colour argument: its value is the colour's number (red in the low byte), chosen from a
// colour dialog or typed.
class CActionColorItem : public CVRKXTPPropertyGridItem {
public:
    using CVRKXTPPropertyGridItem::CVRKXTPPropertyGridItem;

    void OnInplaceButtonDown() override {
        // Text that does not start with a number, such as a variable name, gives 0, and the dialog
        // then opens on black. A value of 33023 is 255 + 128 * 256, so it gives red 255, green 128
        // and blue 0.
        const unsigned long number = std::strtoul(GetValue().c_str(), nullptr, 10);
        const QColor start(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
        const QColor chosen = QColorDialog::getColor(start, GetGrid());
        // An invalid colour means that the dialog was cancelled; the row then keeps its value.
        if (chosen.isValid())
            OnValueChanged(std::to_string(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
    }
};

std::vector<std::string> ListEntries(const std::string& constraints) {
    CQNDelimitedString fields;
    fields.SetString(constraints, ",", true);
    return fields.GetFields();
}

} // namespace

CQNActionSettingsGrid::CQNActionSettingsGrid(QWidget* parent) : CPropertyGrid(parent) {
    setObjectName("ActionGrid");
}

bool CQNActionSettingsGrid::IsControlType(const std::string& dataType) {
    return std::find(std::begin(kControlTypes), std::end(kControlTypes), dataType) != std::end(kControlTypes);
}

// Each match goes to the front, so the result is in reverse order: the controls Back and Next,
// both of type Button, give Next, Back. Populate relies on this when it takes the first name as
// the default.
std::vector<std::string> CQNActionSettingsGrid::ControlNames(const std::vector<CScreenControlName>& controls,
                                                             const std::string& dataType) {
    std::vector<std::string> names;
    for (const CScreenControlName& control : controls)
        if (dataType == "AllCtrls" || control.m_strType == dataType)
            names.insert(names.begin(), control.m_strName);
    return names;
}

bool CQNActionSettingsGrid::Create(CVRKAction* action, const CActionTemplate* definition,
                                   const std::vector<CScreenControlName>* controls) {
    if (!action || !definition)
        return false;
    m_pAction = action;
    m_pTemplate = definition;
    // A null list leaves an earlier one in place. The pointers stay in use after this call, so
    // their objects must live for as long as the grid is filled, checked or applied.
    if (controls)
        m_pControls = controls;
    Populate();
    return true;
}

void CQNActionSettingsGrid::Populate() {
    if (!m_pAction || !m_pTemplate)
        return;
    const bool scriptEditor = CGridDialogs::Current().scriptEditor;
    CPropertyGridCategory* category = AddCategory(m_pAction->m_strName);
    for (size_t i = 0; i < m_pTemplate->m_Arguments.size(); ++i) {
        const CActionArgument& argument = *m_pTemplate->m_Arguments[i];
        const std::string& type = argument.m_strDataType;
        std::unique_ptr<CVRKXTPPropertyGridItem> row;
        if (type == "color")
            row = std::make_unique<CActionColorItem>(argument.m_strName, m_pAction->GetArgument(i));
        else
            row = std::make_unique<CVRKXTPPropertyGridItem>(argument.m_strName, m_pAction->GetArgument(i));
        row->SetDescription(argument.m_strDescription);
        // The value is Lua source: the row's edit escapes inserted paths, and the multi-line
        // editor's text is stored as a quoted literal.
        row->m_bLuaString = 1;
        // A type that matches no branch keeps the row's default flags, and so does a control type
        // when there is no control list or no control that matches.
        if (type == "color") {
            row->SetFlags(kItemHasEdit | kItemHasExpandButton);
        } else if (type == "boolean") {
            row->SetFlags(kItemHasEdit | kItemHasComboButton);
            row->AddConstraint("true");
            row->AddConstraint("false");
        } else if (type == "combo") {
            row->SetFlags(kItemHasEdit | kItemHasComboButton);
            for (const std::string& entry : ListEntries(argument.m_strConstraints))
                row->AddConstraint(entry);
        } else if ((type == "file" || type == "fileedit") && !scriptEditor) {
            // A "file" row gets the button flag alone, while "fileedit" also gets the edit flag.
            // In the script editor both types pass this branch by and end as plain rows.
            row->m_nBrowseKind = CVRKXTPPropertyGridItem::browseFileReference;
            row->SetFlags(type == "file" ? kItemHasExpandButton : kItemHasEdit | kItemHasExpandButton);
        } else if (type == "multiline") {
            row->m_nBrowseKind = CVRKXTPPropertyGridItem::browseMultiLine;
            row->SetFlags(kItemHasEdit | kItemHasExpandButton);
        } else if (IsControlType(type) && m_pControls) {
            std::vector<std::string> names = ControlNames(*m_pControls, type);
            if (!names.empty()) {
                // The default has to be taken before the sort, while the last matching control is
                // still in front. With the buttons Back and Next an empty row gets Next, though
                // the list then reads Back, Next.
                if (row->GetValue().empty())
                    row->SetValue(names.front());
                std::sort(names.begin(), names.end());
                row->SetFlags(kItemHasEdit | kItemHasComboButton);
                for (const std::string& name : names)
                    row->AddConstraint(name);
            }
        }
        category->AddChildItem(std::move(row));
    }
    category->Expand();
    const std::string& returns = m_pTemplate->m_strReturnType;
    // A return type that is empty or "nil" means there is no result to store. ApplyToAction tests
    // the same condition, so the two must be changed together.
    if (returns != "nil" && !returns.empty()) {
        auto result = std::make_unique<CVRKXTPPropertyGridItem>(kResultRow, m_pAction->GetReturnVariable(0));
        result->SetDescription("The name of the variable to store the result in.");
        category->AddChildItem(std::move(result));
    }
}

// The first row with the caption wins, so captions have to differ for each argument to reach its
// own row.
CPropertyGridItem* CQNActionSettingsGrid::FindArgumentRow(const std::string& name) const {
    for (const auto& category : GetCategories())
        for (const auto& row : category->GetChilds())
            if (row->GetCaption() == name)
                return row.get();
    return nullptr;
}

// Goes through the arguments in the definition's order and passes over one that has no row. It
// reads the rows as they stand, without committing an open edit as ApplyToAction does.
CPropertyGridItem* CQNActionSettingsGrid::FindEmptyRequiredRow() const {
    if (!m_pTemplate)
        return nullptr;
    // Nothing, or a string of nothing: the script would pass "" either way.
    const auto empty = [](const std::string& value) { return value.empty() || value == "\"\"" || value == "''"; };
    for (const auto& argument : m_pTemplate->m_Arguments)
        if (argument->m_nRequired)
            if (CPropertyGridItem* row = FindArgumentRow(argument->m_strName); row && empty(row->GetValue()))
                return row;
    return nullptr;
}

// Checks and writes in one pass, so a false result does not bring the old arguments back: if the
// second of three fails, the call is left with the first alone.
bool CQNActionSettingsGrid::ApplyToAction(std::string& message) {
    if (!m_pAction || !m_pTemplate)
        return true;
    // Has to come before the rows are read, so that the check and the call see the text of an open
    // edit.
    CommitInplaceEdit();
    bool emptied = false;
    for (const auto& argument : m_pTemplate->m_Arguments) {
        const CPropertyGridItem* row = FindArgumentRow(argument->m_strName);
        if (!row)
            continue;
        // The old arguments are dropped when the first row is found, not earlier: if no argument
        // has a row, the call keeps what it had.
        if (!emptied) {
            m_pAction->m_Arguments.clear();
            emptied = true;
        }
        if (!argument->Validate(row->GetValue(), message))
            return false;
        m_pAction->m_Arguments.push_back(row->GetValue());
    }
    const std::string& returns = m_pTemplate->m_strReturnType;
    if (returns != "nil" && !returns.empty()) {
        if (const CPropertyGridItem* row = FindArgumentRow(kResultRow)) {
            // The name replaces the whole list of return variables, but only once it has passed.
            // If it fails, the arguments written above stay in the call.
            if (!ValidateVariableName(row->GetValue(), message))
                return false;
            m_pAction->m_ReturnVariables = {row->GetValue()};
        }
    }
    return true;
}
