// One control that the user placed on a custom screen: its ID, its rectangle and, for a
// package-tree control, the package tree it shows.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"
#include "platform/Geometry.h"
#include "screens/PackageTree.h"

class CQNXMLDocument;

class CCustomCtrlInfo : public CObject {
    VRK_DECLARE_SERIAL(CCustomCtrlInfo)
public:
    explicit CCustomCtrlInfo(int id = -99, int left = 0, int top = 0, int right = 0, int bottom = 0)
        : m_nID(id), m_rect{left, top, right, bottom} {}
    ~CCustomCtrlInfo() override { m_packageTree.Clear(); }
    CCustomCtrlInfo(const CCustomCtrlInfo&) = delete;
    CCustomCtrlInfo& operator=(const CCustomCtrlInfo&) = delete;

    int GetID() const { return m_nID; }
    void SetID(int id) { m_nID = id; }
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    CQNTreeNode* GetPackageTree() const { return m_packageTree.GetRoot(); }
    // Stores the root; a tree held before is not freed (ClearPackageTree first).
    void SetPackageTree(CQNTreeNode* root) { m_packageTree.SetRoot(root); }
    void ClearPackageTree() { m_packageTree.Clear(); }

    // Version, ID, the rectangle, the package tree.
    void Serialize(CArchive& ar) override;
    // Reads the current CustomCtrlInfo child (else the first one): Left, Top, Width and Height
    // attributes (missing ones read 0), ID, and the package tree inside. False without one.
    bool ReadXML(CQNXMLDocument& doc, std::string* problem = nullptr);
    bool WriteXML(CXMLOutput out) const;

private:
    int m_nID;
    CRect m_rect;
    CPackageTree m_packageTree;
};
