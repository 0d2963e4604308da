// The preview windows of check boxes and radio buttons: buttons that draw a glyph and a caption
// over the screen and fit their width to the caption (never wider than the control area or a
// column's limit). A caption wider than that wraps onto more lines where the screen made the
// window tall enough for them. With the desktop's colours the style draws the glyph in the state the
// button is in; with the screen's own colours the glyph is drawn as shapes (box and check mark,
// or ring quadrants and dot). Glyph size and gap come from the system metrics.
#pragma once

#include "common/ui/CtrlThemeCacheManager.h"
#include "platform/ControlWindows.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"

#include <QAbstractButton>
#include <optional>
#include <string>

// What the two windows share; RADIO selects the radio button's glyph and click.
class CVRKGlyphButton : public QAbstractButton {
public:
    CVRKGlyphButton(QWidget* parent, bool designMode, bool radio);

    // The glyph's box and the caption's box in a client rectangle of the size.
    QRect GlyphRect(const QSize& size) const;
    QRect CaptionRect(const QSize& size) const;
    // The theme state of the glyph: 1-4 unchecked normal, hot, pressed, disabled; 5-8 checked.
    int ThemeState() const;
    // Moves the window's right (mirrored: left) edge to fit the caption within the limits.
    void FitWidth();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The CPreviewWindow side, for the two windows.
    CPreviewWindow* m_pInterface = nullptr;
    bool m_checked = false;
    bool m_radio;
    bool m_designMode;
    bool m_mouseOver = false;
    bool m_rightToLeft = false;
    std::string m_strCaption;
    std::optional<CCheckColors> m_colors;
    CRect m_controlArea;
    int m_widthLimit = 0;

private:
    void DrawCustomGlyph(QPainter& painter, const QRect& box);
    void DrawClassicGlyph(QPainter& painter, const QRect& box);
    bool m_fitting = false;
    CCtrlThemeCacheManager m_themeCache;
};

template <class Interface>
class CVRKGlyphWindow : public CVRKGlyphButton, public Interface {
public:
    CVRKGlyphWindow(QWidget* parent, bool designMode, bool radio) : CVRKGlyphButton(parent, designMode, radio) {
        m_pInterface = this;
    }
    bool IsWindow() const override { return true; }
    void ShowWindow(bool show) override { setVisible(show); }
    void EnableWindow(bool enable) override { setEnabled(enable); }
    void MoveWindow(const CRect& rect, bool repaint) override {
        setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
        FitWidth();
        if (repaint)
            update();
    }
    bool HasFocus() const override { return hasFocus(); }
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsWindowEnabled() const override { return isEnabled(); }
    void SetWindowText(const std::string& text) override {
        m_strCaption = text;
        setAccessibleName(ToQt(text));
        FitWidth();
        update();
    }
    std::string GetWindowText() const override { return m_strCaption; }
    void SetWindowFont(const CFontSpec& font) override {
        setFont(ToQFont(font));
        FitWidth();
    }
    void SetRightToLeft(bool rtl) override {
        m_rightToLeft = rtl;
        FitWidth();
        update();
    }
    bool GetCheck() const override { return m_checked; }
    void SetCheck(bool checked) override {
        m_checked = checked;
        update();
    }
    void SetCustomColors(const CCheckColors* colors) override {
        m_colors = colors ? std::optional<CCheckColors>(*colors) : std::nullopt;
        update();
    }
    void SetWidthLimits(const CRect& controlArea, int limit) override {
        m_controlArea = controlArea;
        m_widthLimit = limit;
        FitWidth();
    }
    void PostClick() override {
        QMetaObject::invokeMethod(this, [this] { click(); }, Qt::QueuedConnection);
    }
};

using CVRKCheckBox = CVRKGlyphWindow<CCheckBoxWindow>;
using CVRKRadioButton = CVRKGlyphWindow<CRadioButtonWindow>;
