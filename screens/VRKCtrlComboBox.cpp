/*
 * Turns a combo box's stored settings and message texts into a live preview window, and reads the
 * rows back when that window goes. One field table serves the archive and both XML directions,
 * after the base class has handled its own part. LoadText keeps each item as a raw line;
 * CreatePreviewWindow splits it into the shown text and a value, and ties the two together by a
 * number stored with the row. OnWindowDestroying uses that number to rebuild the lines, so m_items
 * and m_itemValues are shared by filling and reading back. Typing and selection go to the screen
 * as messages.
 */
#include "screens/VRKCtrlComboBox.h"

#include "model/base/FieldTable.h"
#include "model/base/StaticLanguageManager.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenProject.h"
#include "screens/VRKScreenBase.h"

#include <algorithm>
#include <cstdio>

VRK_IMPLEMENT_SERIAL(CVRKCtrlComboBox, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
// The values of a window's rows start at this index; the ones below stand for no value.
constexpr size_t kFirstValue = 10;
// The line "Red;;1" shows Red and carries the value 1. The mark's length of two is also written
// out in CreatePreviewWindow, so a longer mark needs a change there too.
constexpr const char* kValueMark = ";;";
} // namespace

// The empty slots make the first value pushed land at index 10, which cannot be taken for the row
// data 0 of an item without a value.
CVRKCtrlComboBox::CVRKCtrlComboBox() : CVRKCtrlBase(CTRL_TYPE_COMBOBOX), m_itemValues(kFirstValue) {}

// The qualified name picks this class's version, since virtual calls reach no further down in a
// destructor. The window goes while m_items and m_itemValues still exist, because
// OnWindowDestroying works on them.
CVRKCtrlComboBox::~CVRKCtrlComboBox() { CVRKCtrlComboBox::DestroyPreviewWindow(); }

const CFieldTable<CVRKCtrlComboBox>& CVRKCtrlComboBox::TypeFields() {
    using C = CVRKCtrlComboBox;
    // Built at the first call and shared by all combo boxes. A field added here joins the archive
    // and both XML directions at once. Text, items and selection are not listed, so these calls do
    // not save them.
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"Sorted", &C::m_nSorted},
        {"ShowShortcutFolders", &C::m_nShowShortcutFolders},
        {"PerUser", &C::m_nPerUser},
        {"Variable", &C::m_strVariable},
        {"Lines", &C::m_nLines},
        {"ComboType", &C::m_nComboType},
    };
    return fields;
}

void CVRKCtrlComboBox::Serialize(CArchive& ar) {
    // The base's data stands first in the archive, for storing and loading alike; swapping the two
    // calls would misread existing archives.
    CVRKCtrlBase::Serialize(ar);
    TypeFields().Serialize(ar, *this);
}

int CVRKCtrlComboBox::ReadXML(CQNXMLDocument& doc) {
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    // The type's fields share the element with the base's, so the search through its children
    // starts over before they are read.
    doc.ResetChildPosition();
    TypeFields().ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlComboBox::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    TypeFields().WriteXML(out, *this);
    // The base leaves the element open so that the fields above land inside it; closing it is up
    // to this method.
    out.Close();
    return 1;
}

std::string CVRKCtrlComboBox::GetItemsMessageID() const {
    char id[64];
    // Two digits at least: index 3 gives IDS_CTRL_COMBOBOX_03_ITEMS. InitMessages, RemoveMessages
    // and LoadText all depend on getting the same name for the same index.
    std::snprintf(id, sizeof id, "IDS_CTRL_COMBOBOX_%02d_ITEMS", GetIndex());
    return id;
}

void CVRKCtrlComboBox::InitMessages(CVRKScreenBase* screen) {
    CVRKCtrlBase::InitMessages(screen);
    if (screen)
        screen->AddMessageToAllLanguages(GetItemsMessageID(), std::string());
}

void CVRKCtrlComboBox::RemoveMessages(CVRKScreenBase* screen) {
    CVRKCtrlBase::RemoveMessages(screen);
    if (screen)
        screen->RemoveMessageFromAllLanguages(GetItemsMessageID());
}

void CVRKCtrlComboBox::LoadText(const CStaticLanguageManager& languages) {
    CVRKCtrlBase::LoadText(languages);
    // Variables are expanded before the text is split, so a variable whose value contains CR LF
    // yields several items.
    SetItemsFromText(ExpandProjectVariables(languages.GetMessage(GetItemsMessageID())));
}

void CVRKCtrlComboBox::SetText(const std::string& text) {
    m_strText = text;
    if (m_pWindow && m_pWindow->IsWindow())
        m_pWindow->SetWindowText(text);
}

void CVRKCtrlComboBox::SetItemsFromText(const std::string& text) {
    m_items.clear();
    // Without this return an empty message would give one empty item, as the rest of the text is
    // added below even when it is empty.
    if (text.empty())
        return;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        m_items.push_back(text.substr(start, end - start));
    // For "a\r\nb\r\n", six characters long, start is now 6; substr still allows that and returns
    // the empty third item.
    m_items.push_back(text.substr(start));
    if (!m_nSorted)
        return;
    // Plain char may be signed, which would put bytes from 0x80 up before ASCII. Compared as
    // unsigned, "Z" (0x5A) comes before "a" (0x61), and 0xE4 after both.
    const auto byBytes = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    };
    std::stable_sort(m_items.begin(), m_items.end(), byBytes);
}

