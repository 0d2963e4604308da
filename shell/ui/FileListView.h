// The main window's view of one of the project's two file lists, and the maker of those views.
// The file views live in a window folder above this one; the program hands the frame a
// CFileViewProvider that makes them, so the frame knows them only through this interface.
#pragma once

#include <QIcon>
#include <QWidget>

#include <vector>

class CDesignDoc;

class CFileListView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The first update of the view once the window is up; later calls only refill.
    virtual void OnInitialUpdate() = 0;
    // A document update: refills the rows (re-reading the files unless hint is 1).
    virtual void OnUpdate(int hint) = 0;
    // Re-reads the state of every listed file.
    virtual void RefreshFiles() = 0;
    // The menu command ids that this view runs.
    virtual std::vector<int> Commands() const = 0;
    virtual bool IsCommandEnabled(int command) const = 0;
    virtual void OnCommand(int command) = 0;
    // The selected rows and the total size of their files.
    virtual void GetSelectionStats(double& count, double& size) const = 0;
    // The number of rows shown.
    virtual int GetItemCount() const = 0;

signals:
    // The main window's start-up work (the command-line build or the start-up dialog).
    void startupRequested();
    // The project pane of the status bar.
    void statisticsChanged(const QString& text);
    // The first pane of the status bar.
    void statusTextChanged(const QString& text);
    // Commands that belong to the main window.
    void undoRequested();
    void redoRequested();
    // The selected rows or the rows themselves changed.
    void selectionChanged();
    // A project file was dropped on the view to be opened.
    void projectDropped(const QString& path);
};

class CFileViewProvider {
public:
    virtual ~CFileViewProvider() = default;
    // A view of list kind 0 (archive files) or 1 (external files).
    virtual CFileListView* CreateView(CDesignDoc& document, int listKind, QWidget* parent) = 0;
    // View > Columns over both views.
    virtual void EditColumns(CFileListView* archive, CFileListView* external, QWidget* parent) = 0;
    // The Filters Manager; true when it was closed with OK.
    virtual bool EditFilters(CDesignDoc& document, QWidget* parent) = 0;
    // The picture of a main-window command that the file views own; null for the others.
    virtual QIcon CommandIcon(int /*command*/) const { return {}; }
};
