/*
 * Builds the document and the main window, joins them through callbacks, and takes a project from
 * a path to a loaded document shown in the views. Paths from File > Open and the frame's open
 * callback go through OpenProjectPath, which tries an importer first; the command line and the
 * recent list go straight to OpenDocumentFile. The run state must exist before the document, and
 * the document before the frame built on it. Until m_bViewsShown is set, opening a project leaves
 * the views alone, because their first update is still to come.
 */
#include "shell/ui/DesignApp.h"

#include "importers/ui/ProjectImportCommand.h"

#include "builder/ui/SetupBuilderGUI.h"
#include "common/DirectoryManager.h"
#include "common/QNTextFile.h"
#include "common/QNXMLDocument.h"
#include "common/ui/FileDialogFilter.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/CopyFile.h"
#include "platform/FileFind.h"
#include "platform/FullPath.h"
#include "platform/Prompt.h"
#include "platform/RecentFileList.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/MenuText.h"
#include "platform/qt/QtText.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainTabbedView.h"
#include "shell/ui/ProgramIcon.h"

#include <QDockWidget>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QSessionManager>
#include <QStatusBar>

namespace {

const char* const kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

} // namespace

CDesignApp::CDesignApp(const CBuildSwitches& switches, CFileViewProvider* files)
    : m_switches(switches), m_files(files), m_runState(std::make_unique<CDesignRunState>()) {}

// The auto-save callback holds a bare pointer to the frame, so it is emptied while the frame still
// exists. m_doc is null when InitInstance never ran.
CDesignApp::~CDesignApp() {
    if (m_doc)
        m_doc->SetAutoSaveTimerRequest({});
    // The frame was built on a reference to the document, so it has to go first.
    m_frame.reset();
    m_doc.reset();
}

bool CDesignApp::InitInstance() {
    // Every window without an icon of its own, dialogs and sheets included, shows the program's.
    QApplication::setWindowIcon(DesignProgramIcon());
    m_doc = std::make_unique<CDesignDoc>(m_runState.get());
    m_doc->InstallPreferenceSources();
    m_doc->SetSaveAsChooser([](const std::string& proposed, bool) {
        return GetSaveFileName(nullptr, QObject::tr("Save As"), ToQt(proposed),
                                      QObject::tr("Varkona 9 files (*.vrk)"));
    });
    m_frame = std::make_unique<CMainFrame>(*m_doc, m_files);
    // m_frame is read when a builder is made, not when the factory is set, so the factory may only
    // run while the frame exists.
    m_frame->SetBuilderFactory([this](bool liveOutput, CDesignDoc& document, CHistoryEdit* output) {
        auto builder = std::make_unique<CSetupBuilderGUI>(liveOutput, &document, output);
        builder->ShowProgressIn(m_frame->statusBar());
        return builder;
    });
    m_frame->m_newProject = [this](bool wizard) { NewProject(wizard); };
    m_frame->m_openProject = [this](const std::string& path) { OpenProjectPath(path); };
    // However a project opens or starts (the command line, File > Open, New, a drop, the
    // start-up dialog), the document sets the window's auto-save timer from the preferences.
    m_doc->SetAutoSaveTimerRequest([frame = m_frame.get()](int minutes) { frame->SetAutoSaveTimer(minutes); });
    CreateFileMenu();
    const bool openedWithFile = !m_switches.projectPath.empty();
    m_frame->SetCommandLine(false, openedWithFile);
    // With a path, failing to open it ends the start-up; without one, a new document is started,
    // and failing at that ends it too.
    if (openedWithFile ? !OpenDocumentFile(m_switches.projectPath) : !m_doc->OnNewDocument())
        return false;
    // The views are filled before the window shows, so that it is painted once, filled.
    m_frame->TabbedView()->InitialUpdate();
    m_frame->RestoreWindowState();
    // Set only after InitialUpdate, so UpdateFileViews calls made while the first project was
    // loading did not touch the views.
    m_bViewsShown = true;
    return true;
}

// The filter combo is refilled even during InitInstance, when the views are skipped.
void CDesignApp::UpdateFileViews() {
    if (m_bViewsShown)
        m_frame->TabbedView()->UpdateAllViews(0);
    m_frame->FillFiltersCombo();
}

