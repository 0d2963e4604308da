/*
 * Exercises how a browser widget placed on a parent canvas routes mouse and key input, depending
 * on its design-mode query. Each test builds a fresh canvas with the browser on it, sends input to
 * the browser and then looks at what the canvas recorded.
 */
#include "platform/qt/ModalDriver.h"
#include "shell/ui/WebBrowser2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// A canvas that records the input it receives.
class Canvas : public QWidget {
public:
    std::vector<QPoint> presses;
    std::vector<int> keys;

protected:
    void mousePressEvent(QMouseEvent* e) override { presses.push_back(e->position().toPoint()); }
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

struct Preview {
    Preview() {
        canvas.resize(300, 200);
        browser = new CWebBrowser2(&canvas);
        browser->setFrameShape(QFrame::NoFrame);
        browser->setGeometry(30, 40, 200, 100);
        browser->setHtml("<p>Welcome</p>");
        browser->setReadOnly(false);
        canvas.show();
    }
    // Holds the browser as its Qt parent, so destroying the canvas also deletes the browser; the
    // raw pointer needs no delete.
    Canvas canvas;
    CWebBrowser2* browser;
};

} // namespace

TEST(WebBrowser2, InDesignModeInputGoesToTheParent) {
    Preview p;
    p.browser->SetDesignModeQuery([] { return true; });
    ClickAt(p.browser->viewport(), QPoint(5, 5));
    SendKey(p.browser, Qt::Key_X);
    QApplication::processEvents();
    // The canvas sees the click in its own coordinates: viewport (5, 5) plus the browser's
    // position (30, 40) gives (35, 45), with no frame to shift it.
    EXPECT_EQ(p.canvas.presses, std::vector<QPoint>{QPoint(35, 45)});
    EXPECT_EQ(p.canvas.keys, std::vector<int>{Qt::Key_X});
    EXPECT_EQ(p.browser->toPlainText(), "Welcome") << "keyboard input never reaches the page";
}

TEST(WebBrowser2, OutsideDesignModeThePageGetsTheInput) {
    for (bool withQuery : {false, true}) {
        Preview p;
        if (withQuery)
            p.browser->SetDesignModeQuery([] { return false; });
        ClickAt(p.browser->viewport(), QPoint(5, 5));
        QApplication::processEvents();
        EXPECT_TRUE(p.canvas.presses.empty());
    }
}
