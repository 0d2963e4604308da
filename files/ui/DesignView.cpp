/*
 * Shows one of the document's two file lists, archive or external, as a table and carries out the
 * commands on it. The document owns the entries, while the model's rows only point at them, so
 * rows must go before their entries are deleted. Edits run inside a CEditScope, which gathers new
 * rows and selection signals and lets them out when the outermost scope ends. File states are read
 * on several threads but written into the entries on this one. Built-in constants must be
 * refreshed before paths are expanded.
 */
#include "files/ui/DesignView.h"

#include "common/ClipboardText.h"
#include "common/QNExecute.h"
#include "common/QNXMLDocument.h"
#include "common/TextFormatting.h"
#include "files/FileEntryText.h"
#include "platform/NumberText.h"
#include "platform/ParallelFor.h"
#include "common/ui/CRCCalculateDialog.h"
#include "files/AddFilesToProjectManager.h"
#include "files/DesignViewColumns.h"
#include "files/ui/DocAddFilesProject.h"
#include "files/ui/FileVitalsReader.h"
#include "files/ui/WorkingProgress.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/ProcessorCount.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/qt/DesktopLauncher.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QMenu>
#include <QUrl>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_set>

namespace {

// Copy writes this element, and paste and its enabling look for it, so all of them must use the
// same name.
constexpr const char* kClipboardElement = "VRK7_CB_FILES";

// Red is in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255.
QColor FromColorRef(uint32_t color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// A wait cursor for the length of a scope.
struct CWaitCursor {
    // Qt keeps override cursors on a stack, so nested scopes, as when PopulateList calls
    // RefreshFiles, each take off only their own.
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Builds the table and its connections only. The columns are loaded by OnInitialUpdate, and until
// then the table has nothing to save.
CDesignView::CDesignView(CDesignDoc& doc, int listKind, QWidget* parent)
    : CFileListView(parent), m_doc(doc), m_nListKind(listKind), m_Columns(std::make_unique<CDesignViewColumnsManager>()) {
    m_table = new QTableView(this);
    // The model calls back for an entry's icon index and then for the icon itself. Both callbacks
    // use this view, which is also the model's parent.
    m_model = new CDesignViewModel([this](const CSetupFileData& entry) { return IconIndexFor(entry); },
                                   [this](int index) { return m_Icons.GetIcon(index); }, this);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Every row has the same height, so the table never measures a row's contents.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    // The code takes a section's number as its index in m_shownColumns, which holds only while the
    // user cannot drag sections about.
    m_table->horizontalHeader()->setSectionsMovable(false);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &CDesignView::SortByColumn);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CDesignView::OnSelectionOrRowsChanged);
    // A model reset drops the selection without a selectionChanged from Qt, so resets are listened
    // to as well.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CDesignView::OnSelectionOrRowsChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &CDesignView::OnSelectionOrRowsChanged);
    connect(m_table, &QTableView::doubleClicked, this, [this] {
        if (IsCommandEnabled(kFileProperties))
            OnCommand(kFileProperties);
    });
    // A scroll area receives drops on its viewport, so both the setting and the filter belong
    // there and not on the table.
    m_table->viewport()->setAcceptDrops(true);
    m_table->viewport()->installEventFilter(this);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        // The menu lives until exec returns and is then deleted. The point is in the viewport's
        // coordinates, not the table's.
        CreateContextMenu()->exec(m_table->viewport()->mapToGlobal(point));
    });
    m_Columns->SetListKind(listKind);
    m_addProject = std::make_unique<CDocAddFilesProject>(doc);
    // The manager refers to the project object, which therefore has to be made first.
    m_AddFiles = std::make_unique<CAddFilesToProjectManager>(*m_addProject);
    m_AddFiles->m_nArchiveMode = listKind == 0 ? 1 : 0;
}

CDesignView::CEditScope::CEditScope(CDesignView& view) : m_view(view) {
    ++m_view.m_nEditing;
}

