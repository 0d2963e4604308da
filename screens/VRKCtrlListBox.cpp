/*
 * Keeps a list's items with their text, data, selection and check mark, and moves them between a
 * message, memory and a preview window. LoadText splits the message into items and refills an open
 * window; FillWindow turns items into rows. Outside design mode OnWindowDestroying turns the rows
 * back into items, so the user's choices outlive the window. A row holds only an index into
 * m_dataStrings, which filling extends and reading back looks up. Clicks are reported with the
 * row's details, a changed selection as a bare event.
 */
#include "screens/VRKCtrlListBox.h"

#include "model/base/FieldTable.h"
#include "model/base/StaticLanguageManager.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenProject.h"
#include "screens/VRKScreenBase.h"

#include <algorithm>
#include <set>

VRK_IMPLEMENT_SERIAL(CVRKCtrlListBox, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
// Data index 0 stands for no data.
constexpr size_t kDataStrings = 10;
} // namespace

CVRKCtrlListBox::CVRKCtrlListBox() : CVRKCtrlBase(CTRL_TYPE_LISTBOX) { ResetDataStrings(); }

// Has to happen while m_items and m_dataStrings are still alive, as the closing window's rows are
// read back into the one with the help of the other.
CVRKCtrlListBox::~CVRKCtrlListBox() { CVRKCtrlListBox::DestroyPreviewWindow(); }

// Ten empty slots come first, so the first string FillWindow adds gets index 10. Indexes 1 to 9
// read as empty, just like 0.
void CVRKCtrlListBox::ResetDataStrings() { m_dataStrings.assign(kDataStrings, std::string()); }

const CFieldTable<CVRKCtrlListBox>& CVRKCtrlListBox::TypeFields() {
    using C = CVRKCtrlListBox;
    // The items are not in this table, so neither the archive nor the XML calls below save their
    // selection, check marks or data.
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"Sorted", &C::m_nSorted},
        {"ListType", &C::m_nListType},
        {"MultiSelect", &C::m_nMultiSelect},
    };
    return fields;
}

void CVRKCtrlListBox::Serialize(CArchive& ar) {
    // The base's part precedes the type's fields in the archive, and loading relies on the same
    // order.
    CVRKCtrlBase::Serialize(ar);
    TypeFields().Serialize(ar, *this);
}

int CVRKCtrlListBox::ReadXML(CQNXMLDocument& doc) {
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    // The base has already read from this element; the search starts again at its first child to
    // find the type's own fields.
    doc.ResetChildPosition();
    TypeFields().ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlListBox::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    TypeFields().WriteXML(out, *this);
    out.Close();
    return 1;
}

const CFontSpec& CVRKCtrlListBox::GetFont(const CVRKScreenBase* screen) {
    // Kept until DestroyPreviewWindow, so repeated calls give the same font even for another
    // screen.
    if (!m_font)
        m_font = MakeStyleFont(screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

void CVRKCtrlListBox::LoadText(const CStaticLanguageManager& languages) {
    CVRKCtrlBase::LoadText(languages);
    // The items are the lines of the control's main message; there is no separate items message as
    // for the combo box.
    SetItemsFromText(ExpandProjectVariables(languages.GetMessage(GetMessageID())));
    // The rows of an open window are removed first, otherwise the old ones would remain beside the
    // new.
    FillWindow(true);
}

void CVRKCtrlListBox::SetItemsFromText(const std::string& text) {
    m_strText = text;
    // Selection and check marks are remembered by position, not by text. With positions 0 and 4
    // selected and three new items, only the first new item ends up selected.
    std::set<size_t> selected, checked;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].m_nSelected)
            selected.insert(i);
        if (m_items[i].m_nChecked)
            checked.insert(i);
    }
    // The rebuilt items start without data; only selection and check marks are carried over.
    m_items.clear();
    if (!text.empty()) {
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            m_items.push_back({text.substr(start, end - start), 0, 0, {}});
        m_items.push_back({text.substr(start), 0, 0, {}});
    }
    if (m_nSorted)
        SortItems();
    // Done after sorting, because the swaps would move the marks along with their items.
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].m_nSelected = selected.count(i) ? 1 : 0;
        m_items[i].m_nChecked = checked.count(i) ? 1 : 0;
    }
}

void CVRKCtrlListBox::SortItems() {
    // True only when a is strictly greater, so equal texts are not swapped and keep their order.
    // Bytes are compared as unsigned, which puts those from 0x80 up after ASCII.
    const auto greater = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    };
    // Each pass moves the greatest remaining text to the end, so the next one can stop a place
    // earlier. "c", "a", "b" is in order after the first pass; the second swaps nothing and ends
    // the loop.
    for (size_t end = m_items.size(); end > 1; --end) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < end; ++i)
            if (greater(m_items[i].m_strText, m_items[i + 1].m_strText)) {
                std::swap(m_items[i], m_items[i + 1]);
                swapped = true;
            }
        if (!swapped)
            break;
    }
}

