// The package tree control: the screen's tree of categories and packages shown as check items
// in which the setup's user picks what to install. The tree belongs to the screen (a Select
// Packages screen has one, a custom screen one per such control); on a custom screen the
// control also keeps the category numbers its tree uses, since each such control has its own
// category messages. In a preview it fills a check tree window from the screen's tree and, when
// the window goes outside the editor, gives the screen the tree as the user left it.
#pragma once

#include "platform/ControlWindows.h"
#include "screens/PackageTreeItems.h"
#include "screens/VRKCtrlBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CQNTreeNode;

class CVRKCtrlSelectPackageTree : public CVRKCtrlBase, public CControlWindowOwner {
    VRK_DECLARE_SERIAL(CVRKCtrlSelectPackageTree)
public:
    CVRKCtrlSelectPackageTree();
    ~CVRKCtrlSelectPackageTree() override;
    CVRKCtrlSelectPackageTree(const CVRKCtrlSelectPackageTree&) = delete;
    CVRKCtrlSelectPackageTree& operator=(const CVRKCtrlSelectPackageTree&) = delete;

    // The base's record, a version and the category numbers.
    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    // The category numbers are written only when there are some.
    int WriteXML(CXMLOutput out, int rectFlag) override;
    // Makes the tree window on Select Packages and custom screens only, and fills it.
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override;
    CPreviewWindow* GetPreviewWindow() const override { return m_pWindow; }
    // The control's own message, then the name and description of each of its categories.
    void RemoveMessages(CVRKScreenBase* screen) override;

    // The screen's tree the control shows; null on other screens or without a screen.
    CQNTreeNode* GetPackageTree() const;
    // The message IDs of a category's name and description (NUMBER from 0); on custom screens
    // they carry the control's ordinal too.
    std::string GetCategoryNameID(int number) const;
    std::string GetCategoryDescriptionID(int number) const;

    // Appends the control's category numbers to DEST, emptied first with CLEAR.
    void GetCtrlIDList(std::vector<int32_t>& dest, bool clear) const;
    void SetCtrlIDList(const std::vector<int32_t>& source);
    const std::vector<int32_t>& GetCtrlIDs() const { return m_ctrlIDs; }

    const CFontSpec& GetFont(const CVRKScreenBase* screen);
    // The items the window shows; empty without a window.
    CPackageTreeItems& GetItems() { return m_items; }
    bool HasWindow() const { return m_pWindow && m_pWindow->IsWindow(); }
    // Tells the screen about the item: Type, nCtrlID, strCtrlID, State, Size, Description,
    // Expanded and TotalSizeVisible.
    void SendItemMessage(int item, int messageID);

    void OnWindowClicked(CPreviewWindow*) override {}
    void OnWindowTab(CPreviewWindow* window, bool previous) override;
    void OnWindowSelectionChanged(CPreviewWindow* window) override;
    bool OnWindowItemCheckClicked(CPreviewWindow* window, int item) override;
    void OnWindowItemExpanded(CPreviewWindow* window, int item, bool expanded) override;
    void OnWindowDestroying(CPreviewWindow* window) override;

private:
    // Adds the node and its chain of next siblings, with what is below them, under PARENT.
    void InsertNodes(int parent, const CQNTreeNode* node);
    // Hands a tree the window built to the screen, which then owns it.
    void GiveTreeToScreen(CQNTreeNode* root);

    std::vector<int32_t> m_ctrlIDs;
    CCheckTreeWindow* m_pWindow = nullptr;
    CPackageTreeItems m_items;
    std::optional<CFontSpec> m_font;
};

// The smallest number from 0 up that the list does not hold.
int FindFirstFreeID(const std::vector<int32_t>& list);
// Removes the first occurrence of the number, if any.
void RemoveIDFromList(std::vector<int32_t>& list, int number);