// Ends an edit. Scopes may nest, and only the outermost shows the waiting rows and sends at most
// one selectionChanged for everything that happened inside it.
CDesignView::CEditScope::~CEditScope() {
    // Flushed while the count is still 1, so the signals from adding and selecting the rows are
    // held back and merged into the one sent below.
    if (m_view.m_nEditing == 1)
        m_view.FlushPendingRows();
    if (--m_view.m_nEditing == 0 && m_view.m_bSelectionChangePending) {
        m_view.m_bSelectionChangePending = false;
        emit m_view.selectionChanged();
    }
}

// Within an edit the signal is only noted, so removing or pasting many rows does not make
// listeners recount for every step.
void CDesignView::OnSelectionOrRowsChanged() {
    if (m_nEditing > 0)
        m_bSelectionChangePending = true;
    else
        emit selectionChanged();
}

// Moves the waiting rows into the model in one append, then selects those that asked for it, on
// top of the present selection.
void CDesignView::FlushPendingRows() {
    m_lastRowsShown = std::chrono::steady_clock::now();
    if (m_pendingRows.empty())
        return;
    // Taken before the append: waiting row i ends up at row first + i.
    const int first = m_model->rowCount();
    std::vector<CDesignViewModel::Row> rows;
    rows.reserve(m_pendingRows.size());
    for (const auto& pending : m_pendingRows)
        rows.push_back({pending.first});
    m_model->AppendRows(std::move(rows));
    // The rows added selected, as runs of neighbours; the last of them becomes the current row.
    QItemSelection selection;
    int current = -1;
    const int lastColumn = std::max(0, m_model->columnCount() - 1);
    for (size_t i = 0; i < m_pendingRows.size(); ++i) {
        if (!m_pendingRows[i].second)
            continue;
        const int row = first + int(i);
        // With first at 10 and the flags yes, yes, no, yes, the ranges are 10 to 11 and 13, and 13
        // becomes current. The empty check matters when first is 0: current is then -1, which
        // equals row - 1 although there is no range to extend.
        if (current == row - 1 && !selection.isEmpty())
            selection.last() = QItemSelectionRange(selection.last().topLeft(), m_model->index(row, lastColumn));
        else
            selection.append(QItemSelectionRange(m_model->index(row, 0), m_model->index(row, lastColumn)));
        current = row;
    }
    m_pendingRows.clear();
    if (current < 0)
        return;
    m_table->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection just made.
    m_table->selectionModel()->setCurrentIndex(m_model->index(current, 0), QItemSelectionModel::NoUpdate);
}

CDesignView::~CDesignView() {
    // A view whose columns were never loaded must not save, or it would overwrite the user's file
    // with unloaded settings. The table is a child widget and still exists here, so its widths can
    // be read.
    if (m_bInitialised) {
        ReadColumnsFromList();
        m_Columns->Save();
    }
}

// Kind 0 is the archive list, and any other kind works on the external list.
CObjectList<CSetupFileData>& CDesignView::GetFileList() {
    return m_nListKind == 0 ? m_doc.m_ArchiveFiles : m_doc.m_ExternalFiles;
}

std::string CDesignView::GetListBaseFolder() const {
    return m_nListKind == 0 ? m_doc.m_ProjectData.BaseFolderArchive : m_doc.m_ProjectData.BaseFolderExternal;
}

void CDesignView::SetListBaseFolder(const std::string& folder) {
    (m_nListKind == 0 ? m_doc.m_ProjectData.BaseFolderArchive : m_doc.m_ProjectData.BaseFolderExternal) = folder;
}

// Rebuilds m_shownColumns, the link from a table section to its column record. It has to run after
// each load of the columns, since the pointers must be those of the present records.
void CDesignView::ApplyColumnsToList() {
    m_shownColumns.clear();
    std::vector<int> ids;
    QStringList headers;
    for (const auto& column : m_Columns->GetColumns())
        if (column->Visible) {
            m_shownColumns.push_back(column.get());
            ids.push_back(DesignViewColumns::ColumnId(column->Text));
            headers.append(ToQt(column->Text));
        }
    m_model->SetColumns(std::move(ids), headers);
    // Widths are set last, because the sections exist only once the model has its columns.
    for (size_t i = 0; i < m_shownColumns.size(); ++i)
        m_table->setColumnWidth(int(i), m_shownColumns[i]->Width);
}

