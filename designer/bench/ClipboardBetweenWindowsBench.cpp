// What a copy of many rows in one design window costs that window while a second window of the
// program, a process of its own, looks at the clipboard. Window A opens a project of 100,000
// files (VRK_BENCH_ROWS chooses another count), selects all and copies; window B opens a project
// of 2 files and changes its selection 100 times, each change updating its commands (Paste
// among them asks what the clipboard holds), as a user's clicks do. Printed: A's processor time
// (its helper threads' included) from B's first change to its last, set against A's open of the
// project. The goal: at most one open in all.
//
// Only an X server shares a clipboard between processes: run it under one, e.g.
//   tools/run-under-xvfb.sh out/bench/ClipboardBetweenWindowsBench
// Everything runs in a temporary folder of its own: nothing reaches the real home folder.
#include "designer/DesignProgram.h"
#include "designer/bench/WindowBench.h"
#include "files/FileEntryText.h"
#include "files/ui/DesignView.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "platform/RegistryStore.h"
#include "platform/ShellFolders.h"
#include "shell/ui/DesignApp.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainTabbedView.h"
#include "testsupport/BuiltPrograms.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kChanges = 100;
constexpr double kMostOfOpen = 1.0;
constexpr const char* kSecondWindow = "--second-window";

// A project of ROWS archive files in FOLDER, saved as PATH; the files need not exist.
void MakeProject(const std::string& path, const fs::path& folder, int rows) {
    auto doc = std::make_unique<CDesignDoc>();
    doc->OnNewDocument();
    char name[32];
    for (int i = 0; i < rows; ++i) {
        auto* entry = new CSetupFileData;
        std::snprintf(name, sizeof name, "f%06d.txt", i);
        entry->FileName = name;
        entry->Source = folder.string();
        entry->FullName = entry->Source + "/" + name;
        entry->Ext = "txt";
        entry->Dest = "%AppFolder%";
        entry->RTSource = kArchiveMarker;
        doc->m_ArchiveFiles.AddTail(entry);
    }
    doc->m_ProjectData.BaseFolderArchive = folder.string();
    if (!doc->OnSaveDocument(path))
        Fail("the project " + path + " could not be saved");
}

// The program's roots in FOLDER, its program folder holding what the built program's holds. A
// project is made only after this: made without the shipped data, it names no theme, and its
// open asks for a theme folder in a dialog that waits for the user.
void UseRoots(const fs::path& folder) {
    fs::create_directories(folder / "bin");
    CopyBuiltProgramFolders(folder / "bin");
    SetPlatformRoots(CPlatformRoots::Under(folder.string()));
    vrk::CRegistryStore::SetInstanceFile((folder / "registry.dat").string());
    SetAppProfileFile((folder / "AppData.ini").string());
}

// The program as a user starts it. Its set-up installs its own prompt, whose message boxes wait
// for a click: PROMPT goes on top of it, so that every message is answered at once and shown on
// standard error.
std::unique_ptr<CDesignProgram> StartProgram(CPrompt& prompt) {
    std::unique_ptr<CDesignProgram> program = SetUpDesignProgram();
    CPrompt::Install(&prompt);
    if (!program->Start())
        Fail("the program did not start");
    program->Frame().m_runStartupDialog = [](CStartupDialog&) { return int(IDCANCEL); };
    Settle();
    return program;
}

CDesignView& FilesView(CDesignProgram& program) {
    return *dynamic_cast<CDesignView*>(program.Frame().TabbedView()->View(0));
}

void Open(CDesignProgram& program, const std::string& project, int rows) {
    program.Doc().SetModifiedFlag(false);
    if (!program.App().OpenDocumentFile(project))
        Fail("the project " + project + " did not open");
    Settle();
    if (FilesView(program).GetItemCount() != rows)
        Fail("the window shows " + std::to_string(FilesView(program).GetItemCount()) + " rows, not " +
             std::to_string(rows));
}

