// One of the project's two file lists (0 the archive files, 1 the external files) as a table:
// the entries that pass the current filter, with the user's columns, type icons and the
// missing-file colour, and the list's editing commands. The tabbed view of the main window
// embeds one for each list; both show the one document and never own its entries.
#pragma once

#include "files/ui/DesignViewModel.h"
#include "files/ui/SysListInfoManager.h"
#include "model/document/FileVitals.h"
#include "shell/ui/FileListView.h"

#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAddFilesProject;
class CAddFilesToProjectManager;
class CAddTreeFileDialog;
class CCRCCalculateDialog;
class CDVColumnData;
class CDesignDoc;
class CDesignViewColumnsManager;
class CSetupFileData;
class CWorkingProgress;
class QMenu;
class QTableView;
template <class T> class CObjectList;

class CDesignView : public CFileListView {
    Q_OBJECT
public:
    // The main menu's and the context menu's command ids that the view answers.
    enum Command {
        kAddFiles = 32773, kAddFolderReference = 32952, kRemoveSelected = 32774, kFileProperties = 32775,
        kCopy = 57634, kCut = 57635, kPaste = 57637, kUndo = 57643, kRedo = 57644, kSelectAll = 32809,
        kInvertSelection = 32953, kOpenFile = 32892, kCalculateCRC = 32947
    };

    CDesignView(CDesignDoc& doc, int listKind, QWidget* parent = nullptr);
    // Keeps the columns' visibility and widths in the user's columns file.
    ~CDesignView() override;

    int GetListKind() const { return m_nListKind; }
    CDesignDoc& GetDocument() const { return m_doc; }
    CObjectList<CSetupFileData>& GetFileList();
    std::string GetListBaseFolder() const;
    void SetListBaseFolder(const std::string& folder);

    // First time: loads and applies the columns. Every time: fills the rows, re-reads the
    // files and updates the statistics; the first view of the process to get here asks the
    // main window to start up (startupRequested, once, after the current event).
    void OnInitialUpdate() override;
    // A document update: refills the rows (with a re-read of the files unless hint is 1).
    void OnUpdate(int hint = 0) override;
    void PopulateList(bool refresh);
    void InsertFileItem(CSetupFileData* entry, bool updateNow, bool select);
    void UpdateFileItem(int row, bool redraw, bool icon);
    // Reads the files of many rows at once, as an edit of many rows ends, and redraws them.
    void UpdateFileItems(const std::vector<int>& rows);
    void RefreshFiles() override;
    void UpdateStatistics();
    // The status bar's project text: "Project: 1,234 files (56 KB), 2 folders".
    static std::string StatisticsText(double files, double folderReferences, double totalSize);
    void GetSelectionStats(double& count, double& size) const override;
    int GetItemCount() const override;

    // The commands of the view, in menu order.
    std::vector<int> Commands() const override;
    // Whether a command can run now: a running build disables all but Open Selected File.
    bool IsCommandEnabled(int command) const override;
    void OnCommand(int command) override;
    // The right-click menu, its items enabled as the commands are.
    std::unique_ptr<QMenu> CreateContextMenu();

    void RemoveSelectedItems();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditSelectAll();
    void OnEditInvertSelection();
    void OnEditUndo();
    void OnEditRedo();
    // The properties of the selection: the sheet of one file or folder reference, or the sheet
    // that edits several at once; after OK the rows are updated and the change recorded.
    void OnEditProperties();
    // Run the entry's sheet; true when it ended with OK and the entry was written back.
    bool EditFileProperties(CSetupFileData* entry);
    bool EditFolderReferenceProperties(CSetupFileData* entry);
    // Opens the selected entry's file (a folder reference's folder) with the desktop's program.
    void OnToolsOpenFile();
    // The CRC tool, with the selected file's path when exactly one file is selected.
    void OnToolsCalculateCRC();
    // Adding files. The add-files map learns where new files go from the entries of this
    // view's list; a file already listed for its folder is never added twice.
    CAddFilesToProjectManager& GetAddFilesMap() { return *m_AddFiles; }
    // 1 when the file is already listed; else 0 with its destination and run-time folder.
    int LookupNewFileDestination(const std::string& path, std::string& dest, std::string& rtSource);
    // Adds one file; the new entry, or none when it is listed already or cannot be read.
    CSetupFileData* AddFileToList(const std::string& path);
    // One file added from another window: the map learns the list first, and an added file
    // ends the way every change of the list ends (statistics, undo state, modified).
    CSetupFileData* AddOneFile(const std::string& path);
    // Adds every file of a folder, in name order (with REBUILD the map learns the list first).
    void AddFolderFiles(const std::string& folder, bool rebuild);
    // Adds the files of every subfolder below FOLDER, depth first, a folder's own files before
    // those of its subfolders. A subfolder that cannot be read is reported and skipped.
    void AddFolderTree(const std::string& folder, bool rebuild);
    void AddFolderReferenceToList(CSetupFileData* entry);
    // Asks for the referenced folder and works out the entry's folders; false on Cancel.
    bool ChooseFolderForReference(CSetupFileData& entry);
    void OnProjectAddFiles();
    void OnEditAddFolderReference();
    // Files and folders dropped from the desktop, in drop order. A folder becomes a folder
    // reference or its files as the drop-folder preference says (or the user answers); one
    // dropped project file is handed to the main window to open (projectDropped).
    void OnDropFiles(const std::vector<std::string>& paths);
    void ShowWorkingDialog(bool show);
    // The name filters of the Add Files dialog, in Qt's form.
    static QStringList AddFilesFilters();

