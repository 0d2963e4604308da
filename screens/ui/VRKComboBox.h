// The preview window of a combo box: a Qt combo box whose rows carry data values, editable or a
// drop-down list, in the screen's colours. Typing and a changed selection go to the control;
// a sorted window places rows by their bytes, as the control sorts its items.
#pragma once

#include "platform/ControlWindows.h"

#include <QComboBox>

class CVRKComboBox : public QComboBox, public CComboWindow {
    Q_OBJECT
public:
    CVRKComboBox(QWidget* parent, const CComboWindowStyle& style, bool designMode);

    bool IsWindow() const override { return true; }
    void ShowWindow(bool show) override { setVisible(show); }
    void EnableWindow(bool enable) override { setEnabled(enable); }
    void MoveWindow(const CRect& rect, bool repaint) override;
    bool HasFocus() const override { return hasFocus(); }
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsWindowEnabled() const override { return isEnabled(); }
    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;
    void SetWindowFont(const CFontSpec& font) override;
    void SetRightToLeft(bool rtl) override;

    void SetComboColors(const COLORREF* text, const COLORREF* background) override;
    int AddRow(const std::string& text, uintptr_t data) override;
    int GetRowCount() const override { return count(); }
    std::string GetRowText(int row) const override;
    uintptr_t GetRowData(int row) const override;
    int FindRowExact(const std::string& text) const override;
    int GetCurSel() const override { return currentIndex(); }
    void SetCurSel(int row) override { setCurrentIndex(row); }
    CComboMetrics GetComboMetrics() const override;
    void SetDroppedLines(int lines, int droppedHeight) override;
    int GetDroppedHeight() const { return m_droppedHeight; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleTab(QEvent* event);

    CComboWindowStyle m_style;
    bool m_designMode;
    int m_droppedHeight = 0;
};
