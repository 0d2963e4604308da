/*
 * Drives the picker against the registry store without a user: keys are created in the store,
 * items are opened and selected through the tree, and OnOK is called directly. The tests follow
 * the lazy fill from placeholder to real children and then check the root index and key path that
 * come out.
 */
#include "importers/registry/ui/ImportRegistryValuesDlg.h"

#include "platform/Prompt.h"
#include "platform/RegistryStore.h"
#include "platform/qt/QtText.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Makes the protected OnOK callable, so a test can confirm the dialog without clicking its button.
class TestPicker : public CImportRegistryValuesDlg {
public:
    using CImportRegistryValuesDlg::OnOK;
};

std::vector<std::string> Children(const QTreeWidgetItem* item) {
    std::vector<std::string> names;
    for (int i = 0; i < item->childCount(); ++i)
        names.push_back(FromQt(item->child(i)->text(0)));
    return names;
}

class RegistryPickerTest : public ::testing::Test {
protected:
    void Shown(TestPicker& picker) {
        // The roots are filled by a zero timer started while the dialog initializes, so the tree
        // has none until the pending events are processed.
        picker.show();
        QApplication::processEvents();
    }
    QTreeWidgetItem* Root(TestPicker& picker, int index) { return picker.Tree()->topLevelItem(index); }

    CTestRoots m_t;
    CTestPrompt m_prompt;
};

TEST_F(RegistryPickerTest, AnEmptyStoreShowsFiveEmptyRoots) {
    TestPicker picker;
    Shown(picker);
    ASSERT_EQ(picker.Tree()->topLevelItemCount(), 5);
    const char* names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                           "HKEY_USERS"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(FromQt(Root(picker, i)->text(0)), names[i]);
        EXPECT_EQ(Root(picker, i)->childCount(), 0);
    }
    // Nothing is selected yet, so this must show the notice and leave the dialog open.
    picker.OnOK();
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "Please select a key.");
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Notice");
    EXPECT_TRUE(picker.isVisible());
}

TEST_F(RegistryPickerTest, FillsLazilySortedAndReturnsTheChosenKey) {
    auto& store = vrk::CRegistryStore::Instance();
    // The keys are created out of order, and "batfile" is in lower case, so a plain byte order
    // would put it after "Zeta". "Alpha" and "Deep" are never listed on their own and exist only
    // as parents of "Deeper".
    for (const char* key :
         {"Software\\Zeta", "Software\\Alpha\\Deep\\Deeper", "Software\\Mid", "Environment", "Software\\batfile"})
        ASSERT_TRUE(store.CreateKey(vrk::RegRoot::CurrentUser, key));
    TestPicker picker;
    picker.m_nWhatToImport = CImportRegistryValuesDlg::kSubkeysAndValues;
    Shown(picker);
    // Index 2 is HKEY_CURRENT_USER, the root the keys were created under.
    QTreeWidgetItem* user = Root(picker, 2);
    ASSERT_EQ(Children(user).size(), 1u) << "only a placeholder before the root is opened";

    user->setExpanded(true);
    EXPECT_EQ(Children(user), (std::vector<std::string>{"Environment", "Software"}));
    QTreeWidgetItem* software = user->child(1);
    // "Software" has subkeys but was not opened, so it holds just the placeholder text.
    EXPECT_EQ(Children(software), std::vector<std::string>{"TEMP"});
    software->setExpanded(true);
    EXPECT_EQ(Children(software), (std::vector<std::string>{"Alpha", "batfile", "Mid", "Zeta"}))
        << "sorted without regard to letter case";
    QTreeWidgetItem* alpha = software->child(0);
    EXPECT_EQ(Children(alpha), std::vector<std::string>{"TEMP"});
    EXPECT_EQ(Children(software->child(1)), std::vector<std::string>{}) << "a key without subkeys has no button";

    alpha->setExpanded(true);
    QTreeWidgetItem* deep = alpha->child(0);
    // Making the item current also selects it, and the selection is what OnOK reads.
    picker.Tree()->setCurrentItem(deep);
    picker.OnOK();
    EXPECT_EQ(picker.result(), IDOK);
    EXPECT_EQ(picker.m_nRootIndex, 2);
    EXPECT_EQ(picker.m_strKeyPath, "Software\\Alpha\\Deep");
    EXPECT_EQ(picker.m_nWhatToImport, CImportRegistryValuesDlg::kSubkeysAndValues);

    // A new picker starts with its own unfilled tree, so the earlier choice cannot carry over.
    TestPicker again;
    Shown(again);
    again.Tree()->setCurrentItem(Root(again, 3));
    again.OnOK();
    EXPECT_EQ(again.m_nRootIndex, 3);
    EXPECT_EQ(again.m_strKeyPath, "") << "a root itself has an empty key path";
}

} // namespace
