// The preview window of HTML scrolling texts: Qt's text browser. It runs no script and reaches
// nothing over the network: the given text and local files are all it shows. A remote address
// is shown as text; images and style sheets load only from local files. Links do not navigate.
// When a page was asked for, the owner hears that the document is complete in a queued event.
#pragma once

#include "platform/ControlWindows.h"

#include <QTextBrowser>

class CVRKBrowserWnd : public QTextBrowser, public CBrowserWindow {
    Q_OBJECT
public:
    CVRKBrowserWnd(QWidget* parent, bool designMode);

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
    // Local files only; any other address gives nothing.
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PostDocumentComplete();

    bool m_designMode;
};
