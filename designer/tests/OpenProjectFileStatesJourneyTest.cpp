// A saved project whose files changed on disk since, opened again in the design program through
// its own set-up on the offscreen platform: once the window shows it, every row has the state of
// its own file (the mark and colour of a missing one, the size read of a present one) and a sort
// by size follows the sizes read.
#include "designer/tests/DesignProgramFixture.h"

#include "common/TextFormatting.h"
#include "files/ui/DesignViewModel.h"
#include "model/SetupFileData.h"

#include <QColor>
#include <QPixmap>
#include <QTableView>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Enough files that every reading thread gets a share, some deleted and some rewritten after
// the save.
constexpr int kFiles = 240;
bool Deleted(int i) { return i % 5 == 2; }
bool Rewritten(int i) { return !Deleted(i) && i % 3 == 0; }
size_t SavedSize(int i) { return size_t(i) * 37 + 1; }
size_t RewrittenSize(int i) { return size_t(i) * 53 + 5000; }

int Section(const CDesignViewModel& model, const char* header) {
    for (int section = 0; section < model.columnCount(); ++section)
        if (model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString() == header)
            return section;
    return -1;
}

using OpenProjectFileStatesJourney = DesignProgramFixture;

} // namespace

TEST_F(OpenProjectFileStatesJourney, ReopenedProjectShowsEachFilesMarkAndSizeAndSortsByThem) {
    StartProgram();
    char name[16];
    for (int i = 0; i < kFiles; ++i) {
        std::snprintf(name, sizeof name, "f%03d.txt", i);
        m_t.Write(std::string("files/") + name, std::string(SavedSize(i), 'x'));
    }
    AddFolderFiles(m_t / "files");
    ASSERT_EQ(View(0).GetModel()->rowCount(), kFiles);
    fs::create_directories(m_t / "work");
    Save(m_t / "work/states.vrk");
    for (int i = 0; i < kFiles; ++i) {
        std::snprintf(name, sizeof name, "f%03d.txt", i);
        if (Deleted(i))
            fs::remove(m_t / (std::string("files/") + name));
        else if (Rewritten(i))
            m_t.Write(std::string("files/") + name, std::string(RewrittenSize(i), 'y'));
    }

    Frame().m_openProject(m_t / "work/states.vrk");
    Settle();
    const CDesignViewModel& model = *View(0).GetModel();
    ASSERT_EQ(model.rowCount(), kFiles);
    const int size = Section(model, "Size");
    const int status = Section(model, "Status");
    ASSERT_GE(size, 0);
    ASSERT_GE(status, 0);
    // The project file keeps no sizes unless a preference asks for them, so a missing file has
    // none to show.
    const auto expectedSize = [](int i) {
        return Deleted(i) ? 0 : Rewritten(i) ? RewrittenSize(i) : SavedSize(i);
    };
    const auto check = [&](int row) {
        const CSetupFileData* entry = model.EntryAt(row);
        const int i = std::stoi(entry->FileName.substr(1));
        EXPECT_EQ(model.index(row, size).data().toString().toStdString(),
                  FormatNumberWithGroups(uint64_t(expectedSize(i))))
            << entry->FileName;
        EXPECT_EQ(model.index(row, status).data().toString().toStdString(), Deleted(i) ? "Missing" : "OK")
            << entry->FileName;
        const QVariant colour = model.index(row, 0).data(Qt::ForegroundRole);
        EXPECT_EQ(colour.isValid() ? colour.value<QColor>() : QColor(), Deleted(i) ? QColor(255, 0, 0) : QColor())
            << entry->FileName;
    };
    for (int row = 0; row < kFiles; ++row)
        check(row);
    EXPECT_TRUE(m_prompt->Messages().empty());
    Frame().resize(1000, 700);
    Settle();
    EXPECT_TRUE(Frame().grab().save(ScreenshotFolder() + "/reopened-project-file-states.png"));

    View(0).SortByColumn(size);
    std::vector<uint64_t> sizes;
    for (int row = 0; row < kFiles; ++row) {
        check(row);
        sizes.push_back(model.EntryAt(row)->Size);
    }
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()) || std::is_sorted(sizes.rbegin(), sizes.rend()));
}