// The reverse of ApplyColumnsToList. A hidden column has no section to measure, so it keeps the
// width it had.
void CDesignView::ReadColumnsFromList() {
    for (const auto& column : m_Columns->GetColumns()) {
        const auto shown = std::find(m_shownColumns.begin(), m_shownColumns.end(), column.get());
        column->Visible = shown != m_shownColumns.end() ? 1 : 0;
        if (column->Visible)
            column->Width = m_table->columnWidth(int(shown - m_shownColumns.begin()));
    }
}

void CDesignView::OnInitialUpdate() {
    if (!m_bInitialised) {
        m_Columns->Load();
        ApplyColumnsToList();
        // From here on the destructor may save the columns.
        m_bInitialised = true;
    }
    OnUpdate(0);
    // Both views share the document, so the flag is cleared before the request is posted and the
    // start-up work is asked for once.
    if (m_doc.m_nStartupPending) {
        m_doc.m_nStartupPending = 0;
        // Posted, so that the start-up work runs once the window is up.
        QMetaObject::invokeMethod(this, &CDesignView::startupRequested, Qt::QueuedConnection);
    }
}

// Hint 1 means that the rows still stand and only the totals need renewing.
void CDesignView::OnUpdate(int hint) {
    if (hint != 1)
        PopulateList(true);
    UpdateStatistics();
}

int CDesignView::IconIndexFor(const CSetupFileData& entry) {
    // A folder reference is found by its Source, a file by its full name.
    const std::string path = m_doc.ExpandDesignTimePath(entry.FldRef ? entry.Source : entry.FullName);
    return m_Icons.GetIconIndex(path, entry.Ext, entry.FldRef != 0);
}

// Rebuilds all rows from the document's list, leaving out what the filter hides. Without refresh
// the entries keep the states they had.
void CDesignView::PopulateList(bool refresh) {
    CWaitCursor wait;
    m_doc.SetBuiltInConstants();
    m_model->SetMissingColor(FromColorRef(m_doc.m_Preferences.MissingFile));
    // Rows added and not shown yet are among the list's entries shown now.
    m_pendingRows.clear();
    std::vector<CDesignViewModel::Row> rows;
    rows.reserve(GetFileList().GetCount());
    for (const auto& entry : GetFileList())
        if (m_doc.PassesFileFilter(*entry))
            rows.push_back({entry.get()});
    m_model->SetRows(std::move(rows));
    emit statusTextChanged(QStringLiteral("Ready"));
    if (refresh)
        RefreshFiles();
}

