// The preview window of edit fields and plain scrolling texts: a line (a Qt line edit, also for
// passwords and masked input) or a page (a plain-text edit) inside a frame of ours, in the
// screen's colours. Text changes and, for pages, scrolling by the user go to the control.
//
// Mask syntax of masked input, one mask character per position:
//   #  a digit            ?  a letter
//   A  a letter or digit  &  any character
//   \  the next character stands for itself
// Every other character stands for itself and is skipped while typing, except ';', which a
// mask cannot hold and which is left out. An empty position shows the prompt character.
#pragma once

#include "platform/ControlWindows.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

class CVRKEditScreenCtrl : public QWidget, public CEditWindow {
    Q_OBJECT
public:
    CVRKEditScreenCtrl(QWidget* parent, const CEditWindowStyle& style, bool designMode);

    bool IsWindow() const override { return true; }
    void ShowWindow(bool show) override { setVisible(show); }
    void EnableWindow(bool enable) override;
    void MoveWindow(const CRect& rect, bool repaint) override;
    bool HasFocus() const override;
    void SetFocus() override;
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsWindowEnabled() const override { return isEnabled(); }
    void SetWindowText(const std::string& text) override;
    // The whole text; a masked line gives its prompts and fixed characters too.
    std::string GetWindowText() const override;
    void SetWindowFont(const CFontSpec& font) override;
    void SetRightToLeft(bool rtl) override;

    void SetEditColors(const COLORREF* text, const COLORREF* background) override;
    void SetReadOnly(bool readOnly) override;
    bool IsReadOnly() const override;
    void SetMask(const std::string& mask, char prompt) override;
    void SetSel(int start, int end, bool noScroll) override;

    // The mask in the line edit's own terms ("" without a mask).
    static QString ToInputMask(const std::string& mask, char prompt);
    // The character empty mask positions show; 0 without a mask.
    char GetPromptChar() const;
    bool IsPassword() const;
    bool IsMultiLine() const { return m_page != nullptr; }
    QLineEdit* Line() const { return m_line; }
    QPlainTextEdit* Page() const { return m_page; }
    // The background the window shows now.
    QColor GetBackgroundColor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* Inner() const;
    void ApplyColors();
    void OnScrollAction();

    CEditWindowStyle m_style;
    bool m_designMode;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_page = nullptr;
    std::optional<QColor> m_text;
    std::optional<QColor> m_background;
};
