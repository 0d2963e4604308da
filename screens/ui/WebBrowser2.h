// The browser window of HTML scrolling texts in screen previews: Qt's text browser. It runs no
// script and reaches nothing over the network: the given text and local files are all it shows.
// A remote address is shown as text; images and style sheets load only from local files. Links
// do not navigate. When a page was asked for, the owner hears that the document is complete in
// a queued event. While the control that owns it is in design mode, keyboard and mouse input go
// to the parent window (the editor's canvas) instead of the page: keys as they are, mouse
// positions converted to the parent's coordinates.
#pragma once

#include "platform/ControlWindows.h"

#include <QTextBrowser>

class CWebBrowser2 : public QTextBrowser, public CBrowserWindow {
    Q_OBJECT
public:
    CWebBrowser2(QWidget* parent, bool designMode);

    bool IsWindow() const override { return true; }
    void ShowWindow(bool show) override { setVisible(show); }
    void EnableWindow(bool enable) override { setEnabled(enable); }
    void MoveWindow(const CRect& rect, bool repaint) override;
    bool HasFocus() const override { return hasFocus(); }
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsWindowEnabled() const override { return isEnabled(); }
    std::string GetWindowText() const override;

    void SetHtml(const std::string& html) override;
    void Navigate(const std::string& address) override;
    // Local files only, named by the program's text (a regular file only); a page and its style
    // sheets are read by the encoding they declare, the program's text when they declare none
    // (screens/HtmlPageText.h). Any other address gives nothing.
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // In design mode a key goes to the parent window; true when it was passed on.
    bool ForwardDesignModeKey(QEvent* event);
    void PostDocumentComplete();

    bool m_designMode;
};