    // The Add Files dialog and the folder picker; tests replace them.
    std::function<bool(CAddTreeFileDialog&)> m_runAddFilesDialog;
    std::function<std::string(const std::string& start)> m_chooseFolder;

    // Sorts by the header section's column, then flips that column's direction.
    void SortByColumn(int section);

    CDesignViewColumnsManager& GetColumnsManager() { return *m_Columns; }
    // Replaces the table's columns by the shown column records.
    void ApplyColumnsToList();
    // Reads the shown columns' widths back into the records; the others become hidden.
    void ReadColumnsFromList();

    void SetWorkingProgress(CWorkingProgress* progress) { m_progress = progress; }
    QTableView* GetTable() const { return m_table; }
    CDesignViewModel* GetModel() const { return m_model; }
    // The selected rows, ascending.
    std::vector<int> GetSelectedRows() const;

    // Runs the CRC tool modally; tests replace it.
    std::function<void(CCRCCalculateDialog&)> m_runCrcDialog;

protected:
    // Takes drops of local files on the table.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Held while one edit runs: the rows and the selection may change many times meanwhile,
    // and the window hears of it once, when the outermost edit ends; rows added meanwhile
    // are shown a batch at a time.
    class CEditScope {
    public:
        explicit CEditScope(CDesignView& view);
        ~CEditScope();
        CEditScope(const CEditScope&) = delete;
        CEditScope& operator=(const CEditScope&) = delete;

    private:
        CDesignView& m_view;
    };
    // The selection or the rows changed: told now, or at the end of the running edit.
    void OnSelectionOrRowsChanged();
    // Shows the rows added and not shown yet, selecting those added selected.
    void FlushPendingRows();
    // Whether exactly one row is selected, without listing the selection.
    bool OneRowSelected() const;
    // Reads the file states of new entries (on several threads when they are many).
    void ReadNewEntryStates(const std::vector<CSetupFileData*>& entries);
    // A folder reference with the defaults of a new one: every file, every registration.
    static std::unique_ptr<CSetupFileData> NewFolderReference();
    // Sets the referenced folder and works out the destination and run-time folder from it.
    void SetReferenceFolders(CSetupFileData& entry, const std::string& folder);
    // 0 a folder reference, 1 its files, -1 the user cancelled the drop.
    int AskDropFolderMode(const std::string& folder);
    // The closing steps of every change this view makes to its list.
    void ListChanged();
    int IconIndexFor(const CSetupFileData& entry);
    // Gives a pasted entry a name its folder does not list yet: "a.txt[1]", "a.txt[2]"...
    void MakeUniqueFileName(CSetupFileData& entry);
    void SelectOnly(int row);
    // Reads the files of ENTRIES (from SOURCES) with the working dialog's count and Cancel, and
    // writes their states into the entries unless rows were removed or replaced meanwhile
    // (ROWSETCHANGES no longer the model's). True when the user cancelled.
    bool ReadFileStates(const std::vector<CSetupFileData*>& entries, std::vector<CFileVitalsSource> sources,
                        unsigned rowSetChanges);
    // Handles waiting events; true once the user cancelled the running add or refresh.
    bool StopRequested();
    // Tree walk below FOLDER, each real folder once.
    void WalkTree(const std::string& folder, std::vector<std::pair<uint64_t, uint64_t>>& seen);

    CDesignDoc& m_doc;
    int m_nListKind;
    bool m_bInitialised = false;
    CSysListInfoManager m_Icons;
    std::unique_ptr<CDesignViewColumnsManager> m_Columns;
    std::vector<CDVColumnData*> m_shownColumns;
    CWorkingProgress* m_progress = nullptr;
    std::unique_ptr<CAddFilesProject> m_addProject;
    std::unique_ptr<CAddFilesToProjectManager> m_AddFiles;
    QTableView* m_table = nullptr;
    CDesignViewModel* m_model = nullptr;
    // While files are read (the working dialog takes events meanwhile), the last sort chosen:
    // column and direction, done again once the states are in.
    int m_nReadingStates = 0;
    std::optional<std::pair<int, bool>> m_sortWhileReading;
    // The edits running (nested), whether the selection or the rows changed meanwhile, and
    // the entries added meanwhile whose rows are not shown yet (with their select flag).
    int m_nEditing = 0;
    bool m_bSelectionChangePending = false;
    std::vector<std::pair<CSetupFileData*, bool>> m_pendingRows;
    std::chrono::steady_clock::time_point m_lastRowsShown;
};
