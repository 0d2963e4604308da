// Edits of many rows in the design window, as a user makes them, against opening the project
// in that window. The program is set up as a user starts it (SetUpDesignProgram, shown
// offscreen); every command goes through the main window's menu command, so the window's own
// command and status updates are paid as a user pays them. For projects of 1,000, 10,000 and
// 100,000 files (VRK_BENCH_ROWS="1000,10000" chooses others), each edit and its Undo and Redo
// are timed by the processor time of the whole process (its helper threads' included) until
// the window is idle again, and set against the processor time of opening the project:
//
//   delete all, delete 1,000 (scattered rows), delete one (a project of one folder, and one of
//   10,000 folders), cut and paste 1,000 and all, Add Files of a folder of 1,000 and of 10,000
//   files, select all, and the multiple-selection properties of all rows (opened and OK).
//
// The goals: every edit at most 2 times the open at 100,000 rows, and at most 12 times its own
// time at 10,000 rows. The program prints a line an edit and then whether both are met.
//
// Beside them, the Add Files dialog's open: shown on a folder of 1,000 files until that folder
// is listed, after the user looked into the folder of the projects' 100,000 files with it and
// cancelled, by processor time and real time, on an empty project and at each row count; the
// dialog at each count against the empty project's.
//
// Everything runs in a temporary folder of its own: nothing reaches the real home folder.
#include "designer/DesignProgram.h"
#include "designer/bench/WindowBench.h"
#include "files/FileEntryText.h"
#include "files/ui/AddTreeFileDialog.h"
#include "files/ui/DesignView.h"
#include "files/ui/FilePropSheet.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"
#include "platform/qt/ModalDriver.h"
#include "shell/ui/DesignApp.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainTabbedView.h"
#include "testsupport/BuiltPrograms.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTableView>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kMostOfOpen = 2.0;
constexpr double kMostGrowth = 12.0;
constexpr int kMostFolders = 10000;

double Timed(const std::function<void()>& work) {
    const double start = ProcessSeconds();
    work();
    Settle();
    return ProcessSeconds() - start;
}

void MakeFiles(const fs::path& folder, int count) {
    fs::create_directories(folder);
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "f%06d.txt", i);
        std::ofstream(folder / name) << i;
    }
}

// A project of ROWS archive files: all in FOLDER (named f000000.txt...), or, with SPREAD, the
// same names over as many folders below FOLDER as there are rows, up to 10,000.
void MakeProject(const std::string& path, const fs::path& folder, int rows, bool spread) {
    auto doc = std::make_unique<CDesignDoc>();
    doc->OnNewDocument();
    const int folders = spread ? std::min(rows, kMostFolders) : 1;
    char name[32], sub[32];
    for (int i = 0; i < rows; ++i) {
        auto* entry = new CSetupFileData;
        std::snprintf(name, sizeof name, "f%06d.txt", i);
        std::snprintf(sub, sizeof sub, "d%05d", i % folders);
        entry->FileName = name;
        entry->Source = spread ? (folder / sub).string() : folder.string();
        entry->FullName = entry->Source + "/" + name;
        entry->Ext = "txt";
        entry->Dest = spread ? std::string("%AppFolder%\\") + sub : "%AppFolder%";
        entry->RTSource = kArchiveMarker;
        doc->m_ArchiveFiles.AddTail(entry);
    }
    doc->m_ProjectData.BaseFolderArchive = folder.string();
    if (!doc->OnSaveDocument(path))
        Fail("the project " + path + " could not be saved");
}

// Shows the dialog and takes its events until the folder it shows is listed whole.
void WaitUntilListed(QFileDialog& dialog, const QString& folder) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        Fail("the Add Files dialog has no file system model");
    bool listed = false;
    const QMetaObject::Connection loaded =
        QObject::connect(model, &QFileSystemModel::directoryLoaded, [&](const QString& path) {
            if (QDir(path) == QDir(folder))
                listed = true;
        });
    dialog.show();
    QElapsedTimer waited;
    waited.start();
    while (!listed) {
        if (waited.elapsed() > 600000)
            Fail("the Add Files dialog did not list " + folder.toStdString() + " in 600 s");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QObject::disconnect(loaded);
    Settle();
    dialog.hide();
}

