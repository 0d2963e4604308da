#include "platform/qt/ModalDriver.h"
#include "screens/ui/WebBrowser2.h"
#include "testsupport/TempFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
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

// A page kept in the program's text links a style sheet by name; the sheet sits on disk under
// the UTF-8 form of that name, as every file the program names does.
struct LinkedName {
    const char* inPage;  // as the page's bytes spell it
    const char* onDisk;  // the host's name of the file
    const char* why;
    bool found = true;
};

const LinkedName kLinkedNames[] = {
    {"plain.css", "plain.css", "letters every code page holds"},
    {"caf\xE9.css", "caf\u00e9.css", "a letter at the same number in 1252 and Latin-1"},
    {"\x80.css", "\u20ac.css", "the euro sign, which Latin-1 reads as a control character"},
    {"\x8Cuvre.css", "\u0152uvre.css", "the OE ligature, which Latin-1 reads as a control character"},
    {"&#8364;.css", "\u20ac.css", "the euro sign written as a reference"},
    {"&#1046;.css", "\u0416.css", "a name the program's text cannot hold is opened by no one", false},
};

TEST(WebBrowser2, APageFindsTheFilesItLinksToByTheirNames) {
    for (const LinkedName& row : kLinkedNames) {
        SCOPED_TRACE(row.why);
        CTempFolder folder;
        folder.Write(row.onDisk, "p { color: #123456; }");
        const std::string page = folder.Write("index.html", std::string("<html><head><link rel=\"stylesheet\" "
                                                                        "type=\"text/css\" href=\"") +
                                                                row.inPage + "\"></head><body><p>\x80 \x8C</p></body></html>");
        CWebBrowser2 browser(nullptr, false);
        browser.Navigate(page);
        EXPECT_EQ(browser.GetWindowText(), "\x80 \x8C") << "the page is read as the program's text";
        const QTextCharFormat text = browser.document()->begin().begin().fragment().charFormat();
        EXPECT_EQ(text.foreground().color().name().toStdString() == "#123456", row.found)
            << "whether the style sheet was found";
    }
}
