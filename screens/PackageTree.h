// The package tree of a package-selection screen or control: categories holding packages and
// further categories, stored as a "packages" element of nested "ptr_node" elements and as an
// archive record. Reading and writing walk the tree without recursion, and nesting is bounded,
// so a long or deep tree from a file cannot exhaust the stack.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"
#include "screens/QNTreeNode.h"

#include <string>

class CQNXMLDocument;

// How many levels of entries a tree read from a file may have; deeper entries are left out
// (XML) or refused (archive).
constexpr int kMaxPackageTreeDepth = 64;

class CPackageTree {
public:
    CPackageTree() = default;
    CPackageTree(const CPackageTree&) = delete;
    CPackageTree& operator=(const CPackageTree&) = delete;

    CQNTreeNode* GetRoot() const { return m_pRoot; }
    // Stores the root; a tree held before is not freed (call Clear first).
    void SetRoot(CQNTreeNode* root) { m_pRoot = root; }
    // Frees the whole tree.
    void Clear();

    // A presence flag, then the root's node record. Loading frees the tree first; a record that
    // ends early or nests deeper than the bound raises the archive's error, and the nodes made
    // until then stay with the holder.
    void Serialize(CArchive& ar);
    // Frees the tree, then reads the packages child of the current element (none: no tree).
    // False when entries nested deeper than the bound were left out; PROBLEM then says so.
    bool ReadXML(CQNXMLDocument& doc, std::string* problem = nullptr);
    // Adds a packages child; nothing without a root.
    void WriteXML(CXMLOutput out) const;

private:
    CQNTreeNode* m_pRoot = nullptr;
};

// The node forms of a node and its chain of next siblings, with everything below them.
void SerializeTreeNode(CArchive& ar, CQNTreeNode* node);
// Reads the chain starting at the next ptr_node of the current element into NODE; false when
// entries deeper than the bound were left out.
bool ReadTreeNodeXML(CQNXMLDocument& doc, CQNTreeNode* node);
void WriteTreeNodeXML(CXMLOutput out, const CQNTreeNode* node);
