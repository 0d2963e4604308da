/*
 * Keeps an ordered list of image paths and shows it as rows of position, path and size. m_rows
 * owns the records and the list control holds plain pointers to them, so row i must show m_rows[i]
 * and a record must leave the control before it is freed. Paths come in from SetPaths, the file
 * dialog, dropped files and folders, or pasted XML, and leave through GetPaths or as XML. SetPaths
 * fills m_rows alone; FillFromList must follow to show them.
 */
#include "screenedit/ui/SlideImageListCtrl.h"

#include "common/QNXMLDocument.h"
#include "common/XMLOutput.h"
#include "common/ui/FileDialogFilter.h"
#include "platform/FileFind.h"
#include "platform/ListCtrl.h"
#include "platform/Prompt.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/RefusedNames.h"
#include "screenedit/PathAndSize.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace {

constexpr const char* kFilter =
    "All Graphic Files|*.bmp; *.gif; *.jpg; *.pcx; *.png; *.tga; *.tif|Microsoft Bitmap (*.bmp)|*.bmp|Graphics "
    "Interchange Format (*.gif)|*.gif|JPG Images (*.jpg;*.jpeg)|*.jpg; *.jpeg|ZSoft Paintbrush (*.pcx)|*.pcx|Portable "
    "Network Graphics (*.png)|*.png|Truevision (*.tga)|*.tga|Aldus Corporation format TIFF (*.tif)|*.tif|All Files "
    "(*.*)|*.*||";

} // namespace

CSlideImageListCtrl::CSlideImageListCtrl(QWidget* parent) : CManagerListCtrlBase(parent) {
    EnableMoveItems(true);
    m_strClipboardElement = "KDP70_SLIDES";
    m_bItemIndexText = true;
    setAcceptDrops(true);
    // Qt delivers drags over the rows to the viewport, so it has to accept drops as well as the
    // control.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setObjectName(QStringLiteral("SlideImageList"));
}

// Defined where CPathAndSize is complete, as destroying the owned records requires.
CSlideImageListCtrl::~CSlideImageListCtrl() = default;

std::vector<std::string> CSlideImageListCtrl::ChooseFiles(bool multiple) {
    // When m_chooseFiles is set it answers in place of the dialog.
    if (m_chooseFiles)
        return m_chooseFiles(multiple);
    QFileDialog dialog(this, QStringLiteral("Select Image File"));
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFiltersFromFilter(kFilter));
    PrepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    std::vector<std::string> refused;
    // Names that cannot be taken are reported to the user, and the remaining ones are still
    // returned.
    std::vector<std::string> chosen = ChosenFileNames(dialog, refused);
    ShowRefusedNames(refused, "Images not added");
    return chosen;
}

// The column numbers must match the cases in GetItemSubItemText.
void CSlideImageListCtrl::InitColumns() {
    InsertColumn(0, "Index", 50);
    InsertColumn(1, "File", 200);
    InsertColumn(2, "Size", 75);
    SetColumnWidthsSection("SlideImageListCtrlColumns");
}

std::string CSlideImageListCtrl::GetItemSubItemText(int row, int column, CObject* record) const {
    const auto* item = dynamic_cast<const CPathAndSize*>(record);
    if (!item)
        return {};
    switch (column) {
    // The position is worked out from the row when asked, so row 0 shows 1; rows whose place
    // changes must be redrawn.
    case 0: return std::to_string(row + 1);
    case 1: return item->GetPath();
    case 2: return item->GetSizeText();
    default: return {};
    }
}

void CSlideImageListCtrl::SetPaths(const std::vector<std::string>& paths) {
    // The control's rows go first, because they point at the records that the next line frees.
    DeleteAllItems();
    m_rows.clear();
    for (const std::string& path : paths)
        m_rows.push_back(std::make_unique<CPathAndSize>(path));
}

// With emptyFirst false the paths are added after those already in PATHS.
void CSlideImageListCtrl::GetPaths(std::vector<std::string>& paths, bool emptyFirst) const {
    if (emptyFirst)
        paths.clear();
    for (const auto& row : m_rows)
        paths.push_back(row->GetPath());
}

void CSlideImageListCtrl::FillFromList() {
    DeleteAllItems();
    for (size_t i = 0; i < m_rows.size(); ++i)
        CQtListCtrl::InsertItem(int(i), m_rows[i].get());
}

// OBJECT must already be the last entry of m_rows, since the new row goes to the end of the
// control. With deselectOthers false the earlier selection stays and grows by this row.
void CSlideImageListCtrl::AppendRow(CPathAndSize* object, bool deselectOthers) {
    setFocus();
    if (deselectOthers)
        DeselectAll();
    const int row = CQtListCtrl::InsertItem(GetItemCount(), object);
    RedrawItems(row, row);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    NotifyParent(0);
}

bool CSlideImageListCtrl::AddPath(const std::string& path) {
    if (path.empty())
        return false;
    m_rows.push_back(std::make_unique<CPathAndSize>(path));
    // The pointer stays valid when m_rows grows later: the vector moves the unique_ptrs, not the
    // records.
    AppendRow(m_rows.back().get(), true);
    return true;
}