class CBench {
public:
    explicit CBench(CDesignProgram& program) : m_program(program) {}

    CMainFrame& Frame() { return m_program.Frame(); }
    CDesignView& View() { return *dynamic_cast<CDesignView*>(Frame().TabbedView()->View(0)); }
    void Command(int id) { Frame().Command(id)->trigger(); }

    double Open(const std::string& project, int rows) {
        m_program.Doc().SetModifiedFlag(false);
        const double seconds = Timed([&] {
            if (!m_program.App().OpenDocumentFile(project))
                Fail("the project " + project + " did not open");
        });
        if (View().GetItemCount() != rows)
            Fail("the window shows " + std::to_string(View().GetItemCount()) + " rows, not " + std::to_string(rows));
        return seconds;
    }

    // Selects the rows (ascending) at once, as the runs of neighbours they make.
    void Select(const std::vector<int>& rows) {
        QTableView* table = View().GetTable();
        table->clearSelection();
        const int lastColumn = std::max(0, View().GetModel()->columnCount() - 1);
        QItemSelection selection;
        for (size_t i = 0; i < rows.size();) {
            size_t j = i;
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
            selection.append(QItemSelectionRange(View().GetModel()->index(rows[i], 0),
                                                 View().GetModel()->index(rows[j], lastColumn)));
            i = j + 1;
        }
        table->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Settle();
    }
    std::vector<int> Spread(int count) {
        const int rows = View().GetItemCount();
        std::vector<int> picked;
        for (int i = 0; i < std::min(count, rows); ++i)
            picked.push_back(int(int64_t(i) * rows / std::min(count, rows)));
        return picked;
    }
    std::vector<int> All() { return Spread(View().GetItemCount()); }

    // The edit, then its Undo and Redo, each timed; an Undo afterwards gives the project back.
    void Edit(const std::string& name, const std::function<void()>& prepare, const std::function<void()>& edit,
              bool undoable = true) {
        prepare();
        Record(name, Timed(edit));
        if (!undoable)
            return;
        Record(name + ", Undo", Timed([&] { Command(CMainFrame::ID_EDIT_UNDO); }));
        Record(name + ", Redo", Timed([&] { Command(CMainFrame::ID_EDIT_REDO); }));
        Command(CMainFrame::ID_EDIT_UNDO);
        Settle();
    }
    void AddFilesFrom(const fs::path& folder) {
        View().m_runAddFilesDialog = [folder](CAddTreeFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(folder.string()));
            dialog.ModeButton(CAddTreeFileDialog::folderFiles)->click();
            return true;
        };
        Command(CDesignView::kAddFiles);
    }
    // The Add Files dialog opened on FOLDER and shown until that folder is listed, then
    // cancelled, after a user looked into BROWSED with it and cancelled: the processor time, and
    // the real time in WALL (a folder is listed on the file system model's own thread, so the
    // window may wait on it without working).
    double AddFilesDialogOpen(const fs::path& folder, const fs::path& browsed, double& wall) {
        View().m_runAddFilesDialog = [&](CAddTreeFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(browsed.string()));
            WaitUntilListed(dialog, QString::fromStdString(browsed.string()));
            return false;
        };
        Command(CDesignView::kAddFiles);
        WriteProfileString("Preferences", "LastFileAddDir", folder.string());
        View().m_runAddFilesDialog = [&](CAddTreeFileDialog& dialog) {
            WaitUntilListed(dialog, QString::fromStdString(folder.string()));
            return false;
        };
        QElapsedTimer clock;
        clock.start();
        const double seconds = Timed([&] { Command(CDesignView::kAddFiles); });
        wall = double(clock.nsecsElapsed()) / 1e9;
        return seconds;
    }
    void RecordDialogOpen(const std::string& name, const fs::path& folder, const fs::path& browsed) {
        double wall = 0;
        Record(name, AddFilesDialogOpen(folder, browsed, wall));
        std::printf("%7d rows  %-40s %8.3f s  real time\n", m_rows, name.c_str(), wall);
        std::fflush(stdout);
    }
    void PropertiesOfAll() {
        WhenModalShown([](QWidget* window) { static_cast<CFilePropSheet*>(window)->PressButton(IDOK); }, 600000);
        Command(CDesignView::kFileProperties);
    }

    void Record(const std::string& name, double seconds) {
        const double ratio = seconds / m_open;
        m_times[m_rows][name] = seconds;
        m_ratios[m_rows][name] = ratio;
        std::printf("%7d rows  %-40s %8.3f s  %6.2f x open\n", m_rows, name.c_str(), seconds, ratio);
        std::fflush(stdout);
        if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
            m_names.push_back(name);
    }
    void SetRows(int rows, double open) {
        m_rows = rows;
        m_open = open;
    }

    std::vector<std::string> m_names;
    std::map<int, std::map<std::string, double>> m_times, m_ratios;

