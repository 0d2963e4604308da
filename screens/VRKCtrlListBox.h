// A list on a screen: one item per line of its message, as a plain list or a list with a check
// box per item. In a preview its window reports clicks on items and selection changes, and
// writes the user's selection and checks back into the items when it goes.
#pragma once

#include "platform/ControlWindows.h"
#include "screens/VRKCtrlBase.h"

#include <optional>
#include <string>
#include <vector>

struct CVRKListBoxItem {
    std::string m_strText;
    int m_nSelected = 0;
    // 0 unchecked, 1 checked, 2 indeterminate; 0 in plain lists.
    int m_nChecked = 0;
    std::string m_strData;
};

class CVRKCtrlListBox : public CVRKCtrlBase, public CControlWindowOwner {
    VRK_DECLARE_SERIAL(CVRKCtrlListBox)
public:
    CVRKCtrlListBox();
    ~CVRKCtrlListBox() override;
    CVRKCtrlListBox(const CVRKCtrlListBox&) = delete;
    CVRKCtrlListBox& operator=(const CVRKCtrlListBox&) = delete;

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override;
    CPreviewWindow* GetPreviewWindow() const override { return m_pWindow; }
    // The items are the lines of the message in the selected language.
    void LoadText(const CStaticLanguageManager& languages) override;

    // Replaces the items by the lines of the text (split at CR LF; a final CR LF gives an empty
    // last item), sorted when Sorted is set; selection and checks stay with the positions.
    void SetItemsFromText(const std::string& text);
    // Fills the window from the items, emptied first with RESET.
    void FillWindow(bool reset);
    // Sorts the items by their bytes (case-sensitive, no locale).
    void SortItems();
    bool HasWindow() const { return m_pWindow && m_pWindow->IsWindow(); }
    // Sends the row's Index (row + 1), Text, Selected and Checked to the screen.
    void ReportItemMessage(int row, int messageID);
    // The data string a window row's data value stands for; empty for 0 or a value past the
    // table.
    std::string GetDataString(uintptr_t data) const;

    const CFontSpec& GetFont(const CVRKScreenBase* screen);
    const std::vector<CVRKListBoxItem>& GetItems() const { return m_items; }
    std::vector<CVRKListBoxItem>& GetItems() { return m_items; }
    const std::string& GetText() const { return m_strText; }
    int GetSorted() const { return m_nSorted; }
    void SetSorted(int sorted) { m_nSorted = sorted; }
    int GetMultiSelect() const { return m_nMultiSelect; }
    void SetMultiSelect(int multi) { m_nMultiSelect = multi; }
    int GetListType() const { return m_nListType; }
    void SetListType(int type) { m_nListType = type; }

    void OnWindowClicked(CPreviewWindow*) override {}
    void OnWindowTab(CPreviewWindow* window, bool previous) override;
    void OnWindowItemClicked(CPreviewWindow* window, int row) override;
    void OnWindowSelectionChanged(CPreviewWindow* window) override;
    void OnWindowDestroying(CPreviewWindow* window) override;

private:
    static const CFieldTable<CVRKCtrlListBox>& TypeFields();
    void ResetDataStrings();

    std::string m_strText;
    int m_nSorted = 0;
    int m_nMultiSelect = 0;
    int m_nListType = 0;
    std::vector<CVRKListBoxItem> m_items;
    CListWindow* m_pWindow = nullptr;
    std::vector<std::string> m_dataStrings;
    std::optional<CFontSpec> m_font;
};