// Window B: opens PROJECT (2 rows), says on standard output when its changes start and end.
int SecondWindow(const fs::path& folder, const std::string& project) {
    UseRoots(folder);
    CUnattendedPrompt unattended;
    std::unique_ptr<CDesignProgram> program = StartProgram(unattended);
    Open(*program, project, 2);
    CDesignView& view = FilesView(*program);
    QTableView* table = view.GetTable();
    std::printf("start\n");
    std::fflush(stdout);
    const double start = ProcessSeconds();
    for (int change = 0; change < kChanges; ++change) {
        table->selectionModel()->select(view.GetModel()->index(change % 2, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Settle();
    }
    const double own = ProcessSeconds() - start;
    const bool pasteOffered = program->Frame().Command(CDesignView::kPaste)->isEnabled();
    std::printf("end %.3f %d\n", own, pasteOffered ? 1 : 0);
    std::fflush(stdout);
    program->Doc().SetModifiedFlag(false);
    program.reset();
    CPrompt::Install(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != "xcb")
        Fail("needs an X server's clipboard: run it under tools/run-under-xvfb.sh");
    if (argc == 4 && std::string(argv[1]) == kSecondWindow)
        return SecondWindow(argv[2], argv[3]);
    const int rows = getenv("VRK_BENCH_ROWS") ? atoi(getenv("VRK_BENCH_ROWS")) : 100000;
    if (rows <= 0)
        Fail("VRK_BENCH_ROWS names no row count");

    char pattern[] = "/tmp/vrkbench-clipboard-XXXXXX";
    if (!mkdtemp(pattern))
        Fail("no temporary folder");
    const fs::path folder = pattern;
    UseRoots(folder / "a");
    const std::string many = (folder / "many.vrk").string(), two = (folder / "two.vrk").string();
    MakeProject(many, folder / "files", rows);
    MakeProject(two, folder / "files", 2);

    CUnattendedPrompt unattended;
    std::unique_ptr<CDesignProgram> program = StartProgram(unattended);
    const double openStart = ProcessSeconds();
    Open(*program, many, rows);
    const double open = ProcessSeconds() - openStart;
    program->Frame().Command(CDesignView::kSelectAll)->trigger();
    program->Frame().Command(CDesignView::kCopy)->trigger();
    Settle();
    std::printf("%7d rows  %-52s %8.3f s\n", rows, "open the project (the reference)", open);

    // Window B, its standard output read here without blocking while window A keeps answering.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        Fail("no pipe");
    std::string self = "/proc/self/exe", flag = kSecondWindow, bFolder = (folder / "b").string(), bProject = two;
    char* arguments[] = {self.data(), flag.data(), bFolder.data(), bProject.data(), nullptr};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        ::execv("/proc/self/exe", arguments);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    std::string said;
    double started = -1, ended = -1;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0 || ended < 0) {
        char buffer[256];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            said.append(buffer, size_t(got));
        if (started < 0 && said.find("start\n") != std::string::npos)
            started = ProcessSeconds();
        if (ended < 0 && said.find("end ") != std::string::npos && said.back() == '\n')
            ended = ProcessSeconds();
        if (got == 0 && ended < 0)
            Fail("the second window ended early: " + said);
        QCoreApplication::processEvents();
        const timespec pause{0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    ::close(pipeEnds[0]);
    double own = 0;
    int pasteOffered = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("the second window ended with status " + std::to_string(status) + ": " + said);
    if (started < 0 || std::sscanf(said.c_str() + said.find("end "), "end %lf %d", &own, &pasteOffered) != 2)
        Fail("the second window said: " + said);

    const double cost = ended - started;
    std::printf("%7d rows  %-52s %8.3f s  %6.2f x open\n", rows, "window A while B changes its selection 100 times",
                cost, cost / open);
    std::printf("%7d rows  %-52s %8.3f s\n", rows, "window B's own time for those changes", own);
    std::printf("B offers Paste: %s\n", pasteOffered ? "yes" : "no");
    std::printf("At most %.1f x the open in all: %s\n", kMostOfOpen,
                cost <= kMostOfOpen * open && pasteOffered ? "met" : "not met");
    std::fflush(stdout);

    program->Doc().SetModifiedFlag(false);
    program.reset();
    CPrompt::Install(nullptr);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