// Works on the first row that is both selected and focused. True means such a row was found, even
// if the user then cancelled the dialog and its path stayed the same.
bool CSlideImageListCtrl::EditSelected() {
    int row = -1;
    for (int i = 0; i < GetItemCount() && row < 0; ++i)
        if (GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED))
            row = i;
    if (row < 0)
        return false;
    const std::vector<std::string> chosen = ChooseFiles(false);
    if (!chosen.empty()) {
        m_rows[size_t(row)]->SetPath(chosen.front());
        RedrawItems(row, row);
    }
    return true;
}

bool CSlideImageListCtrl::AddNew() {
    bool added = false;
    // Stops at the first path refused, keeping the rows already added. The result is false when
    // nothing was chosen or the last path tried was empty.
    for (const std::string& path : ChooseFiles(true))
        if (!(added = AddPath(path)))
            break;
    return added;
}

bool CSlideImageListCtrl::DeleteItem(int index) {
    if (index < 0 || index >= int(m_rows.size()))
        return false;
    // The row goes before its object, which the list reads while the row is removed.
    std::unique_ptr<CPathAndSize> object;
    if (HasSelection()) {
        object = std::move(m_rows[size_t(index)]);
        m_rows.erase(m_rows.begin() + index);
    }
    const bool deleted = CQtListCtrl::DeleteItem(index);
    // The rows below show their new positions.
    RedrawItems(0, GetItemCount() - 1);
    return deleted;
}

// Moves the first selected row by BY places, swapping it with the row there. With rows A, B, C and
// B selected, BY = -1 gives row 1 and to 0: m_rows becomes B, A, C, then row 1 leaves the control
// and B is inserted at 0.
bool CSlideImageListCtrl::MoveSelected(int by) {
    int row = -1;
    for (int i = 0; i < GetItemCount() && row < 0; ++i)
        if (GetItemState(i, LVIS_SELECTED))
            row = i;
    const int to = row + by;
    // The row is tested too, because with nothing selected row is -1 and BY = 1 would make to a
    // valid 0.
    if (row < 0 || to < 0 || to >= int(m_rows.size()))
        return false;
    std::swap(m_rows[size_t(row)], m_rows[size_t(to)]);
    CQtListCtrl::DeleteItem(row);
    CQtListCtrl::InsertItem(to, m_rows[size_t(to)].get());
    DeselectAll();
    SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Both swapped rows now have a new number in the Index column.
    RedrawItems(0, GetItemCount() - 1);
    return true;
}

bool CSlideImageListCtrl::MoveUp() { return CanMoveUp() && MoveSelected(-1); }

bool CSlideImageListCtrl::MoveDown() { return CanMoveDown() && MoveSelected(1); }

bool CSlideImageListCtrl::WriteSelectionToXML(CQNXMLDocument& doc) {
    // Paths are written in list order, whatever order the rows were selected in.
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, LVIS_SELECTED))
            CXMLOutput(doc).AddChild("Path", m_rows[size_t(i)]->GetPath());
    return true;
}

bool CSlideImageListCtrl::ReadFromXML(CQNXMLDocument& doc) {
    // The search goes on from the child found last, so it has to start from the beginning here.
    doc.ResetChildPosition();
    while (doc.FindChildElement("Path")) {
        m_rows.push_back(std::make_unique<CPathAndSize>(doc.GetChildElementText()));
        // Earlier rows stay selected, so all the pasted rows end up selected together.
        AppendRow(m_rows.back().get(), false);
    }
    return true;
}

void CSlideImageListCtrl::DropPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> collected;
    bool asked = false, recurse = false;
    for (const std::string& path : paths) {
        if (FolderExists(path)) {
            // The question comes up at the first folder, and its answer holds for the other
            // folders of the same drop.
            if (!asked) {
                recurse = ShowMessage("Would you like to recursively add images from all subfolders?", "Recurse",
                                      MB_YESNO | MB_ICONQUESTION) == IDYES;
                asked = true;
            }
            CollectFolderImages(collected, path, recurse);
        } else if (IsSlideImageFile(path)) {
            collected.push_back(path);
        }
    }
    // Rows are added after all folders are searched. AddPath deselects the others, so the last one
    // added ends up selected.
    for (const std::string& path : collected)
        if (!AddPath(path))
            break;
}

void CSlideImageListCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier))
        SelectAll();
    // Ctrl+A goes on to the base class too, after the rows are selected.
    CManagerListCtrlBase::keyPressEvent(event);
}

void CSlideImageListCtrl::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CSlideImageListCtrl::dragMoveEvent(QDragMoveEvent* event) {
    // Qt asks again as the drag moves, so the same test is needed here as on entry.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CSlideImageListCtrl::dropEvent(QDropEvent* event) {
    std::vector<std::string> refused;
    const std::vector<std::string> paths = DroppedFileNames(*event->mimeData(), refused);
    event->acceptProposedAction();
    ShowRefusedNames(refused, "Images not added");
    // The accepted paths are added after the message about refused ones is closed.
    DropPaths(paths);
}
