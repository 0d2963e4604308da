// The list of a slide show's image files: one row per file with its position, path and size.
// Files come from a file dialog or are dropped on the list (folders scanned for images); rows
// are replaced, deleted, moved, and cut, copied and pasted as a KDP70_SLIDES text.
#pragma once

#include "shell/ui/ManagerListCtrlBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPathAndSize;

class CSlideImageListCtrl : public CManagerListCtrlBase {
    Q_OBJECT
public:
    explicit CSlideImageListCtrl(QWidget* parent = nullptr);
    ~CSlideImageListCtrl() override;

    // The rows' objects come from the paths; FillFromList makes the rows.
    void SetPaths(const std::vector<std::string>& paths);
    void GetPaths(std::vector<std::string>& paths, bool emptyFirst) const;
    void FillFromList();
    // Appends a row for the path and makes it the only one selected; false for an empty path.
    bool AddPath(const std::string& path);
    // What was dropped, in order: folders are scanned for images (asking once whether to look
    // into subfolders), files are taken when they are images.
    void DropPaths(const std::vector<std::string>& paths);
    int GetObjectCount() const { return int(m_rows.size()); }

    // The file dialog: one file, or several with MULTIPLE; empty when cancelled. Tests replace it.
    std::function<std::vector<std::string>(bool multiple)> m_chooseFiles;

    bool EditSelected() override;
    bool AddNew() override;
    bool DeleteItem(int index) override;
    bool MoveUp() override;
    bool MoveDown() override;
    bool WriteSelectionToXML(CQNXMLDocument& doc) override;
    bool ReadFromXML(CQNXMLDocument& doc) override;
    void InitColumns() override;
    std::string GetItemSubItemText(int row, int column, CObject* record) const override;
    void Refill() override { FillFromList(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::vector<std::string> ChooseFiles(bool multiple);
    bool MoveSelected(int by);
    // Appends the row of the object at the end and selects and focuses it.
    void AppendRow(CPathAndSize* object, bool deselectOthers);

    std::vector<std::unique_ptr<CPathAndSize>> m_rows;
};
