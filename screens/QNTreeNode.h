// A node of a first-child, next-sibling tree: the entries under a node are its first child and
// that child's chain of next siblings, in display order. A node owns its record.
#pragma once

class CPackageTreeData;

class CQNTreeNode {
public:
    CQNTreeNode() = default;
    virtual ~CQNTreeNode();
    CQNTreeNode(const CQNTreeNode&) = delete;
    CQNTreeNode& operator=(const CQNTreeNode&) = delete;

    CPackageTreeData* GetData() const { return m_pData; }
    // Frees the record held and takes the new one (null for none).
    void SetData(CPackageTreeData* data);
    // Makes NODE the next sibling, linking it back to this node.
    void LinkSibling(CQNTreeNode* node);

    CQNTreeNode* m_pFirstChild = nullptr;
    CQNTreeNode* m_pNextSibling = nullptr;
    // The node whose next sibling this one is; null for a first child and the root.
    CQNTreeNode* m_pPrevSibling = nullptr;
    int m_nIdentifier = -1;

private:
    CPackageTreeData* m_pData = nullptr;
};

// Frees the node, everything below it and its chain of next siblings, without recursion, so a
// long or deep tree cannot exhaust the stack. Null does nothing.
void FreeTreeNodes(CQNTreeNode* node);
