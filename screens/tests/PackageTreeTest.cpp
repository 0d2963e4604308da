/*
 * Checks that a package tree keeps its shape and records when written to and read from XML and the
 * binary archive, and how both readers treat missing, cut or overly deep input. Helpers build
 * trees by hand as chains, nests or one small category, and Write, Read and StoreObjectBytes carry
 * them through the two formats. A node points to its first child and to its next sibling, so both
 * formats store a child chain inside its parent and end each chain with a zero flag. Limits on
 * depth apply to children, while siblings may run to any length tried here.
 */
#include "common/QNXMLDocument.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/PackageTree.h"
#include "screens/PackageTreeData.h"

#include <gtest/gtest.h>

namespace {

// Serialize takes its direction from the archive's mode, so the same method that stores here also
// loads in the tests below.
std::vector<uint8_t> StoreObjectBytes(CPackageTree& tree) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    tree.Serialize(ar);
    return bytes;
}

// Install, Enabled and Expanded are left at the record's defaults of 1, 1 and 0. Ownership of the
// record passes to the node.
CQNTreeNode* Entry(int type, int number, const std::string& id) {
    auto* node = new CQNTreeNode;
    auto* data = new CPackageTreeData;
    data->type = type;
    data->nCtrlID = number;
    data->CtrlID = id;
    node->SetData(data);
    return node;
}

// One category holding two packages.
void FillCategory(CPackageTree& tree) {
    CQNTreeNode* category = Entry(0, 3, "");
    // Expanded on the category and Install on "Docs" are moved off their defaults, so a format
    // that loses either field is noticed. "Tools" keeps the defaults for comparison.
    category->GetData()->Expanded = 1;
    category->m_pFirstChild = Entry(1, 0, "Docs");
    category->m_pFirstChild->GetData()->Install = 0;
    category->m_pFirstChild->LinkSibling(Entry(1, 0, "Tools"));
    tree.SetRoot(category);
}

std::string Write(const CPackageTree& tree) {
    CQNXMLDocument doc;
    doc.AddElement("Screen");
    tree.WriteXML(doc);
    return doc.GetDoc();
}

bool Read(CPackageTree& tree, const std::string& xml, std::string* problem = nullptr) {
    CQNXMLDocument doc;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns bool. The result passed back is ReadXML's own verdict, and a caller
    // that wants the reason passes a string for it.
    EXPECT_TRUE(doc.SetDocument(xml) && doc.FindElement());
    return tree.ReadXML(doc, problem);
}

// Gives the record's XML in the exact order and with the CRLF line ends of the writer. An empty ID
// becomes the short form <CtrlID/>.
std::string PckData(int type, int number, const std::string& id, int install, int enabled, int expanded) {
    return "<pck_data>\r\n<type>" + std::to_string(type) + "</type>\r\n<nCtrlID>" + std::to_string(number) +
           "</nCtrlID>\r\n" + (id.empty() ? "<CtrlID/>\r\n" : "<CtrlID>" + id + "</CtrlID>\r\n") + "<Install>" +
           std::to_string(install) + "</Install>\r\n<Enabled>" + std::to_string(enabled) + "</Enabled>\r\n<Expanded>" +
           std::to_string(expanded) + "</Expanded>\r\n</pck_data>\r\n";
}

// A chain of N packages at the top level.
CQNTreeNode* Chain(int count) {
    CQNTreeNode* first = Entry(1, 0, "P0");
    CQNTreeNode* last = first;
    for (int i = 1; i < count; ++i) {
        // Linking to the remembered last node keeps the work in step with the count, where a
        // search from the front would be far too slow for 100000 nodes. A count below 2 still
        // gives one node.
        last->LinkSibling(Entry(1, 0, "P" + std::to_string(i)));
        last = last->m_pNextSibling;
    }
    return first;
}

// A tree of N levels, one category per level.
CQNTreeNode* Nest(int levels) {
    CQNTreeNode* root = Entry(0, 0, "");
    CQNTreeNode* last = root;
    for (int i = 1; i < levels; ++i) {
        // Category numbers wrap after 127. The deepest nest used in this file has five levels more
        // than the bound, so its numbers do not reach the wrap.
        last->m_pFirstChild = Entry(0, i % 128, "");
        last = last->m_pFirstChild;
    }
    return root;
}

