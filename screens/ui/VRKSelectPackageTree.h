// The preview window of package tree controls: a tree view of categories and packages whose
// check boxes a delegate draws from the control's items (the desktop style's indicator in the
// item's state with system colours; a classic sunken box in the screen's colours, where mixed
// and disabled items show an inactive box). A click on a box goes to the control, which applies
// the check rules; the item is then not selected by it. A double click on a label outside its
// box neither selects nor expands. Selection changes and expanding go to the control too.
#pragma once

#include "platform/ControlWindows.h"

#include <QStandardItemModel>
#include <QTreeView>
#include <optional>
#include <vector>

class CVRKSelectPackageTree : public QTreeView, public CCheckTreeWindow {
    Q_OBJECT
public:
    CVRKSelectPackageTree(QWidget* parent, bool rightToLeft, bool designMode);

    bool IsWindow() const override { return true; }
    void ShowWindow(bool show) override { setVisible(show); }
    void EnableWindow(bool enable) override { setEnabled(enable); }
    void MoveWindow(const CRect& rect, bool repaint) override;
    bool HasFocus() const override { return hasFocus(); }
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsWindowEnabled() const override { return isEnabled(); }
    void SetWindowFont(const CFontSpec& font) override;
    void SetRightToLeft(bool rtl) override;

    void SetTreeColors(const COLORREF* text, const COLORREF* background) override;
    void Fill(const CTreeItemSource& source) override;
    void ResetContent() override;
    void SelectItem(int item) override;
    int GetSelectedItem() const override;
    void RedrawItems() override;

    // Where an item stands and where its check box is, in the viewport's coordinates.
    QModelIndex IndexOfItem(int item) const;
    QRect CheckRectOf(const QModelIndex& index) const;
    bool UsesCustomColors() const { return m_text.has_value(); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class CPackageTreeDelegate;
    // Whether a press at the point was taken by an item's check box.
    bool ClickAt(const QPoint& point);
    void OnExpanded(const QModelIndex& index, bool expanded);

    bool m_designMode;
    QStandardItemModel m_model;
    const CTreeItemSource* m_source = nullptr;
    std::vector<QStandardItem*> m_items;
    std::optional<QColor> m_text;
    std::optional<QColor> m_background;
    // Set while the window fills itself, so that what it does then is not reported.
    bool m_filling = false;
};
