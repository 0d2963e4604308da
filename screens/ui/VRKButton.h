// The preview window of a push button. With the desktop's colours the style draws the button
// (through the shared theme-part cache) in the state the button is in; with the screen's own
// colours the button fills itself with the face colour and draws its classic border of four
// lines. Clicks go to the control, Tab moves the focus by the screen's order, and Qt's own '&'
// shortcuts are never made: mnemonics reach the button through the preview's dispatch only.
#pragma once

#include "common/ui/CtrlThemeCacheManager.h"
#include "platform/ControlWindows.h"

#include <QPushButton>
#include <optional>
#include <string>

class CVRKButton : public QPushButton, public CPushButtonWindow {
    Q_OBJECT
public:
    CVRKButton(QWidget* parent, bool designMode);

    bool IsWindow() const override { return true; }
    void ShowWindow(bool show) override { setVisible(show); }
    void EnableWindow(bool enable) override;
    void MoveWindow(const CRect& rect, bool repaint) override;
    bool HasFocus() const override { return hasFocus(); }
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsWindowEnabled() const override { return isEnabled(); }
    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override { return m_strText; }
    void SetWindowFont(const CFontSpec& font) override;
    void SetRightToLeft(bool rtl) override;
    void SetDefaultStyle(bool isDefault) override;
    void SetCustomColors(const CButtonColors* colors) override;
    void PostClick() override;

    // The state of the "BUTTON" push-button part the style draws: 1 normal, 2 hot, 3 pressed,
    // 4 disabled, 5 defaulted (the default button, or the focused one the mouse is not over).
    int ThemeState() const;
    bool IsMouseOver() const { return m_mouseOver; }
    bool UsesCustomColors() const { return m_colors.has_value(); }
    const CButtonColors& GetBorderColors() const { return m_border; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClicked();
    // What the themed part does not cover: the face and the classic border.
    void DrawBackground(QPainter& painter);
    void DrawBorder(QPainter& painter);

    bool m_designMode;
    bool m_mouseOver = false;
    std::string m_strText;
    std::optional<CButtonColors> m_colors;
    // The border lines' colours: the desktop's, or the screen's with its own colours.
    CButtonColors m_border;
    CCtrlThemeCacheManager m_themeCache;
};
