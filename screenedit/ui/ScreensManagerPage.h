// A list page of the Screens and Uninstall Screens sheets: the screens shown before or after
// the main work, in order, with the selected one's thumbnail. Screens are added from the
// gallery or made new, removed, reordered, cut, copied and pasted as XML text, edited in their
// property sheet and previewed; the page's own undo covers these edits while the sheet is open.
#pragma once

#include "common/ui/DragAndDropListCtrl.h"
#include "platform/ListCtrl.h"
#include "screenedit/ui/ScreensPageBase.h"

#include <memory>
#include <vector>

template <class T>
class CObjectList;
class CScreenListUndo;
class CVRKScreenBase;
class QPushButton;
class CQNXTPopupButton;

// The rows of the page: one per screen, its name and its type's display name, asked of the
// screen whenever a row is drawn. The user reorders rows by dragging them.
class CScreensListCtrl : public CDragAndDropListCtrl, public CListCtrl {
    Q_OBJECT
public:
    explicit CScreensListCtrl(QWidget* parent = nullptr);

    int InsertColumn(int index, const std::string& heading, int width);
    int GetColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    // The text a row shows in a column.
    std::string GetShownText(int row, int column) const;
    static std::string GetItemText(const CObject* data, int column);

    int GetItemCount() const override;
    int GetColumnCount() const override;
    int InsertItem(int index, CObject* data) override;
    bool DeleteItem(int index) override;
    void DeleteAllItems() override;
    CObject* GetItemData(int index) const override;
    void SetItemData(int index, CObject* data) override;
    unsigned GetItemState(int index, unsigned mask) const override;
    void SetItemState(int index, unsigned state, unsigned mask) override;
    void SetRedraw(bool redraw) override;
    void RedrawItems(int first, int last) override;
    void EnsureVisible(int index) override;

signals:
    void selectionChangedSignal();
};

class CScreensManagerPage : public CScreensPageBase {
    Q_OBJECT
public:
    // The column widths are kept in the profile under this section.
    static constexpr const char* kProfileSection = "ScreenManager";

    CScreensManagerPage(CDesignDoc& document, CObjectList<CVRKScreenBase>& screens, const std::string& title,
                        int galleryFilter);
    ~CScreensManagerPage() override;

    // The row selected when the list was last left (-1: none yet); the sheet keeps it.
    int m_nLastSelected = -1;

    CScreensListCtrl* List() const { return m_list; }
    QPushButton* Button(int command) const;

    bool IsCommandEnabled(int command) const;
    // Runs a command of the page (the list commands of ScreenListEdits.h).
    void OnCommand(int command);
    // Ctrl+F9: a new screen of a chosen type.
    void CreateScreen();
    // The list control's report that a dragged row was dropped: inserted before row INSERTED,
    // taken from row FROM, both counted while both rows were there.
    void OnRowsDropped(int inserted, int from);

    std::vector<int> GetSelectedRows() const;
    void SelectRows(const std::vector<int>& rows);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRows();
    void RefreshThumbnail();
    void UpdateButtons();
    void ShowAdvancedMenu(const QPoint& where);
    void ShowContextMenu(const QPoint& where);
    CVRKScreenBase* SingleSelected() const;

    void AddFromGallery();
    // After every edit of the list: an undo state, and Apply enabled.
    void Edited();
    void Remove();
    void Move(int delta);
    void EditProperties();
    void Preview();
    void Copy();
    void Paste();
    void Undo();
    void Redo();

    CObjectList<CVRKScreenBase>& m_screens;
    std::unique_ptr<CScreenListUndo> m_undo;
    CScreensListCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_edit;
    QPushButton* m_up;
    QPushButton* m_down;
    CQNXTPopupButton* m_advanced;
};
