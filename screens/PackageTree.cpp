/*
 * Walks package trees to and from an archive and XML, using loops and a vector of open parents in
 * place of recursion. A walk goes down to the first child, then along the siblings, and returns to
 * the parent when a chain ends. A node's sibling flag therefore comes after its whole subtree, and
 * readers and writers must keep to that order. CPackageTree adds the presence of a root around
 * these walks and frees the old tree before loading.
 */
#include "screens/PackageTree.h"

#include "common/QNXMLDocument.h"
#include "platform/NumberText.h"
#include "screens/PackageTreeData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

void StoreFlag(CArchive& ar, bool flag) { ar << int32_t(flag ? 1 : 0); }

int32_t LoadInt(CArchive& ar) {
    int32_t value = 0;
    ar >> value;
    return value;
}

// The version, the record flag and record, and the child flag of one node.
void StoreNodeHead(CArchive& ar, CQNTreeNode* node) {
    ar << int32_t(1);
    StoreFlag(ar, node->GetData() != nullptr);
    if (node->GetData())
        node->GetData()->Serialize(ar);
    StoreFlag(ar, node->m_pFirstChild != nullptr);
}

// For a node A with child B and sibling C this writes A's head, B's head, B's flag 0, A's flag 1,
// C's head and C's flag 0.
void StoreNodes(CArchive& ar, CQNTreeNode* node) {
    // Nodes whose child chain is being written; their sibling flag follows that chain.
    std::vector<CQNTreeNode*> open;
    for (;;) {
        StoreNodeHead(ar, node);
        if (node->m_pFirstChild) {
            open.push_back(node);
            node = node->m_pFirstChild;
            continue;
        }
        for (;;) {
            StoreFlag(ar, node->m_pNextSibling != nullptr);
            if (node->m_pNextSibling)
                break;
            if (open.empty())
                return;
            node = open.back();
            open.pop_back();
        }
        node = node->m_pNextSibling;
    }
}

void LoadNodes(CArchive& ar, CQNTreeNode* node) {
    std::vector<CQNTreeNode*> open;
    for (;;) {
        // The version is read to keep the stream in step; its value is not used.
        LoadInt(ar);
        if (LoadInt(ar)) {
            auto* data = new CPackageTreeData;
            // The record is attached before it is read, so the node already holds it if the
            // archive throws.
            node->SetData(data);
            data->Serialize(ar);
        }
        // A node passed in with old children loses them here, before the child flag decides
        // whether new ones are made.
        FreeTreeNodes(node->m_pFirstChild);
        node->m_pFirstChild = nullptr;
        if (LoadInt(ar)) {
            // The open parents plus one give this node's level. With 63 open it is on level 64,
            // the last one allowed, so a child flag here is refused.
            if (int(open.size()) + 1 >= kMaxPackageTreeDepth)
                throw CArchiveException(CArchiveException::tooDeep,
                                        "package tree nested deeper than " + std::to_string(kMaxPackageTreeDepth) +
                                            " levels");
            node->m_pFirstChild = new CQNTreeNode;
            open.push_back(node);
            node = node->m_pFirstChild;
            continue;
        }
        for (;;) {
            FreeTreeNodes(node->m_pNextSibling);
            node->m_pNextSibling = nullptr;
            if (LoadInt(ar)) {
                node->LinkSibling(new CQNTreeNode);
                break;
            }
            if (open.empty())
                return;
            // The child chain has ended, so the next flag in the stream is the parent's own
            // sibling flag.
            node = open.back();
            open.pop_back();
        }
        node = node->m_pNextSibling;
    }
}

} // namespace

void SerializeTreeNode(CArchive& ar, CQNTreeNode* node) {
    if (!node)
        return;
    if (ar.IsStoring())
        StoreNodes(ar, node);
    else
        LoadNodes(ar, node);
}