void CDesignApp::CreateFileMenu() {
    // The build check runs when the command is triggered, not when it is wired, so a command given
    // during a build is dropped. The inner lambda copies the handler, because it outlives this
    // function.
    const auto wire = [&](int id, std::function<void()> handler) {
        m_frame->OnCommand(id, [this, handler] {
            if (!m_doc->m_nBuildRunning)
                handler();
        });
    };
    wire(57600, [this] { OnFileNew(); });
    wire(57601, [this] { OnFileOpen(); });
    wire(57603, [this] {
        if (m_doc->DoSave(m_doc->GetPathName()))
            AddToRecentFileList(m_doc->GetPathName());
    });
    // The path is read again after the save, since Save As can change it; a failed or cancelled
    // save leaves the recent list and the views as they were.
    wire(57604, [this] {
        if (m_doc->DoSave(std::string())) {
            AddToRecentFileList(m_doc->GetPathName());
            // Saved into another folder, the project's records were read back with their
            // texts naming the old folder: the views show the new records.
            m_frame->TabbedView()->UpdateAllViews(0);
            m_frame->UpdateCommands();
        }
    });
    m_frame->m_hasRecentFiles = [this] { return GetRecentFileCount() > 0; };
    QMenu* recent = m_frame->RecentFilesMenu();
    // The menu is rebuilt each time it opens, so it follows the stored list. The frame is the
    // connection's context, which ends the connection when the frame is destroyed.
    QObject::connect(recent, &QMenu::aboutToShow, m_frame.get(), [this, recent] {
        recent->clear();
        const std::vector<std::string> files = ReadRecentFiles();
        for (size_t i = 0; i < files.size(); ++i) {
            // Entry 0 reads "&1" and its path. The path is filled in last, so a "%2" inside a file
            // name is not taken for a placeholder.
            QAction* entry = recent->addAction(QString("&%1 %2").arg(i + 1).arg(ToQtMenuText(files[i])));
            // The object name is the command id as text: the third entry, i = 2, gets "57618".
            entry->setObjectName(QString::number(kFirstRecentFileCommand + int(i)));
            entry->setEnabled(!m_doc->m_nBuildRunning);
            // Only the index is kept; OnOpenRecentFile reads the list again and checks the index
            // against it.
            QObject::connect(entry, &QAction::triggered, m_frame.get(), [this, i] { OnOpenRecentFile(int(i)); });
        }
    });
    m_frame->UpdateCommands();
}

