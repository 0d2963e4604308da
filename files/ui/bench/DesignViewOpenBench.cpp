// Opening a large project in the design window against loading the same project file unattended.
// The project names 100,000 real files (the regular files under /usr in path order, nine in ten
// in the archive list): their own names, folders and sizes, so that the file states read are
// real ones. The window's open is the load, then both file views (shown offscreen) filled and
// every file's state and icon read with the working dialog up, as the window opens a project;
// the unattended load is the load alone, as a command-line build does it.
//
// The two runs alternate, five pairs by default (VRK_BENCH_RUNS chooses another count), and the
// program prints each time, then the median and the range of the ratios and of the window's own
// work (its open less the load inside it) against that work's goal.
//
// Most of that work is the system reading each file's state, whose cost is the machine's: on a
// virtual machine one call can cost several times what it costs on another. So each pair is
// followed by the reference, the same files' states read bare (one stat call a path, on as many
// threads as the window reads with), and the own work is also given as a ratio to it.
//
// The documents run in a temporary folder of their own: nothing reaches the real home folder.
#include "common/DirectoryManager.h"
#include "files/ui/DesignView.h"
#include "files/ui/WorkingDialogProgress.h"
#include "model/document/DesignDoc.h"
#include "model/document/bench/BenchProject.h"
#include "platform/AppProfile.h"
#include "platform/ParallelFor.h"
#include "platform/ProcessorCount.h"
#include "platform/Prompt.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"

#include <QApplication>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window's own work (its open less the load inside it) on 2 processors, in seconds: every
// file's state read before the working dialog closes takes about 0.18 s of it on this machine.
constexpr double kOwnWorkGoal = 0.25;

double Seconds(std::chrono::steady_clock::duration span) { return std::chrono::duration<double>(span).count(); }

// The unattended load: the document reads the project file and nothing more.
double UnattendedLoad(const std::string& project) {
    CDesignRunState run;
    run.unattendedBuild = true;
    const auto start = std::chrono::steady_clock::now();
    auto doc = std::make_unique<CDesignDoc>(&run);
    if (!doc->OnOpenDocument(project)) {
        std::fprintf(stderr, "the project did not load\n");
        std::exit(1);
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    return seconds;
}

// The window's open: the load, then both file views filled and refreshed, shown offscreen. LOAD
// is the part spent loading.
double WindowOpen(const std::string& project, size_t& rows, double& load) {
    CDesignRunState run;
    const auto start = std::chrono::steady_clock::now();
    auto doc = std::make_unique<CDesignDoc>(&run);
    if (!doc->OnOpenDocument(project)) {
        std::fprintf(stderr, "the project did not load\n");
        std::exit(1);
    }
    doc->m_nStartupPending = 0;
    load = Seconds(std::chrono::steady_clock::now() - start);
    QWidget window;
    window.resize(1000, 700);
    CDesignView archive(*doc, 0, &window);
    CDesignView external(*doc, 1, &window);
    archive.resize(1000, 700);
    external.resize(1000, 700);
    CWorkingDialogProgress progress(&window);
    archive.SetWorkingProgress(&progress);
    external.SetWorkingProgress(&progress);
    window.show();
    archive.OnInitialUpdate();
    external.OnInitialUpdate();
    QApplication::processEvents();
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    rows = size_t(archive.GetItemCount() + external.GetItemCount());
    return seconds;
}

// The reference: every path's state read with one stat call, on every processor the process
// may use, as the window reads them.
double BareStateRead(const std::vector<std::string>& paths) {
    const auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> found{0};
    ParallelFor(paths.size(), AllowedProcessorCount(), [&](size_t i) {
        struct stat st {};
        if (stat(paths[i].c_str(), &st) == 0)
            ++found;
    });
    if (found.load() != paths.size()) {
        std::fprintf(stderr, "%zu of the project's files were not found\n", paths.size() - found.load());
        std::exit(1);
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = getenv("VRK_BENCH_RUNS") ? std::max(1, atoi(getenv("VRK_BENCH_RUNS"))) : 5;

    char pattern[] = "/tmp/vrkbench-open-XXXXXX";
    const std::string folder = mkdtemp(pattern) ? pattern : std::filesystem::temp_directory_path().string();
    SetPlatformRoots(CPlatformRoots::Under(folder));
    vrk::CRegistryStore::SetInstanceFile(folder + "/registry.dat");
    SetAppProfileFile(folder + "/AppData.ini");
    CUnattendedPrompt quiet{[](const std::string&) {}};
    CPrompt::Install(&quiet);

    const std::string project = folder + "/large.vrk";
    std::vector<std::string> paths;
    {
        auto doc = std::make_unique<CDesignDoc>();
        doc->OnNewDocument();
        AddRealTreeFileEntries(doc->m_ArchiveFiles, doc->m_ExternalFiles);
        for (const auto* list : {&doc->m_ArchiveFiles, &doc->m_ExternalFiles})
            for (const auto& entry : *list)
                paths.push_back(entry->FullName);
        if (!doc->OnSaveDocument(project)) {
            std::fprintf(stderr, "the project could not be saved\n");
            return 1;
        }
    }

    std::vector<double> ratios;
    std::vector<double> ownWork;
    std::vector<double> againstBare;
    size_t rows = 0;
    for (int run = 0; run < runs; ++run) {
        const double load = UnattendedLoad(project);
        double openLoad = 0;
        const double open = WindowOpen(project, rows, openLoad);
        const double bare = BareStateRead(paths);
        ratios.push_back(open / load);
        ownWork.push_back(open - openLoad);
        againstBare.push_back((open - openLoad) / bare);
        std::printf("run %d: window open %.3f s (its load %.3f s, its own work %.3f s), unattended load %.3f s, "
                    "ratio %.2f; the files' states read bare %.3f s\n",
                    run + 1, open, openLoad, open - openLoad, load, open / load, bare);
        std::fflush(stdout);
    }
    // The lines in the form tools/bench-runs.py collects over several runs.
    std::printf("%zu rows shown\nWindow open ratio per run (window open / unattended load): median %.2f, range %.2f "
                "to %.2f\n",
                rows, Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("Window's own work per run (window open less its load, seconds): median %.3f, range %.3f to %.3f "
                "(goal: at most %.2f on 2 processors)\n",
                Median(ownWork), *std::min_element(ownWork.begin(), ownWork.end()),
                *std::max_element(ownWork.begin(), ownWork.end()), kOwnWorkGoal);
    std::printf("Window's own work ratio per run (own work / the same files' states read bare): median %.2f, range "
                "%.2f to %.2f (goal: at most 1.5 on 2 processors)\n",
                Median(againstBare), *std::min_element(againstBare.begin(), againstBare.end()),
                *std::max_element(againstBare.begin(), againstBare.end()));

    CPrompt::Install(nullptr);
    CDirectoryManager::DeleteInstance();
    ResetPlatformRoots();
    vrk::CRegistryStore::SetInstanceFile(vrk::CRegistryStore::DefaultFile());
    SetAppProfileFile(std::string());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
