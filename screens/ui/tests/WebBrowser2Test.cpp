#include "platform/qt/ModalDriver.h"
#include "screens/ui/WebBrowser2.h"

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

// A browser at (30, 40) on a canvas, showing a page whose first line is "Welcome".
struct Preview {
    explicit Preview(bool designMode) {
        canvas.resize(300, 200);
        browser = new CWebBrowser2(&canvas, designMode);
        browser->setFrameShape(QFrame::NoFrame);
        browser->setGeometry(30, 40, 200, 100);
        browser->SetHtml("<p>Welcome</p><p>second</p>");
        canvas.show();
    }
    Canvas canvas;
    CWebBrowser2* browser;
};

} // namespace

TEST(WebBrowser2, InDesignModeInputGoesToTheParent) {
    Preview p(true);
    ClickAt(p.browser->viewport(), QPoint(5, 5));
    p.browser->setFocus();
    SendKey(p.browser, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(p.canvas.presses, std::vector<QPoint>{QPoint(35, 45)}) << "the browser's offset plus (5, 5)";
    EXPECT_EQ(p.canvas.keys, std::vector<int>{Qt::Key_Down});
}

TEST(WebBrowser2, OutsideDesignModeThePageGetsTheInput) {
    Preview p(false);
    ClickAt(p.browser->viewport(), QPoint(5, 5));
    p.browser->setFocus();
    SendKey(p.browser, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(p.canvas.presses.empty());
    EXPECT_TRUE(p.canvas.keys.empty());
}