// Follows first children only, which is enough for the nests above, where no node has a sibling. A
// null root has depth 0.
int Depth(const CQNTreeNode* node) {
    int depth = 0;
    for (; node; node = node->m_pFirstChild)
        ++depth;
    return depth;
}

} // namespace

TEST(PackageTree, EmptyHolderWritesNothingAndStoresASingleZero) {
    CPackageTree tree;
    EXPECT_EQ(Write(tree), "<Screen/>\r\n");
    CPackageTree other;
    // The holder is filled beforehand so that the null root afterwards shows that reading a screen
    // without packages replaces the old tree. The archive half does the same with a stored zero.
    FillCategory(other);
    EXPECT_TRUE(Read(other, "<Screen/>"));
    EXPECT_EQ(other.GetRoot(), nullptr);

    EXPECT_EQ(StoreObjectBytes(tree), CArchiveBytes().I32(0).Bytes());
    CPackageTree back;
    FillCategory(back);
    std::vector<uint8_t> zero = CArchiveBytes().I32(0).Bytes();
    CArchive ar(zero, CArchive::load);
    back.Serialize(ar);
    EXPECT_EQ(back.GetRoot(), nullptr);
}

TEST(PackageTree, CategoryWithTwoPackagesKeepsItsShapeInBothForms) {
    CPackageTree tree;
    FillCategory(tree);
    // The children come before the category's own sibling flag. "Docs" carries flag 1 because
    // "Tools" follows, and "Tools" ends the chain with 0.
    const std::string expected = "<Screen>\r\n<packages>\r\n<ptr_node>\r\n" + PckData(0, 3, "", 1, 1, 1) +
                                 "<node_children>\r\n<ptr_node>\r\n" + PckData(1, 0, "Docs", 0, 1, 0) +
                                 "<node_sibling>1</node_sibling>\r\n</ptr_node>\r\n<ptr_node>\r\n" +
                                 PckData(1, 0, "Tools", 1, 1, 0) +
                                 "<node_sibling>0</node_sibling>\r\n</ptr_node>\r\n</node_children>\r\n"
                                 "<node_sibling>0</node_sibling>\r\n</ptr_node>\r\n</packages>\r\n</Screen>\r\n";
    EXPECT_EQ(Write(tree), expected);

    // Run on the tree from each format, it also checks the back links: "Docs" has no previous
    // sibling and "Tools" points back to "Docs". The formats store only a forward flag, so the
    // readers must restore these links themselves.
    const auto check = [](const CPackageTree& back) {
        const CQNTreeNode* root = back.GetRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->m_pNextSibling, nullptr);
        EXPECT_EQ(root->GetData()->nCtrlID, 3);
        const CQNTreeNode* docs = root->m_pFirstChild;
        ASSERT_NE(docs, nullptr);
        EXPECT_EQ(docs->GetData()->CtrlID, "Docs");
        EXPECT_EQ(docs->GetData()->Install, 0);
        EXPECT_EQ(docs->m_pPrevSibling, nullptr);
        const CQNTreeNode* tools = docs->m_pNextSibling;
        ASSERT_NE(tools, nullptr);
        EXPECT_EQ(tools->GetData()->CtrlID, "Tools");
        EXPECT_EQ(tools->m_pPrevSibling, docs);
        EXPECT_EQ(tools->m_pNextSibling, nullptr);
        EXPECT_EQ(tools->m_pFirstChild, nullptr);
    };
    CPackageTree fromXml;
    ASSERT_TRUE(Read(fromXml, expected));
    check(fromXml);
    EXPECT_EQ(Write(fromXml), expected);

    // A record begins with a 1 of its own, then type, number, ID, Install, Enabled and Expanded.
    // Enabled is fixed at 1 because the three entries share that value.
    const auto data = [](CArchiveBytes& b, int type, int number, const std::string& id, int install, int expanded) {
        b.I32(1).I32(type).I32(number).Str(id).I32(install).I32(1).I32(expanded);
    };
    CArchiveBytes b;
    b.I32(1);                 // a tree
    b.I32(1).I32(1);          // category: version, record
    data(b, 0, 3, "", 1, 1);
    b.I32(1);                 // its children
    b.I32(1).I32(1);
    data(b, 1, 0, "Docs", 0, 0);
    b.I32(0).I32(1);          // no child, a sibling
    b.I32(1).I32(1);
    data(b, 1, 0, "Tools", 1, 0);
    b.I32(0).I32(0);          // no child, no sibling
    b.I32(0);                 // the category has no sibling
    EXPECT_EQ(StoreObjectBytes(tree), b.Bytes());
    CPackageTree fromArchive;
    std::vector<uint8_t> bytes = b.Bytes();
    CArchive ar(bytes, CArchive::load);
    fromArchive.Serialize(ar);
    // Nothing may be left over: a reader that took one flag too few would still have built the
    // right tree.
    EXPECT_EQ(ar.Remaining(), 0u);
    check(fromArchive);
    tree.Clear();
    fromXml.Clear();
    fromArchive.Clear();
}