private:
    CDesignProgram& m_program;
    int m_rows = 0;
    double m_open = 1;
};

std::vector<int> RowCounts() {
    std::vector<int> counts;
    std::istringstream list(getenv("VRK_BENCH_ROWS") ? getenv("VRK_BENCH_ROWS") : "1000,10000,100000");
    for (std::string item; std::getline(list, item, ',');)
        if (atoi(item.c_str()) > 0)
            counts.push_back(atoi(item.c_str()));
    return counts;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<int> counts = RowCounts();
    if (counts.empty())
        Fail("VRK_BENCH_ROWS names no row count");

    char pattern[] = "/tmp/vrkbench-edits-XXXXXX";
    if (!mkdtemp(pattern))
        Fail("no temporary folder");
    const fs::path folder = pattern;
    // Qt keeps its file dialogs' state in the user's settings: the benchmark keeps its own.
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    // The program folder holds what the built program's holds (its themes among them).
    fs::create_directories(folder / "bin");
    CopyBuiltProgramFolders(folder / "bin");
    SetPlatformRoots(CPlatformRoots::Under(folder.string()));
    vrk::CRegistryStore::SetInstanceFile((folder / "registry.dat").string());
    SetAppProfileFile((folder / "AppData.ini").string());

    const int most = *std::max_element(counts.begin(), counts.end());
    std::printf("Making %d files and the projects in %s...\n", most + 11000, folder.c_str());
    std::fflush(stdout);
    MakeFiles(folder / "one", most);
    MakeFiles(folder / "add1000", 1000);
    MakeFiles(folder / "add10000", 10000);

    std::unique_ptr<CDesignProgram> program = SetUpDesignProgram();
    CUnattendedPrompt quiet{[](const std::string&) {}};
    CPrompt* before = CPrompt::Install(&quiet);
    if (!program->Start())
        Fail("the program did not start");
    program->Frame().m_runStartupDialog = [](CStartupDialog&) { return int(IDCANCEL); };
    Settle();

    CBench bench(*program);
    // The Add Files dialog of an empty project, where a user looked into the large folder of
    // files before, against the same at each row count below.
    double emptyDialogWall = 0;
    const double emptyDialogOpen = bench.AddFilesDialogOpen(folder / "add1000", folder / "one", emptyDialogWall);
    std::printf("%7s       %-40s %8.3f s, real time %.3f s\n", "empty", "Add Files dialog, open", emptyDialogOpen,
                emptyDialogWall);
    for (int rows : counts) {
        const std::string one = (folder / ("one" + std::to_string(rows) + ".vrk")).string();
        const std::string spread = (folder / ("spread" + std::to_string(rows) + ".vrk")).string();
        MakeProject(one, folder / "one", rows, false);
        MakeProject(spread, folder / "spread", rows, true);

        const double open = bench.Open(one, rows);
        bench.SetRows(rows, open);
        std::printf("%7d rows  %-40s %8.3f s\n", rows, "open the project (the reference)", open);
        bench.RecordDialogOpen("Add Files dialog, open", folder / "add1000", folder / "one");
        std::printf("%7d rows  %-40s %8.2f x the empty project's\n", rows, "Add Files dialog, open",
                    bench.m_times[rows]["Add Files dialog, open"] / std::max(emptyDialogOpen, 1e-3));
        const auto nothing = [] {};
        bench.Edit("select all", nothing, [&] { bench.Command(CDesignView::kSelectAll); }, false);
        bench.Edit("delete all", [&] { bench.Select(bench.All()); },
                   [&] { bench.Command(CDesignView::kRemoveSelected); });
        bench.Edit("delete 1,000 scattered", [&] { bench.Select(bench.Spread(1000)); },
                   [&] { bench.Command(CDesignView::kRemoveSelected); });
        bench.Edit("delete one, one folder", [&] { bench.Select({rows / 2}); },
                   [&] { bench.Command(CDesignView::kRemoveSelected); });
        for (const auto& [what, count] : {std::pair<const char*, int>{"1,000 scattered", 1000}, {"all", rows}}) {
            bench.Edit(std::string("cut ") + what, [&, count = count] { bench.Select(bench.Spread(count)); },
                       [&] { bench.Command(CDesignView::kCut); }, false);
            bench.Record(std::string("cut ") + what + ", Undo", Timed([&] { bench.Command(CMainFrame::ID_EDIT_UNDO); }));
            bench.Record(std::string("cut ") + what + ", Redo", Timed([&] { bench.Command(CMainFrame::ID_EDIT_REDO); }));
            bench.Edit(std::string("paste ") + what, nothing, [&] { bench.Command(CDesignView::kPaste); });
            bench.Command(CMainFrame::ID_EDIT_UNDO);
            Settle();
        }
        bench.Edit("Add Files of 1,000", [&] { bench.View().GetTable()->clearSelection(); },
                   [&] { bench.AddFilesFrom(folder / "add1000"); });
        bench.Edit("Add Files of 10,000", [&] { bench.View().GetTable()->clearSelection(); },
                   [&] { bench.AddFilesFrom(folder / "add10000"); });
        bench.Edit("properties of all, OK", [&] { bench.Select(bench.All()); }, [&] { bench.PropertiesOfAll(); });

        const double openSpread = bench.Open(spread, rows);
        bench.SetRows(rows, openSpread);
        std::printf("%7d rows  %-40s %8.3f s\n", rows, "open the project of many folders", openSpread);
        bench.Edit("delete one, many folders", [&] { bench.Select({rows / 2}); },
                   [&] { bench.Command(CDesignView::kRemoveSelected); });
    }

    // The goals, where the row counts measured reach them.
    bool met = true;
    const bool hasLarge = bench.m_ratios.count(100000) != 0;
    const bool hasGrowth = hasLarge && bench.m_times.count(10000) != 0;
    for (const std::string& name : bench.m_names) {
        if (hasLarge) {
            const double ratio = bench.m_ratios[100000][name];
            if (ratio > kMostOfOpen) {
                std::printf("not met: %s takes %.2f times the open at 100,000 rows (goal at most %.1f)\n", name.c_str(),
                            ratio, kMostOfOpen);
                met = false;
            }
        }
        if (hasGrowth) {
            const double growth = bench.m_times[100000][name] / std::max(bench.m_times[10000][name], 1e-3);
            if (growth > kMostGrowth) {
                std::printf("not met: %s grows %.1f times from 10,000 to 100,000 rows (goal at most %.0f)\n",
                            name.c_str(), growth, kMostGrowth);
                met = false;
            }
        }
    }
    if (hasLarge)
        std::printf("Edits at 100,000 rows: at most %.1f x the open; growth from 10,000 rows at most %.0f x%s: %s\n",
                    kMostOfOpen, kMostGrowth, hasGrowth ? "" : " (not measured)", met ? "met" : "not met");
    std::fflush(stdout);

    program->Doc().SetModifiedFlag(false);
    program.reset();
    CPrompt::Install(before);
    ResetPlatformRoots();
    vrk::CRegistryStore::SetInstanceFile(vrk::CRegistryStore::DefaultFile());
    SetAppProfileFile(std::string());
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
