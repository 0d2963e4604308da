// The preview window of a group box: the flat frame with its title.
#pragma once

#include "platform/ControlWindows.h"

#include <QGroupBox>
#include <string>

class CQNGroupBox : public QGroupBox, public CPreviewWindow {
    Q_OBJECT
public:
    CQNGroupBox(QWidget* parent, bool designMode);

    bool IsWindow() const override { return true; }
    void ShowWindow(bool show) override { setVisible(show); }
    void EnableWindow(bool enable) override { setEnabled(enable); }
    bool HasFocus() const override { return hasFocus(); }
    void SetFocus() override { setFocus(); }
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsWindowEnabled() const override { return isEnabled(); }
    void MoveWindow(const CRect& rect, bool repaint) override;
    // The title, its '&' marks taken out so that Qt makes no shortcut of it ("&&" stays one
    // ampersand).
    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override { return m_strText; }
    void SetWindowFont(const CFontSpec& font) override;
    void SetRightToLeft(bool rtl) override;

protected:
    bool event(QEvent* event) override;

private:
    bool m_designMode;
    std::string m_strText;
};