bool CDesignApp::OpenDocumentFile(const std::string& typedPath) {
    // The project's folder names its files and output, and the recent list must find it from
    // any folder: a name relative to the current folder is opened by its full name, and refused
    // before anything is opened when it has none.
    std::string path;
    if (!FullProjectPath(typedPath, path))
        return false;
    // The project in the window is given up only once the user has had the chance to keep it.
    if (!m_doc->SaveModified())
        return false;
    // An empty oldProduct doubles as the flag for a project that needs no conversion.
    std::string oldProduct;
    if (IsVersion7ProjectFile(path))
        oldProduct = "Varkona 7.0";
    else if (IsVersion8ProjectFile(path))
        oldProduct = "Varkona 8.0";
    // Conversion replaces openPath with the new file's path, so the load and the recent list below
    // both use the new file and not the old one.
    std::string openPath = path;
    if (!oldProduct.empty()) {
        const std::string notice = "The project you are opening was created with " + oldProduct +
                                   ".\r\n\r\nIt is fully compatible with Varkona 9, but needs to be saved with the new "
                                   "extension.\r\n\r\nThe original project file will not be modified.\r\n\r\n";
        if (ShowMessage(notice, "Notice", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
            return false;
        if (!ConvertOldProject(path, openPath))
            return false;
    }
    if (!m_doc->OnOpenDocument(openPath))
        return false;
    AddToRecentFileList(openPath);
    if (m_frame) {
        UpdateFileViews();
        // A converted project's scripts are checked once the window has shown it.
        if (!oldProduct.empty())
            QMetaObject::invokeMethod(m_frame.get(), [frame = m_frame.get()] { frame->OnPendingScriptCheck(); },
                                      Qt::QueuedConnection);
    }
    return true;
}

// newPath is cleared first and filled only on success, so it is empty after a failure or a cancel.
// The two arguments must be different strings, or the clearing would wipe oldPath before it is
// read.
bool CDesignApp::ConvertOldProject(const std::string& oldPath, std::string& newPath) {
    newPath.clear();
    if (oldPath.empty()) {
        ShowMessage("The project file name could not be read.", "Error", MB_OK | MB_ICONERROR);
        return false;
    }
    // The new project is proposed beside the old one, under its name with the new extension.
    const size_t nameStart = oldPath.find_last_of("/\\") + 1;
    // A dot counts as the start of an extension only inside the file name and not as its first
    // character. In "/work.d/demo" the name starts at 8 and the dot is at 5, so the proposal is
    // "/work.d/demo.vrk"; "/work/demo.old" gives "/work/demo.vrk".
    const size_t dot = oldPath.rfind('.');
    const std::string proposed =
        (dot != std::string::npos && dot > nameStart ? oldPath.substr(0, dot) : oldPath) + ".vrk";
    const std::string chosen =
        m_chooseConvertedPath
            ? m_chooseConvertedPath(proposed)
            : GetSaveFileName(nullptr, QObject::tr("Save As"), ToQt(proposed),
                                     QObject::tr("Project Files (*.vrk);;All Files (*)"));
    if (chosen.empty())
        return false;
    CQNTextFile text;
    bool converted = false;
    // Result 0 means the text was loaded and can be rewritten as XML; 3 means the file is too
    // large for that and is copied whole. Other results leave converted false and end in the error
    // message.
    const int loaded = text.Load(oldPath);
    if (loaded == 0) {
        // The declaration must be in the text before the XML document is built from it; a file
        // that already has the line does not get a second one.
        if (text.FindLine(kXmlDeclaration) < 0)
            text.InsertLine(kXmlDeclaration, 0);
        CQNXMLDocument xml(text.GetText());
        converted = xml.SaveFile(chosen);
    } else if (loaded == 3) {
        ShowMessage("Please be patient. The project file being imported is very large.", "Warning",
                    MB_OK | MB_ICONEXCLAMATION);
        converted = CopyFileReplacing(oldPath, chosen) == 0;
    }
    if (!converted) {
        ShowMessage("The project file could not be copied.", "Error", MB_OK | MB_ICONERROR);
        return false;
    }
    // The run state is shared with the document, and OpenDocumentFile later queues the frame's
    // script check. Without a document the fact is kept in the application object instead.
    if (m_doc)
        m_runState->scriptCheckPending = true;
    else
        m_bConvertedProject = true;
    newPath = chosen;
    return true;
}

// Declining at the save question keeps the current project. The modified flag is cleared after the
// new document is set up, so an untouched new project does not count as changed.
void CDesignApp::NewProject(bool wizard) {
    if (!m_doc->SaveModified())
        return;
    m_doc->OnNewDocument();
    m_doc->SetModifiedFlag(false);
    UpdateFileViews();
    if (wizard && m_frame->m_runProjectWizard)
        m_frame->m_runProjectWizard();
}

bool CDesignApp::FullProjectPath(const std::string& typedPath, std::string& path) {
    std::string refusal;
    if (FullStartPath(typedPath, path, refusal))
        return true;
    ShowMessage(refusal, "Error", MB_OK | MB_ICONERROR);
    return false;
}

// A true result from OpenWithImporter means the path has been dealt with and must not be opened
// again here. The importer's converted file goes to OpenDocumentFile directly, so it is not
// offered to the importers a second time.
void CDesignApp::OpenProjectPath(const std::string& typedPath) {
    std::string path;
    if (!FullProjectPath(typedPath, path))
        return;
    // A foreign project type goes through its importer into a new project first.
    CProjectImportSteps steps;
    steps.newProject = [this] { NewProject(false); };
    steps.openProject = [this](const std::string& converted) { return OpenDocumentFile(converted); };
    steps.updateViews = [this] { UpdateFileViews(); };
    if (OpenWithImporter(*m_doc, path, m_frame.get(), m_frame->OutputPane(), m_frame->OutputEdit(), steps))
        return;
    OpenDocumentFile(path);
}

// Nothing is emptied here; the frame reaches NewProject through its m_newProject callback.
void CDesignApp::OnFileNew() {
    m_frame->OnStartup(1);
}

void CDesignApp::OnFileOpen() {
    // "NONE" is the default that shows no folder has been remembered yet.
    std::string folder = GetProfileString("Defaults", "LastFileOpenDir", "NONE");
    if (folder == "NONE")
        folder = GetProgramFolder(11);
    // The remembered folder may have been deleted since, so it is made again before the chooser
    // starts in it.
    CreateFolderPath(folder);
    const std::string path =
        m_chooseOpenPath ? m_chooseOpenPath(folder)
                         : GetOpenFileName(
                               m_frame.get(), QObject::tr("Open"), ToQt(folder),
                               NameFiltersFromFilter(m_doc->m_Importers.GetFileDialogFilter()).join(";;"), nullptr,
                               QFileDialog::HideNameFilterDetails);
    if (path.empty())
        return;
    // The folder is remembered before the project is opened, so it is kept even when the opening
    // fails or is declined.
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos)
        WriteProfileString("Defaults", "LastFileOpenDir", path.substr(0, slash));
    OpenProjectPath(path);
}

// Only a missing file loses its entry; one that exists but fails to open stays in the list.
void CDesignApp::OnOpenRecentFile(int index) {
    std::vector<std::string> files = ReadRecentFiles();
    if (index < 0 || size_t(index) >= files.size())
        return;
    const std::string path = files[size_t(index)];
    if (FileExists(path)) {
        OpenDocumentFile(path);
        return;
    }
    ShowMessage("Failed to find project file: " + path, "Notice", MB_OK | MB_ICONEXCLAMATION);
    files.erase(files.begin() + index);
    WriteRecentFiles(files);
}

int CDesignApp::GetRecentFileCount() const {
    return int(ReadRecentFiles().size());
}

// Full names let an entry be found from any current folder; a name that cannot be made full is
// stored as given.
void CDesignApp::AddToRecentFileList(const std::string& typedPath) {
    AddToRecentFiles(FullPathOrAsGiven(typedPath));
}
