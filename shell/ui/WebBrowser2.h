// The HTML text window of a screen preview. While the screen control that owns it is in
// design mode, keyboard and mouse input go to the parent window (the editor canvas) instead
// of the page: keys as they are, mouse positions converted to the parent's coordinates.
#pragma once

#include <QTextBrowser>
#include <functional>

class CWebBrowser2 : public QTextBrowser {
    Q_OBJECT
public:
    explicit CWebBrowser2(QWidget* parent = nullptr);

    // Tells whether the owning control is in design mode; none means never.
    void SetDesignModeQuery(std::function<bool()> query) { m_designMode = std::move(query); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Forward(QEvent* event);
    std::function<bool()> m_designMode;
};
