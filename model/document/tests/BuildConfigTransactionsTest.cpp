/*
 * Checks how queued renames and removals of build configurations reach the name lists of a
 * project's items. The document tests fill those lists through one helper, queue changes on the
 * transaction manager, call Commit and then read the lists through the pointers the helper
 * returned. The pointers lead into items that the document's lists hold, so they are good only
 * while those items stay there.
 */
#include "model/document/tests/DocumentFixture.h"

namespace {

using Lists = std::vector<CBuildConfigNameList*>;

// One item of every kind that is limited to configurations, each with LIST.
Lists AddOneItemOfEachKind(CDesignDoc& doc, const CBuildConfigNameList& list) {
    auto* archive = doc.m_ArchiveFiles.AddTail(new CSetupFileData);
    auto* external = doc.m_ExternalFiles.AddTail(new CSetupFileData);
    auto* primer = doc.m_ProjectData.PrimerFiles.AddTail(new CPrimerFile);
    auto* include = doc.m_GlobalIncludes.GetFiles().AddTail(new CGlobalIncludeLuaFile);
    auto* module = doc.m_ProjectData.DependencyModules.AddTail(new CSetupDependency);
    auto* plugin = doc.m_ProjectData.ActionPlugins.AddTail(new CActionPluginInfo);
    Lists lists{&archive->BuildConfigs, &external->BuildConfigs, &primer->BuildConfigs,
                &include->BuildConfigs, &module->BuildConfigs,   &plugin->m_BuildConfigs};
    for (CBuildConfigNameList* l : lists)
        *l = list;
    return lists;
}

class BuildConfigTransactionsTest : public DocumentTest {};

TEST_F(BuildConfigTransactionsTest, CommitAppliesChainsInOrderToEveryKindOfItemAndForgetsThem) {
    CDesignDoc& doc = Doc();
    const Lists named = AddOneItemOfEachKind(doc, {"A", "B", "D"});
    const Lists all = AddOneItemOfEachKind(doc, {"All"});
    const Lists none = AddOneItemOfEachKind(doc, {});

    // The changes build on each other: A, B, D becomes B, D, B2, then B, D, C, then D, C and at
    // last C alone. The second rename finds its name only because the first one ran before it.
    CBuildConfigTransactionManager& t = doc.m_BuildConfigTransactions;
    t.AddRename("A", "B2");
    t.AddRename("B2", "C");
    t.AddRemoval("B");
    // Removed and then made again under the same name: the old entries go.
    t.AddRemoval("D");
    t.Commit();

    for (CBuildConfigNameList* l : named)
        EXPECT_EQ(*l, (CBuildConfigNameList{"C"}));
    for (CBuildConfigNameList* l : all)
        EXPECT_EQ(*l, (CBuildConfigNameList{"All"}));
    // A rename must not add its new name to a list that lacked the old one.
    for (CBuildConfigNameList* l : none)
        EXPECT_TRUE(l->empty());
    EXPECT_TRUE(t.GetOldNames().empty());
    EXPECT_TRUE(t.GetNewNames().empty());
}

TEST_F(BuildConfigTransactionsTest, RenamesMatchCaseExactlyAndMoveTheNameToTheEnd) {
    CDesignDoc& doc = Doc();
    const Lists lists = AddOneItemOfEachKind(doc, {"a", "A", "B"});
    doc.m_BuildConfigTransactions.AddRename("A", "Z");
    doc.m_BuildConfigTransactions.Commit();
    for (CBuildConfigNameList* l : lists)
        EXPECT_EQ(*l, (CBuildConfigNameList{"a", "B", "Z"}));
}

TEST_F(BuildConfigTransactionsTest, WithoutAnOpenProjectCommitOnlyForgets) {
    // This manager stands alone instead of being the document's member, yet Commit must still
    // empty its queue.
    CBuildConfigTransactionManager t;
    t.AddRename("A", "B");
    t.Commit();
    EXPECT_TRUE(t.GetOldNames().empty());
}

} // namespace
