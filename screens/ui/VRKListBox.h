// The preview windows of list boxes: a plain list, or a check list whose check column a
// delegate draws (the desktop style's indicator with system colours; a box and check mark in
// the screen's colours, an empty box for the indeterminate state). Clicks on items and
// selection changes go to the control; when the window goes, the control takes back the items
// as the user left them. The horizontal extent is the widest text plus three borders (plus the
// check column), and the item height only ever grows.
#pragma once

#include "platform/ControlWindows.h"

#include <QListWidget>
#include <optional>
#include <vector>

class CVRKListBox : public QListWidget, public CListWindow {
    Q_OBJECT
public:
    CVRKListBox(QWidget* parent, const CListWindowStyle& style, bool designMode);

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
    // Focus, and the first item selected when none is.
    void TakeMnemonicFocus() override;

    void SetListColors(const COLORREF* text, const COLORREF* background) override;
    void ResetContent() override;
    int InsertRow(int position, const std::string& text, uintptr_t data) override;
    int GetRowCount() const override { return count(); }
    std::string GetRowText(int row) const override;
    uintptr_t GetRowData(int row) const override;
    bool IsRowSelected(int row) const override;
    void SetRowSelected(int row, bool selected) override;
    int GetRowCheck(int row) const override;
    void SetRowCheck(int row, int check) override;
    void UpdateHorizontalExtent() override;

    // Asks for an item height; the height kept is the largest asked for, at least the check
    // column's.
    void SetItemHeight(int height);
    int GetItemHeight() const { return m_itemHeight; }
    int GetHorizontalExtent() const { return m_extent; }
    bool IsCheckList() const { return m_style.checkList; }
    bool UsesCustomColors() const { return m_text.has_value(); }
    // The width of the check column: the glyph and 3 pixels.
    static int CheckColumnWidth();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class CCheckListDelegate;
    void OnSelectionChanged();

    CListWindowStyle m_style;
    bool m_designMode;
    std::optional<QColor> m_text;
    std::optional<QColor> m_background;
    int m_itemHeight = 0;
    int m_extent = 0;
};
