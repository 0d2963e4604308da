// The Select Packages screen: the setup's user picks the packages to install in a tree of
// categories and packages under an instruction text, optionally with a framed description of
// the selected entry beside the tree and the total space required under it. The screen keeps
// the tree and the category numbers in use; every category number has a name and a
// description message in each language while the screen is in memory, and only the numbers in
// use keep theirs in the project file.
#pragma once

#include "screens/PackageTree.h"
#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenNavigateBtnsBase.h"

// Control IDs of the screen.
enum : int {
    SELECT_PACKAGES_INSTRUCTIONS = 203,
    SELECT_PACKAGES_TREE = 1000,
    SELECT_PACKAGES_DESCRIPTION = 200,
    SELECT_PACKAGES_SPACE_REQUIRED = 208,
};

class CVRKScreenSelectPackages : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenSelectPackages)
public:
    // How many category numbers a screen can use (0 to 127).
    static constexpr int kMaxCategories = 128;

    CVRKScreenSelectPackages();
    ~CVRKScreenSelectPackages() override;

    // The base's record, a version, Descriptions, TotalSize, the category numbers and the tree.
    // A stored count above the room is bounded while every stored number is still read.
    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void Clear() override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;
    void Paint(CScreenCanvas* context, CPainter& painter, CPoint origin) override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;
    void RemoveUnusedMessages() override;
    void AddMissingTypeMessages() override;

    static CVRKScreenBase* Create(bool whileInstalling);

    // False when every number is taken already.
    bool AddCategoryID(int number) { return m_categories.Add(number); }
    void RemoveCategoryID(int number) { m_categories.Remove(number); }
    bool IsCategoryIDUsed(int number) const { return m_categories.IsUsed(number); }
    // The smallest number not in use, or -99 when all are.
    int GetFreeCategoryID() const;
    int GetNumCategories() const { return m_categories.GetCount(); }
    std::vector<int> GetCategoryIDs() const { return m_categories.GetUsed(); }

    CQNTreeNode* GetPackageTree() const { return m_tree.GetRoot(); }
    // Stores the root; call ClearPackageTree first.
    void SetPackageTree(CQNTreeNode* root) { m_tree.SetRoot(root); }
    void ClearPackageTree() { m_tree.Clear(); }

    int GetDescriptions() const { return m_nDescriptions; }
    void SetDescriptions(int show) { m_nDescriptions = show; }
    int GetTotalSize() const { return m_nTotalSize; }
    void SetTotalSize(int show) { m_nTotalSize = show; }
    int GetPackageShowType() const { return m_nPackageShowType; }
    void SetPackageShowType(int type) { m_nPackageShowType = type; }
    const CRect& GetDescriptionFrame() const { return m_descriptionFrame; }

private:
    CScreenIndexList m_categories{kMaxCategories};
    int m_nDescriptions = 0;
    int m_nTotalSize = 0;
    CRect m_descriptionFrame;
    int m_nPackageShowType = 1;
    CPackageTree m_tree;
};