TEST(PackageTree, RecordChildrenInAnyOrderOrMissingTakeTheirDefaults) {
    CPackageTree tree;
    // The first node has no sibling flag, so the second <ptr_node/> is not read. The fields absent
    // from the record, nCtrlID, Install and Enabled, come back as 0, 1 and 1.
    ASSERT_TRUE(Read(tree, "<S><packages><ptr_node><pck_data><Expanded>1</Expanded><CtrlID>Core</CtrlID>"
                           "<type>1</type></pck_data></ptr_node><ptr_node/></packages></S>"));
    const CPackageTreeData* data = tree.GetRoot()->GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->type, 1);
    EXPECT_EQ(data->nCtrlID, 0);
    EXPECT_EQ(data->CtrlID, "Core");
    EXPECT_EQ(data->Install, 1);
    EXPECT_EQ(data->Enabled, 1);
    EXPECT_EQ(data->Expanded, 1);
    EXPECT_EQ(tree.GetRoot()->m_pNextSibling, nullptr) << "no node_sibling reads as the chain's end";

    // This read reuses the holder and replaces its root. A node without pck_data has a null
    // record, so callers have to check GetData before using it.
    ASSERT_TRUE(Read(tree, "<S><packages><ptr_node><node_sibling>1</node_sibling></ptr_node></packages></S>"));
    ASSERT_NE(tree.GetRoot()->m_pNextSibling, nullptr) << "a sibling flag without a ptr_node leaves an empty node";
    EXPECT_EQ(tree.GetRoot()->GetData(), nullptr);
    EXPECT_EQ(tree.GetRoot()->m_pNextSibling->GetData(), nullptr);
    tree.Clear();
}

TEST(PackageTree, LongChainsLoadWithoutRecursion) {
    // A reader that called itself once per sibling would need 100000 nested calls and could
    // exhaust the stack. Siblings must therefore be handled in a loop.
    constexpr int kCount = 100000;
    std::string xml = "<S><packages>";
    for (int i = 0; i < kCount; ++i)
        xml += "<ptr_node><pck_data><type>1</type><CtrlID>P" + std::to_string(i) + "</CtrlID></pck_data><node_sibling>" +
               (i + 1 < kCount ? "1" : "0") + "</node_sibling></ptr_node>";
    xml += "</packages></S>";
    CPackageTree fromXml;
    ASSERT_TRUE(Read(fromXml, xml));
    int count = 0;
    const CQNTreeNode* last = nullptr;
    // The loop ends on null, so last keeps the final node, numbered 99999 because counting starts
    // at zero.
    for (const CQNTreeNode* node = fromXml.GetRoot(); node; node = node->m_pNextSibling, ++count)
        last = node;
    EXPECT_EQ(count, kCount);
    EXPECT_EQ(last->GetData()->CtrlID, "P99999");

    CPackageTree tree;
    tree.SetRoot(Chain(kCount));
    std::vector<uint8_t> bytes = StoreObjectBytes(tree);
    CPackageTree fromArchive;
    CArchive ar(bytes, CArchive::load);
    fromArchive.Serialize(ar);
    // Storing the loaded tree again and comparing bytes covers every node and record at once,
    // without a second walk through the chain.
    EXPECT_EQ(StoreObjectBytes(fromArchive), bytes);
    tree.Clear();
    fromXml.Clear();
    fromArchive.Clear();
}