const CFontSpec& CVRKCtrlComboBox::GetFont(const CVRKScreenBase* screen) {
    // Made once and kept until DestroyPreviewWindow drops it; until then the screen passed in has
    // no influence.
    if (!m_font)
        m_font = MakeStyleFont(screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

int CVRKCtrlComboBox::DroppedHeight(int lines, const CComboMetrics& metrics) {
    // With a field of 20, items of 16 and edges of 2, four lines need 20 + 64 + 8 = 92.
    return metrics.fieldHeight + lines * metrics.itemHeight + 4 * metrics.edgeHeight;
}

void CVRKCtrlComboBox::SetDroppedLines(int lines) {
    if (m_pWindow && m_pWindow->IsWindow())
        m_pWindow->SetDroppedLines(lines, DroppedHeight(lines, m_pWindow->GetComboMetrics()));
}

void CVRKCtrlComboBox::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    m_itemValues.assign(kFirstValue, std::string());
    if (!screen)
        return;
    DestroyPreviewWindow();
    CComboWindowStyle style;
    style.editable = m_nComboType == 1;
    style.sorted = m_nSorted != 0;
    style.rightToLeft = m_nRightToLeft != 0;
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    // A missing factory or host ends in a null window just like a failed creation, so the one
    // check below covers them all.
    m_pWindow = factory && host ? factory->CreateComboBox(*host, GetScreenRect(offset), m_nID, style,
                                                          m_nDesignMode != 0)
                                : nullptr;
    if (!m_pWindow) {
        DestroyPreviewWindow();
        return;
    }
    const CFontSpec font = GetFont(screen);
    const CStyleData& look = screen->GetStyle();
    if (look.m_nCustomColors) {
        const COLORREF text = look.m_colors[STYLE_CLR_CTRL_TEXT], background = look.m_colors[STYLE_CLR_CTRL_BG];
        m_pWindow->SetComboColors(&text, &background);
    } else {
        m_pWindow->SetComboColors(nullptr, nullptr);
    }
    m_pWindow->SetWindowFont(font);
    SetEnabled(m_nEnabled);
    for (const std::string& item : m_items) {
        // The first mark splits the line, so "a;;b;;c" shows a and has the value "b;;c".
        const size_t mark = item.find(kValueMark);
        if (mark == std::string::npos) {
            m_pWindow->AddRow(item, 0);
            continue;
        }
        // The first item with a value gets number 10, the next 11, whatever rows they are in. The
        // number belongs to the row, so the link holds when the window orders its rows
        // differently.
        m_itemValues.push_back(item.substr(mark + 2));
        m_pWindow->AddRow(item.substr(0, mark), m_itemValues.size() - 1);
    }
    if (!m_strText.empty()) {
        // A default text that matches no row is added as a row without a value, so that there is
        // something to select.
        int row = m_pWindow->FindRowExact(m_strText);
        if (row < 0)
            row = m_pWindow->AddRow(m_strText, 0);
        m_pWindow->SetCurSel(row);
    } else {
        // m_nSelection counts from 1 and rows from 0: 3 selects row 2, while 0 and 1 both select
        // row 0.
        m_pWindow->SetCurSel(std::max(m_nSelection - 1, 0));
    }
    SetDroppedLines(m_nLines);
    // Reports start once the window is filled: filling it is no choice of the user.
    m_pWindow->SetOwner(this);
}

void CVRKCtrlComboBox::DestroyPreviewWindow() {
    CPreviewWindow* window = m_pWindow;
    // Cleared before the window is destroyed, so that calls arriving meanwhile find no window in
    // the member.
    m_pWindow = nullptr;
    DestroyControlWindow(window);
    m_font.reset();
}

void CVRKCtrlComboBox::OnWindowDestroying(CPreviewWindow* window) {
    // Uses the window passed in, as DestroyPreviewWindow has already cleared m_pWindow.
    auto* combo = dynamic_cast<CComboWindow*>(window);
    if (!combo)
        return;
    // The items survive the window, in the order it showed them.
    m_items.clear();
    for (int row = 0; row < combo->GetRowCount(); ++row) {
        std::string item = combo->GetRowText(row);
        const uintptr_t data = combo->GetRowData(row);
        // Data 0 marks a row without a value. A row with an empty value still gets its mark back,
        // so "a;;" stays "a;;".
        if (data != 0 && data < m_itemValues.size())
            item += kValueMark + m_itemValues[data];
        m_items.push_back(std::move(item));
    }
}

void CVRKCtrlComboBox::OnWindowTab(CPreviewWindow* window, bool previous) {
    if (m_pScreen)
        m_pScreen->FocusNextTabItem(previous, window);
}

void CVRKCtrlComboBox::OnWindowSelectionChanged(CPreviewWindow* window) {
    auto* combo = dynamic_cast<CComboWindow*>(window);
    if (!combo)
        return;
    const int row = combo->GetCurSel();
    CScreenCtrlMsg message(m_nID, CTRLMSG_SELECTION_CHANGED);
    // Rows are reported from 1, so row 0 goes out as 1; -1 means that nothing is selected.
    message.AddNumber("CurSel", row >= 0 ? row + 1 : -1);
    message.AddText("Text", row >= 0 ? combo->GetRowText(row) : std::string());
    SendMessageToScreen(message);
}

void CVRKCtrlComboBox::OnWindowTextChanged(CPreviewWindow* window) {
    if (!window)
        return;
    CScreenCtrlMsg message(m_nID, CTRLMSG_TEXT_CHANGED);
    message.AddText("Text", window->GetWindowText());
    SendMessageToScreen(message);
}
