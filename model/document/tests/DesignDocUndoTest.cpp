#include "DocumentFixture.h"

#include <random>
#include <string>
#include <vector>

namespace {

// A project of a few thousand file entries and nothing else, with a fresh undo history, and
// edits of the kinds a user makes. The memory caps below are sized for a project of files only.
void NewLargeProject(CDesignDoc& doc, int files = 3000) {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.DeleteContents();
    doc.ClearUndoList();
    for (int i = 0; i < files; ++i) {
        auto* file = new CSetupFileData;
        file->FileName = "module" + std::to_string(i) + ".dll";
        file->FullName = "C:\\Projects\\Sample\\bin\\" + file->FileName;
        file->Dest = "%AppFolder%\\bin";
        file->Size = uint64_t(i) * 37;
        (i % 10 ? doc.m_ArchiveFiles : doc.m_ExternalFiles).AddTail(file);
    }
}

void EditProject(CDesignDoc& doc, int n) {
    const size_t at = size_t(n) * 997 % doc.m_ArchiveFiles.GetCount();
    switch (n % 5) {
    case 0:
        doc.m_ArchiveFiles[at]->Dest = "%AppFolder%\\v" + std::to_string(n);
        break;
    case 1: {
        auto* file = new CSetupFileData;
        file->FileName = "added" + std::to_string(n) + ".txt";
        doc.m_ArchiveFiles.InsertAt(at, file);
        break;
    }
    case 2:
        doc.m_ArchiveFiles.RemoveAt(at);
        break;
    case 3:
        doc.m_SessionVarMgr.SetVariable("%ProductVer%", "1.0." + std::to_string(n), 10);
        break;
    default:
        doc.m_ProjectData.ProjFileDesc = "Revision " + std::to_string(n);
        break;
    }
}

std::vector<uint8_t> StoreDoc(CDesignDoc& doc) {
    std::vector<uint8_t> bytes;
    doc.Store(bytes);
    return bytes;
}

} // namespace

TEST_F(DocumentTest, UndoAndRedoOverThirtyEditsRestoreTheProjectExactlyUnderTheMemoryCap) {
    // Enough archive files that their list is stored in shares on several processors, each
    // snapshot in the room the one before left.
    NewLargeProject(Doc(), 4600);
    Doc().SaveUndoState();
    // Each state is over half a megabyte: kept whole, the 26 states would take over 13 MB.
    Doc().m_Preferences.UndoMemoryLimitMB = 2;
    std::vector<std::vector<uint8_t>> states{StoreDoc(Doc())};
    ASSERT_GT(states[0].size(), 500000u);
    for (int n = 0; n < 30; ++n) {
        EditProject(Doc(), n);
        Doc().SaveUndoState();
        states.push_back(StoreDoc(Doc()));
    }
    EXPECT_LE(Doc().GetHeldBytes(), size_t(2) << 20);
    ASSERT_EQ(Doc().GetUndoCount(), size_t(CDesignDoc::kUndoLevels) + 1) << "no level dropped";
    for (int step = 1; step <= CDesignDoc::kUndoLevels; ++step) {
        Doc().Undo();
        ASSERT_EQ(StoreDoc(Doc()), states[30 - step]) << "undo step " << step;
    }
    for (int step = 1; step <= CDesignDoc::kUndoLevels; ++step) {
        Doc().Redo();
        ASSERT_EQ(StoreDoc(Doc()), states[5 + step]) << "redo step " << step;
    }
    EXPECT_LE(Doc().GetHeldBytes(), size_t(2) << 20);
}

TEST_F(DocumentTest, UndoMemoryCapOfThePreferencesDropsTheOldestLevels) {
    NewLargeProject(Doc());
    Doc().m_Preferences.UndoMemoryLimitMB = 2;
    Doc().SaveUndoState();
    // Every edit rewrites every entry, so each level costs a packed copy of the project.
    std::vector<std::vector<uint8_t>> states{StoreDoc(Doc())};
    std::mt19937 random(5);
    for (int n = 0; n < 30; ++n) {
        for (const auto& file : Doc().m_ArchiveFiles)
            file->Desc = std::to_string(random());
        Doc().SaveUndoState();
        states.push_back(StoreDoc(Doc()));
        EXPECT_LE(Doc().GetHeldBytes(), size_t(2) << 20) << "edit " << n;
    }
    const size_t levels = Doc().GetUndoCount() - 1;
    ASSERT_GE(levels, 1u);
    ASSERT_LT(levels, size_t(CDesignDoc::kUndoLevels));
    for (size_t step = 1; step <= levels; ++step) {
        Doc().Undo();
        ASSERT_EQ(StoreDoc(Doc()), states[30 - step]) << "undo step " << step;
    }
    EXPECT_FALSE(Doc().CanUndo());
}
