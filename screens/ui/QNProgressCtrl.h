// The preview window of a progress bar: horizontal or vertical, smooth or in chunks, flat or
// styled (rounded border, cylinder-like gradient), with an optional caption centred on the
// bar. It repaints only when its position changed or its background was erased.
#pragma once

#include "platform/ControlWindows.h"

#include <QWidget>
#include <string>

class QPainter;

class CQNProgressCtrl : public QWidget, public CProgressWindow {
    Q_OBJECT
public:
    explicit CQNProgressCtrl(QWidget* parent, bool designMode = false);

    bool IsWindow() const override { return true; }
    void ShowWindow(bool show) override { setVisible(show); }
    void EnableWindow(bool enable) override { setEnabled(enable); }
    bool HasFocus() const override { return hasFocus(); }
    void SetFocus() override { setFocus(); }
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsWindowEnabled() const override { return isEnabled(); }
    void MoveWindow(const CRect& rect, bool repaint) override;
    void SetRange(int lower, int upper) override;
    void SetPos(int position) override;
    void SetLook(const CProgressLook& look) override;
    void SetCaption(const std::string& caption) override;

    int GetPos() const { return m_position; }
    // The filled share of the range, held to 0..1; 0 for a range without width.
    double GetFraction() const;
    // What a background erase does: the next paint draws the whole bar.
    void EraseBackground();
    // Paints as the window's paint does; false when the picture was still right.
    bool PaintBar(QPainter& painter);
    // Draws the caption into the rectangle (also used when the bar is drawn on a canvas).
    void DrawCaption(QPainter& painter, const QRect& rect);

    // A linear gradient from A to B in 256 solid bands, down from the top or right from the left.
    static void DrawGradient(QPainter& painter, const QRect& rect, QColor a, QColor b, bool vertical);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PaintVertical(QPainter& painter, double fraction);
    void PaintHorizontal(QPainter& painter, double fraction);
    void DrawBorder(QPainter& painter, bool fill);
    // One styled column or chunk: gradient into the bar colour and out again across the bar.
    void DrawStyledSpan(QPainter& painter, const QRect& rect, bool vertical);
    void FillSpan(QPainter& painter, const QRect& rect, bool vertical);

    CProgressLook m_look;
    std::string m_strCaption;
    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
    bool m_designMode;
    bool m_repaint = true;
    int m_lastChunk = -1;
    int m_lastPosition = -123;
};