void WriteTreeNodeXML(CXMLOutput out, const CQNTreeNode* node) {
    if (!node)
        return;
    std::vector<const CQNTreeNode*> open;
    for (;;) {
        out.Open("ptr_node");
        if (node->GetData())
            node->GetData()->WriteXML(out);
        if (node->m_pFirstChild) {
            out.Open("node_children");
            open.push_back(node);
            node = node->m_pFirstChild;
            continue;
        }
        for (;;) {
            out.AddNumber("node_sibling", node->m_pNextSibling ? 1 : 0);
            // This closes the node's ptr_node; the Close further down ends the node_children
            // element of its parent.
            out.Close();
            if (node->m_pNextSibling)
                break;
            if (open.empty())
                return;
            out.Close();
            node = open.back();
            open.pop_back();
        }
        node = node->m_pNextSibling;
    }
}

bool ReadTreeNodeXML(CQNXMLDocument& doc, CQNTreeNode* node) {
    if (!node)
        return true;
    bool complete = true;
    // Nodes whose node_children element is entered.
    std::vector<CQNTreeNode*> open;
    for (;;) {
        // The search goes on from the current position, which leads from one sibling to the next.
        // If no element is found, the node already linked stays without a record, and there is no
        // element to leave.
        bool entered = doc.FindChildElement("ptr_node");
        if (entered) {
            doc.EnterElement();
            auto data = std::make_unique<CPackageTreeData>();
            // The node takes over the record if it could be read; otherwise the unique_ptr deletes
            // it and the node holds none.
            node->SetData(data->ReadXML(doc) ? data.release() : nullptr);
            // Reading the record may have moved the child position, so the search starts again
            // from the first child.
            doc.ResetChildPosition();
            if (doc.FindChildElement("node_children")) {
                if (int(open.size()) + 1 < kMaxPackageTreeDepth) {
                    doc.EnterElement();
                    node->m_pFirstChild = new CQNTreeNode;
                    open.push_back(node);
                    node = node->m_pFirstChild;
                    continue;
                }
                // Just the subtree below this node is dropped; its siblings and those of its
                // parents are still read.
                complete = false;
            }
        }
        // The node's ptr_node is entered (unless the chain ran out of elements): its sibling
        // flag decides whether the chain goes on.
        for (;;) {
            if (entered) {
                doc.ResetChildPosition();
                const bool sibling = doc.FindChildElement("node_sibling") && TextToInt32(doc.GetChildElementText()) != 0;
                doc.LeaveElement();
                if (sibling) {
                    node->LinkSibling(new CQNTreeNode);
                    break;
                }
            }
            if (open.empty())
                return complete;
            // This leaves the parent's node_children. The parent's own ptr_node is still entered,
            // hence the flag set below, and the next pass reads its sibling flag and leaves it.
            doc.LeaveElement();
            node = open.back();
            open.pop_back();
            entered = true;
        }
        node = node->m_pNextSibling;
    }
}

void CPackageTree::Clear() {
    FreeTreeNodes(m_pRoot);
    m_pRoot = nullptr;
}

void CPackageTree::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The flag is written without a root too, since loading expects it; SerializeTreeNode then
        // adds nothing for null.
        StoreFlag(ar, m_pRoot != nullptr);
        SerializeTreeNode(ar, m_pRoot);
        return;
    }
    Clear();
    if (LoadInt(ar)) {
        // The root is stored before it is filled, so that a later Clear can free a tree whose
        // loading broke off.
        m_pRoot = new CQNTreeNode;
        SerializeTreeNode(ar, m_pRoot);
    }
}

bool CPackageTree::ReadXML(CQNXMLDocument& doc, std::string* problem) {
    Clear();
    doc.ResetChildPosition();
    if (!doc.FindChildElement("packages"))
        return true;
    doc.EnterElement();
    m_pRoot = new CQNTreeNode;
    const bool complete = ReadTreeNodeXML(doc, m_pRoot);
    doc.LeaveElement();
    if (!complete && problem)
        *problem = "The package tree is nested deeper than " + std::to_string(kMaxPackageTreeDepth) +
                   " levels; the deeper entries were left out.";
    return complete;
}

void CPackageTree::WriteXML(CXMLOutput out) const {
    if (!m_pRoot || !out.Open("packages"))
        return;
    WriteTreeNodeXML(out, m_pRoot);
    out.Close();
}
