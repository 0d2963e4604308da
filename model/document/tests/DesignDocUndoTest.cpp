#include "DocumentFixture.h"

#include <functional>
#include <random>
#include <string>
#include <utility>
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

namespace {

// The file entries a full read of a stored state gives: the archive form's header, then both
// lists, each entry read anew.
struct CReadFileLists {
    CObjectList<CSetupFileData> archiveFiles, externalFiles;
};

CReadFileLists ReadFileLists(std::vector<uint8_t> bytes) {
    CReadFileLists lists;
    CArchive ar(bytes, CArchive::load);
    uint32_t major = 0, minor = 0;
    std::string product;
    ar >> major >> minor >> product;
    lists.archiveFiles.Serialize(ar);
    lists.externalFiles.Serialize(ar);
    return lists;
}

// Every field of every entry, the ones a state never holds included, as a full read gives them.
void ExpectFilesAsRead(const CDesignDoc& doc, const std::vector<uint8_t>& state, const std::string& step) {
    const CReadFileLists read = ReadFileLists(state);
    for (const auto& [held, fresh] : {std::pair{&doc.m_ArchiveFiles, &read.archiveFiles},
                                      std::pair{&doc.m_ExternalFiles, &read.externalFiles}}) {
        ASSERT_EQ(held->GetCount(), fresh->GetCount()) << step;
        for (size_t i = 0; i < held->GetCount(); ++i)
            ASSERT_TRUE(static_cast<const CSetupFileFields&>(*(*held)[i]) ==
                        static_cast<const CSetupFileFields&>(*(*fresh)[i]))
                << step << ", entry " << i << " (" << (*fresh)[i]->FullName << ")";
    }
}

} // namespace

TEST_F(DocumentTest, UndoStepsTakeBackUnchangedEntriesAndLeaveTheDocumentAsAFullReadWould) {
    // Enough entries that a removed or moved run of them is longer than a short look ahead.
    NewLargeProject(Doc(), 600);
    Doc().SaveUndoState();
    auto& files = Doc().m_ArchiveFiles;
    const auto addFile = [&](size_t at, const std::string& name) {
        auto* file = new CSetupFileData;
        file->FileName = name;
        file->FullName = "C:\\Projects\\Sample\\new\\" + name;
        files.InsertAt(at, file);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"change a field", [&] { files[10]->Dest = "%AppFolder%\\changed"; }},
        {"insert an entry", [&] { addFile(20, "inserted.dll"); }},
        {"insert a run of entries",
         [&] {
             for (int i = 0; i < 30; ++i)
                 addFile(40, "run" + std::to_string(i) + ".dll");
         }},
        {"remove an entry", [&] { files.RemoveAt(60); }},
        {"remove a run of entries",
         [&] {
             for (int i = 0; i < 40; ++i)
                 files.RemoveAt(100);
         }},
        {"move an entry to the front", [&] { files.InsertAt(0, files.Detach(files.GetCount() - 1)); }},
        {"reverse the order",
         [&] {
             std::vector<CSetupFileData*> taken;
             while (!files.IsEmpty())
                 taken.push_back(files.Detach(files.GetCount() - 1));
             for (CSetupFileData* file : taken)
                 files.AddTail(file);
         }},
        {"move an entry to the other list", [&] { Doc().m_ExternalFiles.AddTail(files.Detach(5)); }},
        {"copy an entry", [&] { files.InsertAt(8, new CSetupFileData(*files[7])); }},
        {"mark entries as the build and the view do",
         [&] {
             files[3]->Missing = 1;
             files[4]->ArchiveSourcePath = "/tmp/data/4";
         }},
    };
    std::vector<std::vector<uint8_t>> states{StoreDoc(Doc())};
    for (const auto& [name, edit] : edits) {
        edit();
        Doc().SaveUndoState();
        states.push_back(StoreDoc(Doc()));
    }
    // Entries changed after the last snapshot, as the files view changes them when it reads the
    // files' states: the undo step must not keep those changes.
    files[12]->Size = 999;
    files[13]->Missing = 1;

    const size_t last = edits.size();
    for (size_t step = 1; step <= last; ++step) {
        const CSetupFileData* untouched = files[300];
        Doc().Undo();
        const std::string name = std::string("undo of \"") + edits[last - step].first + "\"";
        ASSERT_EQ(StoreDoc(Doc()), states[last - step]) << name;
        ExpectFilesAsRead(Doc(), states[last - step], name);
        // Where the order stays, an entry no edit touched stays the same object.
        if (step <= 3) {
            EXPECT_GE(files.Find(untouched), 0) << name;
        }
    }
    for (size_t step = 1; step <= last; ++step) {
        Doc().Redo();
        const std::string name = std::string("redo of \"") + edits[step - 1].first + "\"";
        ASSERT_EQ(StoreDoc(Doc()), states[step]) << name;
        ExpectFilesAsRead(Doc(), states[step], name);
    }
}