TEST(PackageTree, NestingBeyondTheBoundIsCutInXmlAndRefusedInTheArchive) {
    CPackageTree deep;
    // The writers apply no bound, so all the levels reach the text and the bytes. It is the
    // readers that stop: XML keeps the levels up to the bound and reports false, and the archive
    // throws.
    deep.SetRoot(Nest(kMaxPackageTreeDepth + 5));
    CPackageTree fromXml;
    std::string problem;
    EXPECT_FALSE(Read(fromXml, Write(deep), &problem));
    EXPECT_EQ(Depth(fromXml.GetRoot()), kMaxPackageTreeDepth);
    EXPECT_NE(problem.find("deeper than 64 levels"), std::string::npos) << problem;

    std::vector<uint8_t> bytes = StoreObjectBytes(deep);
    CPackageTree fromArchive;
    CArchive ar(bytes, CArchive::load);
    EXPECT_THROW(fromArchive.Serialize(ar), CArchiveException);
    EXPECT_NE(fromArchive.GetRoot(), nullptr) << "the nodes read stay with the holder";
    fromArchive.Clear();

    // A nest of exactly the bound must pass in both formats, which fixes the limit as inclusive.
    // One level less or more in the comparison would show up here.
    CPackageTree atBound;
    atBound.SetRoot(Nest(kMaxPackageTreeDepth));
    std::vector<uint8_t> fits = StoreObjectBytes(atBound);
    CPackageTree back;
    CArchive load(fits, CArchive::load);
    back.Serialize(load);
    EXPECT_EQ(Depth(back.GetRoot()), kMaxPackageTreeDepth);
    EXPECT_TRUE(Read(fromXml, Write(atBound)));
    deep.Clear();
    fromXml.Clear();
    atBound.Clear();
    back.Clear();
}

TEST(PackageTree, TruncatedArchiveRaisesEndOfFileAndKeepsWhatWasRead) {
    CPackageTree tree;
    FillCategory(tree);
    std::vector<uint8_t> bytes = StoreObjectBytes(tree);
    // The stored tree ends with three 4-byte flags: child and sibling of "Tools", then the
    // category's sibling. Losing 6 bytes removes the last flag and half of the one before, so
    // loading fails after both packages have been read and linked.
    bytes.resize(bytes.size() - 6);
    CPackageTree back;
    CArchive ar(bytes, CArchive::load);
    EXPECT_THROW(back.Serialize(ar), CArchiveException);
    ASSERT_NE(back.GetRoot(), nullptr);
    EXPECT_NE(back.GetRoot()->m_pFirstChild, nullptr);
    back.Clear();
    tree.Clear();
}

TEST(PackageTree, SetDataFreesTheOldRecordAndSetRootKeepsTheOldTree) {
    CQNTreeNode node;
    node.SetData(new CPackageTreeData);
    node.SetData(new CPackageTreeData);
    node.SetData(nullptr);
    EXPECT_EQ(node.GetData(), nullptr);
    CPackageTree tree;
    CQNTreeNode* first = Entry(1, 0, "A");
    tree.SetRoot(first);
    tree.SetRoot(Entry(1, 0, "B"));
    // Reading the first node is valid only because SetRoot leaves the old tree alone. Whoever
    // replaces a root still has to free the old one, as FreeTreeNodes does next, while Clear takes
    // care of the current tree.
    EXPECT_EQ(first->GetData()->CtrlID, "A");
    FreeTreeNodes(first);
    tree.Clear();
    EXPECT_EQ(tree.GetRoot(), nullptr);
}