// Adds a row for an entry already in the list. An entry the filter hides stays in the list but
// gets no row.
void CDesignView::InsertFileItem(CSetupFileData* entry, bool updateNow, bool select) {
    if (!entry || !m_doc.PassesFileFilter(*entry))
        return;
    // Within an edit, rows are shown a batch at a time, not each on its own.
    if (m_nEditing > 0 && !updateNow) {
        if (m_pendingRows.empty())
            m_lastRowsShown = std::chrono::steady_clock::now();
        m_pendingRows.emplace_back(entry, select);
        return;
    }
    // Rows still waiting are older than this one and go in first, which keeps the order of adding.
    FlushPendingRows();
    m_model->AppendRow({entry});
    const int row = m_model->rowCount() - 1;
    if (select) {
        const QModelIndex index = m_model->index(row, 0);
        m_table->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    if (updateNow)
        UpdateFileItem(row, true, false);
}

// Reads one file's state on this thread, which suits a single row. UpdateFileItems does the same
// for several rows in parallel.
void CDesignView::UpdateFileItem(int row, bool redraw, bool icon) {
    CSetupFileData* entry = m_model->EntryAt(row);
    if (!entry)
        return;
    entry->Missing = m_doc.UpdateFileVitals(*entry) ? 0 : 1;
    if (icon)
        m_model->SetIcon(row, IconIndexFor(*entry));
    if (redraw)
        m_model->RowChanged(row);
}

void CDesignView::UpdateFileItems(const std::vector<int>& rows) {
    std::vector<CSetupFileData*> entries;
    entries.reserve(rows.size());
    for (const int row : rows)
        if (CSetupFileData* entry = m_model->EntryAt(row))
            entries.push_back(entry);
    if (entries.empty())
        return;
    m_doc.SetBuiltInConstants();
    ReadNewEntryStates(entries);
    // One range covers all the rows: 7, 2 and 5 announce 2 to 7. The rows cannot be empty here,
    // since at least one entry was found.
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    m_model->RowsChanged(*first, *last);
}

// Reads the state of every row's file, starting over while the set of rows changes under it, until
// a pass ends undisturbed, no rows are left or the user cancels.
void CDesignView::RefreshFiles() {
    if (m_doc.GetRunState().unattendedBuild || m_model->rowCount() == 0)
        return;
    CWaitCursor wait;
    if (m_progress)
        m_progress->Show(true);
    // The constants that the paths name are the same for every row: they are refreshed once.
    m_doc.SetBuiltInConstants();
    // Events handled while the files are read may remove rows and delete their entries: the
    // states read are then written into nothing, and the rows left are read again.
    bool cancelled = false;
    while (!cancelled && m_model->rowCount() > 0) {
        // The counter is noted before the entries are collected, so a change at any later point of
        // the pass shows up as a difference.
        const unsigned changes = m_model->RowSetChanges();
        const int count = m_model->rowCount();
        std::vector<CSetupFileData*> entries(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            entries[size_t(i)] = m_model->EntryAt(i);
        // A few files are read on this thread alone: starting threads would cost more.
        std::vector<CFileVitalsSource> sources = m_doc.FileVitalsSources(
            entries, CFileVitalsReader::HelpersFor(entries.size(), AllowedProcessorCount()) + 1);
        // A cancelled pass still applies the states it had read, provided the rows are unchanged.
        cancelled = ReadFileStates(entries, std::move(sources), changes);
        if (changes == m_model->RowSetChanges())
            break;
    }
    // The icons follow the files' new states as the rows are shown.
    const int rows = m_model->rowCount();
    m_model->ForgetIcons();
    if (rows > 0)
        emit m_model->dataChanged(m_model->index(0, 0),
                                  m_model->index(rows - 1, std::max(0, m_model->columnCount() - 1)));
    if (m_progress)
        m_progress->Show(false);
}

// Reads the files of one pass and returns whether the user cancelled. The sources carry what the
// threads need, so the threads never touch the entries, which may be deleted while events are
// handled here.
bool CDesignView::ReadFileStates(const std::vector<CSetupFileData*>& entries, std::vector<CFileVitalsSource> sources,
                                 unsigned rowSetChanges) {
    const int count = int(entries.size());
    const char* format = m_nListKind == 0 ? "Refreshing Archive file %d of %d..." : "Refreshing CD-ROM file %d of %d...";
    // Reading a file's state mostly waits on the file system, so many files are read on every
    // processor the process may use, this thread's among them; this thread stops reading some
    // thirty times a second to show the count and take the waiting events (a Cancel among them).
    constexpr auto kProgressInterval = std::chrono::milliseconds(33);
    CFileVitalsReader reader(std::move(sources),
                             CFileVitalsReader::HelpersFor(entries.size(), AllowedProcessorCount()));
    bool cancelled = false;
    // Tells SortByColumn, which can run from the events handled below, that the values it sorts by
    // are about to change.
    ++m_nReadingStates;
    char text[96];
    do {
        // In a do loop, continue goes to the condition, so without a progress dialog this still
        // waits for the reader and does not spin.
        if (!m_progress)
            continue;
        // The count is one ahead, naming the file in work, and is capped: with 10 of 10 read it
        // says 10, not 11.
        snprintf(text, sizeof text, format, int(std::min(reader.ReadCount() + 1, size_t(count))), count);
        m_progress->SetStatus(text);
        if (m_progress->PumpAndCheckCancel()) {
            reader.Stop();
            cancelled = true;
            break;
        }
    } while (!reader.WaitFor(kProgressInterval));
    --m_nReadingStates;
    if (m_progress) {
        snprintf(text, sizeof text, format, int(reader.ReadCount()), count);
        m_progress->SetStatus(text);
    }
    // The row set changed, so some pointers in entries may be dangling. Nothing is written, and a
    // sort chosen meanwhile stays stored for the next pass.
    if (rowSetChanges != m_model->RowSetChanges())
        return cancelled;
    // After a cancel the files not reached keep their earlier state.
    for (size_t i = 0; i < entries.size(); ++i)
        if (reader.WasRead(i))
            entries[i]->Missing = CDesignDoc::ApplyFileVitals(*entries[i], reader.Result(i)) ? 0 : 1;
    // A sort chosen while the files were read ordered the rows by their old sizes, dates and
    // marks: the rows are ordered again by what was read.
    if (m_sortWhileReading) {
        m_model->SortRows(m_sortWhileReading->first, m_sortWhileReading->second);
        m_sortWhileReading.reset();
    }
    return cancelled;
}

// The unit changes at 1024 and at 1048576: 1023 stays in bytes, 1024 gives 1 KB, and 1572864 is
// 1.5 in MB.
std::string CDesignView::StatisticsText(double files, double folderReferences, double totalSize) {
    std::string size;
    if (totalSize < 1024)
        size = FormatNumberWithGroups(uint64_t(totalSize)) + " bytes";
    else if (totalSize < 1048576)
        size = RealToText(totalSize / 1024, 0) + " KB";
    else
        size = RealToText(totalSize / 1048576, 2) + " MB";
    return "Project: " + FormatNumberWithGroups(uint64_t(files)) + " files (" + size + "), " +
           FormatNumberWithGroups(uint64_t(folderReferences)) + " folders";
}

void CDesignView::UpdateStatistics() {
    double files, folderReferences, totalSize;
    m_doc.GetFileStatistics(files, folderReferences, totalSize);
    emit statisticsChanged(ToQt(StatisticsText(files, folderReferences, totalSize)));
}

// Returns the rows in rising order, each one once, although ranges may overlap in rows.
// RemoveSelectedItems relies on the first being the topmost.
std::vector<int> CDesignView::GetSelectedRows() const {
    // Whole rows are selected: the selection's ranges give the rows at once, where asking the
    // selection about each row would search all of it again.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : m_table->selectionModel()->selection())
        if (range.isValid())
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool CDesignView::OneRowSelected() const {
    int row = -1;
    for (const QItemSelectionRange& range : m_table->selectionModel()->selection()) {
        if (!range.isValid())
            continue;
        // Several ranges may lie on one row: two ranges on row 4 still count as one row, while
        // rows 4 and 6 end the search at once.
        if (range.top() != range.bottom() || (row >= 0 && row != range.top()))
            return false;
        row = range.top();
    }
    return row >= 0;
}

void CDesignView::GetSelectionStats(double& count, double& size) const {
    count = 0;
    size = 0;
    for (int row : GetSelectedRows())
        if (const CSetupFileData* entry = m_model->EntryAt(row)) {
            ++count;
            size += double(entry->Size);
        }
}

int CDesignView::GetItemCount() const {
    return m_model->rowCount();
}

// A row outside the table, such as -1 for an emptied list, only clears the selection.
void CDesignView::SelectOnly(int row) {
    m_table->clearSelection();
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_table->selectionModel()->setCurrentIndex(index,
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Called once at the end of an edit, after the list has its new content, so that a paste of many
// entries is recorded as one change.
void CDesignView::ListChanged() {
    UpdateStatistics();
    m_doc.SaveUndoState();
    m_doc.SetModifiedFlag();
}

bool CDesignView::IsCommandEnabled(int command) const {
    // The window asks for every command after each edit: no answer lists the selection.
    if (command == kOpenFile)
        return OneRowSelected();
    if (m_doc.m_nBuildRunning)
        return false;
    switch (command) {
    case kAddFiles:
    case kAddFolderReference:
    case kCalculateCRC: return true;
    case kRemoveSelected:
    case kFileProperties:
    case kCopy:
    case kCut: return m_table->selectionModel()->hasSelection();
    case kPaste: return ClipboardTextHasElement(kClipboardElement);
    case kUndo: return m_doc.CanUndo();
    case kRedo: return m_doc.CanRedo();
    case kSelectAll:
    case kInvertSelection: return m_model->rowCount() > 0;
    default: return false;
    }
}

std::vector<int> CDesignView::Commands() const {
    return {kAddFiles, kAddFolderReference, kRemoveSelected, kFileProperties, kCopy, kCut, kPaste, kUndo, kRedo, kSelectAll, kInvertSelection, kOpenFile, kCalculateCRC};
}

// Does not ask IsCommandEnabled itself; the double click and the context menu do so before they
// get here.
void CDesignView::OnCommand(int command) {
    switch (command) {
    case kAddFiles: return OnProjectAddFiles();
    case kAddFolderReference: return OnEditAddFolderReference();
    case kRemoveSelected: return RemoveSelectedItems();
    case kFileProperties: return OnEditProperties();
    case kCopy: return OnEditCopy();
    case kCut: return OnEditCut();
    case kPaste: return OnEditPaste();
    case kUndo: return OnEditUndo();
    case kRedo: return OnEditRedo();
    case kSelectAll: return OnEditSelectAll();
    case kInvertSelection: return OnEditInvertSelection();
    case kOpenFile: return OnToolsOpenFile();
    case kCalculateCRC: return OnToolsCalculateCRC();
    default: return;
    }
}

std::unique_ptr<QMenu> CDesignView::CreateContextMenu() {
    struct Item {
        int command;
        const char* text;
    };
    // An item without text stands for a separator.
    static const Item items[] = {
        {kUndo, "Undo"}, {kRedo, "Redo"}, {0, nullptr}, {kCut, "Cut"}, {kCopy, "Copy"}, {kPaste, "Paste"},
        {kRemoveSelected, "Remove"}, {0, nullptr}, {kAddFiles, "Add Files..."},
        {kAddFolderReference, "Add Folder Reference..."}, {0, nullptr}, {kOpenFile, "Open File"},
        {kFileProperties, "File Properties..."}};
    auto menu = std::make_unique<QMenu>(this);
    const std::vector<int> built = Commands();
    for (const Item& item : items) {
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(tr(item.text));
        action->setObjectName(QString::number(item.command));
        // Set once while the menu is built, which is why a new menu is made for each request.
        action->setEnabled(std::find(built.begin(), built.end(), item.command) != built.end() &&
                           IsCommandEnabled(item.command));
        connect(action, &QAction::triggered, this, [this, command = item.command] { OnCommand(command); });
    }
    return menu;
}

void CDesignView::OnToolsOpenFile() {
    const std::vector<int> rows = GetSelectedRows();
    // With none or several rows selected there is no entry, and the command does nothing.
    const CSetupFileData* entry = rows.size() == 1 ? m_model->EntryAt(rows[0]) : nullptr;
    if (!entry)
        return;
    m_doc.SetBuiltInConstants();
    const std::string path = m_doc.ExpandDesignTimePath(entry->FldRef ? entry->Source : entry->FullName);
    // Error codes of the shell's open: 2 no such file, 31 no program for the file's type.
    int error = 0;
    // Checked first, because a failed launch alone would not tell a missing file from a file type
    // without a program.
    if (!PathExists(path))
        error = 2;
    else if (!LaunchWithDesktop(QUrl::fromLocalFile(ToQt(path))))
        error = 31;
    if (error != 0)
        ShowMessage("Failed to open \"" + path + "\":\n\n" + GetShellErrorText(error), "Open Failed",
                    MB_OK | MB_ICONEXCLAMATION);
}

void CDesignView::OnToolsCalculateCRC() {
    CCRCCalculateDialog dialog(window());
    const std::vector<int> rows = GetSelectedRows();
    const CSetupFileData* entry = rows.size() == 1 ? m_model->EntryAt(rows[0]) : nullptr;
    // The dialog opens in any case. Only a single selected file fills in its path; a folder
    // reference has no one file to calculate.
    if (entry && !entry->FldRef) {
        m_doc.SetBuiltInConstants();
        dialog.m_strInitialPath = m_doc.ExpandDesignTimePath(entry->FullName);
    }
    // When a handler is set, it gets the prepared dialog in place of the modal run.
    if (m_runCrcDialog)
        m_runCrcDialog(dialog);
    else
        dialog.DoModal();
}

// Removes the selected rows and their entries, selects a neighbour and records the change.
void CDesignView::RemoveSelectedItems() {
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty())
        return;
    CEditScope edit(*this);
    CObjectList<CSetupFileData>& list = GetFileList();
    std::unordered_set<const CSetupFileData*> removed;
    removed.reserve(rows.size());
    // The entries are collected while the row numbers still fit. The set lets the list be cleared
    // in one walk, however many were selected.
    for (int row : rows)
        removed.insert(m_model->EntryAt(row));
    // The rows go first: the entries they show are deleted with the list's.
    m_model->RemoveRows(rows);
    list.RemoveIf([&](const CSetupFileData* entry) { return removed.count(entry) != 0; });
    // The row that moved up into the first gap is selected: removing 3 and 4 of 10 selects 3,
    // removing 8 and 9 selects 7, and removing all gives -1, no row.
    SelectOnly(std::min(rows.front(), m_model->rowCount() - 1));
    // The add-files map is rebuilt from what is left, or the removed files would still count as
    // listed.
    m_AddFiles->Initialize(&list);
    if (list.IsEmpty())
        SetListBaseFolder(std::string());
    ListChanged();
}

void CDesignView::OnEditCopy() {
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty())
        return;
    // The writer returns how many records were written; an entry whose WriteXML fails is not
    // counted.
    CopyRecordsToClipboard(kClipboardElement, [&](CXMLOutput out) {
        int written = 0;
        for (int row : rows)
            if (const CSetupFileData* entry = m_model->EntryAt(row))
                written += entry->WriteXML(out) ? 1 : 0;
        return written;
    });
}

void CDesignView::OnEditCut() {
    // The copy comes first, since the removal deletes the entries it reads.
    OnEditCopy();
    RemoveSelectedItems();
}

// Finds a name whose path is not listed yet and sets both FileName and FullName to it. The caller
// must have filled the add-files map and refreshed the constants.
void CDesignView::MakeUniqueFileName(CSetupFileData& entry) {
    // Trailing separators are cut so that exactly one backslash joins folder and name.
    const std::string folder = WithoutTrailingSeparators(m_doc.ExpandVariables(entry.Source));
    std::string name = entry.FileName;
    std::string path = folder + "\\" + m_doc.ExpandVariables(name);
    std::string dest, rtSource;
    // The add-files map knows each folder as this machine names it, constants expanded (the
    // paste refreshed them once for all its entries).
    for (int counter = 1; LookupNewFileDestination(m_doc.ExpandDesignTimePath(path), dest, rtSource) == 1; ++counter) {
        // The number is added to the original name, not to the last try: a.txt, a.txt[1],
        // a.txt[2].
        name = entry.FileName + "[" + std::to_string(counter) + "]";
        path = folder + "\\" + m_doc.ExpandVariables(name);
    }
    entry.FileName = name;
    entry.FullName = path;
}

void CDesignView::OnEditPaste() {
    if (!ClipboardTextHasElement(kClipboardElement))
        return;
    CQNXMLDocument doc;
    doc.SetDocument(GetClipboardText());
    // Leaves the reader on the copied element, whose FileData children the loop below walks
    // through.
    if (!doc.FindElement(kClipboardElement))
        return;
    CWaitCursor wait;
    CEditScope edit(*this);
    m_doc.SetBuiltInConstants();
    CObjectList<CSetupFileData>& list = GetFileList();
    m_AddFiles->Initialize(&list);
    // Each entry read deselects the rows before its own is added selected, so only the last
    // entry read stays selected (when the filter shows it): the rows are added at once and
    // that one selected.
    bool read = false;
    CSetupFileData* last = nullptr;
    std::vector<CDesignViewModel::Row> rows;
    std::vector<CSetupFileData*> shown;
    while (doc.FindChildElement("FileData")) {
        auto entry = std::make_unique<CSetupFileData>();
        // A record that cannot be read is skipped, and the ones after it are still pasted.
        if (!entry->ReadXML(doc))
            continue;
        read = true;
        MakeUniqueFileName(*entry);
        if (m_nListKind == 1) {
            // An entry copied from the archive list carries the archive marker, which means
            // nothing for an external file, so it gets a default destination. Another value is
            // kept, and external files are not compressed.
            if (entry->RTSource == kArchiveMarker)
                entry->RTSource = CDesignDoc::GetDefaultDestination(entry->Source, GetListBaseFolder(), "%SourceDrive%");
            entry->Compress = 0;
        } else {
            entry->RTSource = kArchiveMarker;
        }
        // The list takes ownership here, and the pointers kept in rows and shown only borrow the
        // entry.
        last = list.AddTail(entry.release());
        if (m_doc.PassesFileFilter(*last)) {
            rows.push_back({last});
            shown.push_back(last);
        }
    }
    if (read)
        m_table->clearSelection();
    const int first = m_model->rowCount();
    m_model->AppendRows(std::move(rows));
    ReadNewEntryStates(shown);
    // With 20 rows before and 3 shown, row 22 is selected. If the filter hides the last entry
    // read, nothing is selected.
    if (!shown.empty() && shown.back() == last) {
        const QModelIndex index = m_model->index(first + int(shown.size()) - 1, 0);
        m_table->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    ListChanged();
}

// Prepares the sources on this thread, reads the files in parallel and applies the results on this
// thread again. Callers must refresh the constants first. There is no cancelling, and no events
// are handled here, unlike in ReadFileStates.
void CDesignView::ReadNewEntryStates(const std::vector<CSetupFileData*>& entries) {
    const int threads = CFileVitalsReader::HelpersFor(entries.size(), AllowedProcessorCount()) + 1;
    const std::vector<CFileVitalsSource> sources = m_doc.FileVitalsSources(entries, threads);
    std::vector<CFileVitals> vitals(entries.size());
    // Each call writes only its own slot of a vector sized beforehand, so no lock is needed.
    ParallelFor(entries.size(), threads, [&](size_t i) { vitals[i] = CDesignDoc::ReadFileVitalsAt(sources[i]); });
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->Missing = CDesignDoc::ApplyFileVitals(*entries[i], vitals[i]) ? 0 : 1;
}

void CDesignView::OnEditSelectAll() {
    m_table->setFocus();
    m_table->selectAll();
}

void CDesignView::OnEditInvertSelection() {
    const int rows = m_model->rowCount();
    // Without rows or columns there are no valid corner cells for the range.
    if (rows == 0 || m_model->columnCount() == 0)
        return;
    const QItemSelection all(m_model->index(0, 0), m_model->index(rows - 1, m_model->columnCount() - 1));
    // One range over the whole table is toggled, so selected rows are dropped and the others taken
    // in a single step.
    m_table->selectionModel()->select(all, QItemSelectionModel::Toggle);
}

void CDesignView::OnEditUndo() {
    // The view only asks; whoever receives the signal restores the state. A running build or an
    // empty history stops the request.
    if (!m_doc.m_nBuildRunning && m_doc.CanUndo())
        emit undoRequested();
}

void CDesignView::OnEditRedo() {
    if (!m_doc.m_nBuildRunning && m_doc.CanRedo())
        emit redoRequested();
}

// Sorts by the direction stored with the column and then flips it: with SortAsc at 1 this click
// sorts ascending and the next one descending.
void CDesignView::SortByColumn(int section) {
    if (section < 0 || size_t(section) >= m_shownColumns.size())
        return;
    CWaitCursor wait;
    CDVColumnData* column = m_shownColumns[size_t(section)];
    const int id = DesignViewColumns::ColumnId(column->Text);
    m_model->SortRows(id, column->SortAsc != 0);
    // Stored so that ReadFileStates can repeat the sort with the new values. The direction is
    // taken before the flip below, to match the sort just made.
    if (m_nReadingStates > 0)
        m_sortWhileReading = std::make_pair(id, column->SortAsc != 0);
    column->SortAsc = column->SortAsc ? 0 : 1;
}
