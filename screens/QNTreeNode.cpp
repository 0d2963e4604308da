/*
 * Manages what tree nodes own: deleting a node frees its record but not the nodes it links to, so
 * whole trees go through FreeTreeNodes.
 */
#include "screens/QNTreeNode.h"

#include "screens/PackageTreeData.h"

#include <vector>

CQNTreeNode::~CQNTreeNode() { delete m_pData; }

void CQNTreeNode::SetData(CPackageTreeData* data) {
    // Setting the record already held must not free it.
    if (data == m_pData)
        return;
    delete m_pData;
    m_pData = data;
}

void CQNTreeNode::LinkSibling(CQNTreeNode* node) {
    m_pNextSibling = node;
    if (node)
        node->m_pPrevSibling = this;
}

void FreeTreeNodes(CQNTreeNode* node) {
    std::vector<CQNTreeNode*> pending;
    if (node)
        pending.push_back(node);
    while (!pending.empty()) {
        CQNTreeNode* next = pending.back();
        pending.pop_back();
        // Both links are read before the node is deleted.
        if (next->m_pFirstChild)
            pending.push_back(next->m_pFirstChild);
        if (next->m_pNextSibling)
            pending.push_back(next->m_pNextSibling);
        delete next;
    }
}
