/*
 * Gives grid rows their own text box, the file-reference and multi-line dialogs, and a number row
 * with spin buttons. The text box is created on demand and belongs to the row. The dialogs'
 * results are converted to the form the row stores and handed on through OnValueChanged.
 */
#include "actions/ui/VRKXTPPropertyGridItem.h"

#include "actions/ui/GridDialogs.h"
#include "common/LuaStringEscape.h"
#include "platform/qt/QtText.h"

#include <algorithm>

CVRKXTPPropertyGridItem::CVRKXTPPropertyGridItem(std::string caption, std::string value, std::string* bound)
    : CPropertyGridItem(std::move(caption), std::move(value), bound) {}

CVRKXTPPropertyGridItem::~CVRKXTPPropertyGridItem() = default;

CVRKXTPPropertyGridInplaceEdit& CVRKXTPPropertyGridItem::OwnEdit() {
    if (!m_pEdit) {
        m_pEdit = std::make_unique<CVRKXTPPropertyGridInplaceEdit>();
        m_pEdit->SetItem(this);
    }
    return *m_pEdit;
}

QLineEdit* CVRKXTPPropertyGridItem::GetInplaceEdit() {
    if (!m_bOwnEdit)
        return nullptr;
    // Set on each request, because m_bLuaString can change after the edit was created.
    OwnEdit().SetEscape(m_bLuaString != 0);
    return &OwnEdit();
}

// Gives the plain text for the editor. A Lua value is unescaped first and then loses one quote at
// each end, so "say \"hi\"" becomes say "hi" with the inner quotes kept. A text of a single
// character is left alone, so a lone quote stays.
std::string CVRKXTPPropertyGridItem::MultiLineText(const std::string& value, bool luaString) {
    if (luaString) {
        std::string text = UnescapeLuaString(value);
        if (text.size() > 1) {
            if (text.front() == '"')
                text.erase(0, 1);
            if (!text.empty() && text.back() == '"')
                text.pop_back();
        }
        return text;
    }
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        // Outside Lua, a backslash followed by n becomes a line break, and the extra step skips
        // the n. Other backslashes, also one at the very end, are copied as they are.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            text += "\r\n";
            ++i;
        } else {
            text += value[i];
        }
    }
    return text;
}

std::string CVRKXTPPropertyGridItem::MultiLineValue(const std::string& text, bool luaString) {
    return luaString ? "\"" + EscapeLuaString(text) + "\"" : text;
}

void CVRKXTPPropertyGridItem::OnInplaceButtonDown() {
    const CGridDialogs& dialogs = CGridDialogs::Current();
    QWidget* parent = GetGrid();
    if (m_nBrowseKind == browseFileReference) {
        if (dialogs.scriptEditor || !dialogs.chooseFileReference)
            return;
        // The row receives a Lua call with the escaped reference as its argument, not a string
        // literal.
        if (std::optional<std::string> reference = dialogs.chooseFileReference(parent))
            OnValueChanged("SessionVar.Expand(\"" + EscapeLuaString(*reference) + "\")");
    } else if (m_nBrowseKind == browseMultiLine) {
        if (!dialogs.editMultiLineText)
            return;
        const bool lua = m_bLuaString != 0;
        if (std::optional<std::string> text = dialogs.editMultiLineText(parent, MultiLineText(GetValue(), lua)))
            OnValueChanged(MultiLineValue(*text, lua));
    }
}

CVRKXTPPropertyGridItemNumberSpin::CVRKXTPPropertyGridItemNumberSpin(std::string caption, int number, int* bound)
    : CPropertyGridItemNumber(std::move(caption), number, bound) {
    SetFlags(kItemHasEdit | kItemHasSpinButtons);
}

// Two zero bounds mean no limits. With 1 and 10 as bounds, 0 gives 1 and 15 gives 10.
int CVRKXTPPropertyGridItemNumberSpin::Limit(int number) const {
    if (m_nMin == 0 && m_nMax == 0)
        return number;
    return std::min(std::max(number, m_nMin), m_nMax);
}

// The number already held returns early, so it is not limited again; neither is the number given
// to the constructor.
void CVRKXTPPropertyGridItemNumberSpin::SetNumber(int number) {
    if (number == GetNumber())
        return;
    CPropertyGridItemNumber::SetNumber(Limit(number));
}

void CVRKXTPPropertyGridItemNumberSpin::OnSpin(int delta) {
    const int before = GetNumber();
    // The sum is formed in 64 bits and clamped to the int range, since adding 1 to the largest int
    // would overflow.
    SetNumber(Limit(int(std::clamp<long long>(static_cast<long long>(before) + delta, INT32_MIN, INT32_MAX))));
    // At a limit the number stays the same, and no change is reported.
    if (GetNumber() != before)
        OnValueChanged(GetValue());
}
