/*
 * Checks which descriptors LoadImporters accepts, how they appear in the file filter and which
 * files find an importer. One good descriptor lies beside five that must be left out, so a list of
 * one covers all five refusals.
 */
#include "importers/ProjectImportManager.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

std::string Descriptor(const std::string& inner) {
    return "<?xml version=\"1.0\"?>\r\n<VRK7Importer>" + inner + "</VRK7Importer>\r\n";
}

} // namespace

TEST(ProjectImportManager, UsesOnlyCompleteDescriptorsWhoseLibraryExists) {
    CTempFolder temp;
    // Element order does not matter, and the dots at both ends of .stp. are dropped.
    temp.Write("Importers/a_setup.xml",
               Descriptor("<DLL>setupimp.so</DLL><Description>Other Setup</Description><Extension>.stp.</Extension>"));
    // Plain text will do: the library is not loaded here, it only has to exist.
    temp.Write("Importers/setupimp.so", "lib");
    temp.Write("Importers/b_nolib.xml", Descriptor("<Extension>x</Extension><Description>X</Description><DLL>gone.so</DLL>"));
    temp.Write("Importers/c_partial.xml", Descriptor("<Extension>y</Extension><DLL>setupimp.so</DLL>"));
    temp.Write("Importers/d_foreign.xml", "<Importer><Extension>z</Extension></Importer>");
    // Cut off in the middle; it is skipped and the load still succeeds.
    temp.Write("Importers/e_broken.xml", "<VRK7Importer><Extension>");
    temp.Write("Importers/sub/f_deep.xml", Descriptor("<Extension>w</Extension><Description>W</Description><DLL>../setupimp.so</DLL>"));

    CProjectImportManager manager;
    ASSERT_TRUE(manager.LoadImporters(temp / "Importers/"));
    ASSERT_EQ(manager.GetImporters().size(), 1u);
    EXPECT_EQ(manager.GetImporters()[0]->m_strDLL, temp / "Importers/setupimp.so");
    EXPECT_EQ(manager.GetFileDialogFilter(),
              "Project Files (*.vrk)|*.vrk|Varkona 8.0 Projects (*.vk8)|*.vk8|Varkona 7.0 Projects (*.vk7)|*.vk7|"
              "Other Setup (*.stp)|*.stp|All Files (*.*)|*.*||");

    EXPECT_TRUE(manager.HasImporterFor(temp.Write("old.STP", "data")));
    EXPECT_FALSE(manager.HasImporterFor(temp / "missing.stp"));
    EXPECT_FALSE(manager.HasImporterFor(temp.Write("project.vrk", "data")));

    // A failed load also empties the earlier list.
    EXPECT_FALSE(manager.LoadImporters(temp / "nowhere"));
    EXPECT_TRUE(manager.GetImporters().empty());
}