std::string CVRKCtrlListBox::GetDataString(uintptr_t data) const {
    // Index 0 and indexes beyond the list give an empty string, so row data can be passed in
    // unchecked.
    return data > 0 && data < m_dataStrings.size() ? m_dataStrings[data] : std::string();
}

void CVRKCtrlListBox::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    if (!screen)
        return;
    ResetDataStrings();
    DestroyPreviewWindow();
    CListWindowStyle style;
    style.checkList = m_nListType != 0;
    style.sorted = m_nSorted != 0;
    style.multiSelect = m_nMultiSelect != 0;
    style.rightToLeft = m_nRightToLeft != 0;
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pWindow =
        factory && host ? factory->CreateList(*host, GetScreenRect(offset), m_nID, style, m_nDesignMode != 0) : nullptr;
    if (!m_pWindow) {
        DestroyPreviewWindow();
        return;
    }
    m_pWindow->SetOwner(this);
    if (!m_nEnabled)
        m_pWindow->EnableWindow(false);
    const CFontSpec font = GetFont(screen);
    const CStyleData& look = screen->GetStyle();
    if (look.m_nCustomColors) {
        const COLORREF text = look.m_colors[STYLE_CLR_CTRL_TEXT], background = look.m_colors[STYLE_CLR_CTRL_BG];
        m_pWindow->SetListColors(&text, &background);
    } else {
        m_pWindow->SetListColors(nullptr, nullptr);
    }
    m_pWindow->SetWindowFont(font);
    FillWindow(false);
}

void CVRKCtrlListBox::DestroyPreviewWindow() {
    CPreviewWindow* window = m_pWindow;
    m_pWindow = nullptr;
    DestroyControlWindow(window);
    m_font.reset();
}

void CVRKCtrlListBox::FillWindow(bool reset) {
    if (!HasWindow())
        return;
    if (reset)
        m_pWindow->ResetContent();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CVRKListBoxItem& item = m_items[i];
        uintptr_t data = 0;
        // An item without data keeps index 0. After a reset the first item with data gets 10, the
        // next 11.
        if (!item.m_strData.empty()) {
            m_dataStrings.push_back(item.m_strData);
            data = m_dataStrings.size() - 1;
        }
        // The window returns the row it used, which need not be i; selection and check mark must
        // go to that row.
        const int row = m_pWindow->InsertRow(int(i), item.m_strText, data);
        // With multiple selection the state of each row is set outright. Otherwise only selected
        // items make the call, so a later unselected row cannot disturb the choice.
        if (m_nMultiSelect || item.m_nSelected)
            m_pWindow->SetRowSelected(row, item.m_nSelected != 0);
        if (m_nListType)
            m_pWindow->SetRowCheck(row, item.m_nChecked);
    }
    // Comes after the loop, so that the extent takes in all the rows.
    m_pWindow->UpdateHorizontalExtent();
}

void CVRKCtrlListBox::ReportItemMessage(int row, int messageID) {
    // The row comes from a window event; one outside the current rows is dropped, since the text
    // and state below are read by it.
    if (!m_pScreen || !HasWindow() || row < 0 || row >= m_pWindow->GetRowCount())
        return;
    CScreenCtrlMsg message(m_nID, messageID);
    // The screen counts from 1: row 0 is reported as 1.
    message.AddNumber("Index", row + 1);
    message.AddText("Text", m_pWindow->GetRowText(row));
    message.AddBool("Selected", m_pWindow->IsRowSelected(row));
    // The check state is asked for only in a check list; other lists report false.
    message.AddBool("Checked", m_nListType && m_pWindow->GetRowCheck(row) != 0);
    SendMessageToScreen(message);
}

void CVRKCtrlListBox::OnWindowTab(CPreviewWindow* window, bool previous) {
    if (m_pScreen)
        m_pScreen->FocusNextTabItem(previous, window);
}

void CVRKCtrlListBox::OnWindowItemClicked(CPreviewWindow*, int row) { ReportItemMessage(row, CTRLMSG_CLICKED); }

void CVRKCtrlListBox::OnWindowSelectionChanged(CPreviewWindow*) {
    CScreenCtrlMsg message(m_nID, CTRLMSG_SELECTION_CHANGED);
    SendMessageToScreen(message);
}

void CVRKCtrlListBox::OnWindowDestroying(CPreviewWindow* window) {
    auto* list = dynamic_cast<CListWindow*>(window);
    // In design mode the items stay as they are in memory, whatever the window's rows show.
    if (!list || m_nDesignMode)
        return;
    m_items.clear();
    for (int row = 0; row < list->GetRowCount(); ++row) {
        CVRKListBoxItem item;
        item.m_strText = list->GetRowText(row);
        item.m_nSelected = list->IsRowSelected(row) ? 1 : 0;
        item.m_nChecked = m_nListType ? list->GetRowCheck(row) : 0;
        // The string itself is stored, not its index, because the next window starts a new
        // numbering.
        item.m_strData = GetDataString(list->GetRowData(row));
        m_items.push_back(std::move(item));
    }
}
