// A combo box on a screen: items with optional values (an item is its text, optionally
// followed by ";;" and its value), a default text and the session variable that keeps the
// user's choice. The items are one message of the screen, a line per item. In a preview the
// window reports typing and selection; when it goes, the items are read back in the window's
// order.
#pragma once

#include "platform/ControlWindows.h"
#include "screens/VRKCtrlBase.h"

#include <optional>
#include <string>
#include <vector>

class CVRKCtrlComboBox : public CVRKCtrlBase, public CControlWindowOwner {
    VRK_DECLARE_SERIAL(CVRKCtrlComboBox)
public:
    CVRKCtrlComboBox();
    ~CVRKCtrlComboBox() override;
    CVRKCtrlComboBox(const CVRKCtrlComboBox&) = delete;
    CVRKCtrlComboBox& operator=(const CVRKCtrlComboBox&) = delete;

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override;
    CPreviewWindow* GetPreviewWindow() const override { return m_pWindow; }
    // The default text, then the items from their own message.
    void LoadText(const CStaticLanguageManager& languages) override;
    void SetText(const std::string& text) override;
    void InitMessages(CVRKScreenBase* screen) override;
    void RemoveMessages(CVRKScreenBase* screen) override;

    // Replaces the items by the lines of the text (split at CR LF, an empty last line kept),
    // sorted by their bytes when Sorted is set.
    void SetItemsFromText(const std::string& text);
    // The message that holds the items, a line each.
    std::string GetItemsMessageID() const;
    // The height of the window with its drop-down open.
    static int DroppedHeight(int lines, const CComboMetrics& metrics);
    void SetDroppedLines(int lines);

    const CFontSpec& GetFont(const CVRKScreenBase* screen);
    const std::string& GetText() const { return m_strText; }
    const std::vector<std::string>& GetItems() const { return m_items; }
    const std::vector<std::string>& GetItemValues() const { return m_itemValues; }
    int GetSorted() const { return m_nSorted; }
    void SetSorted(int sorted) { m_nSorted = sorted; }
    int GetLines() const { return m_nLines; }
    void SetLines(int lines) { m_nLines = lines; }
    int GetComboType() const { return m_nComboType; }
    void SetComboType(int type) { m_nComboType = type; }
    int GetPerUser() const { return m_nPerUser; }
    void SetPerUser(int perUser) { m_nPerUser = perUser; }
    int GetShowShortcutFolders() const { return m_nShowShortcutFolders; }
    void SetShowShortcutFolders(int show) { m_nShowShortcutFolders = show; }
    const std::string& GetVariable() const { return m_strVariable; }
    void SetVariable(const std::string& variable) { m_strVariable = variable; }
    // The 1-based item selected when there is no default text (0: the first).
    void SetSelection(int selection) { m_nSelection = selection; }

    void OnWindowClicked(CPreviewWindow*) override {}
    void OnWindowTab(CPreviewWindow* window, bool previous) override;
    void OnWindowSelectionChanged(CPreviewWindow* window) override;
    void OnWindowTextChanged(CPreviewWindow* window) override;
    void OnWindowDestroying(CPreviewWindow* window) override;

private:
    static const CFieldTable<CVRKCtrlComboBox>& TypeFields();

    int m_nShowShortcutFolders = 0;
    int m_nPerUser = 1;
    std::string m_strVariable;
    std::string m_strText;
    int m_nSorted = 0;
    int m_nLines = 4;
    int m_nComboType = 1;
    std::vector<std::string> m_items;
    CComboWindow* m_pWindow = nullptr;
    // Values of the window's rows by their data; 0 to 9 stand for no value.
    std::vector<std::string> m_itemValues;
    int m_nSelection = 0;
    std::optional<CFontSpec> m_font;
};
