/*
 * Checks the browser control in two respects: who receives mouse and key input, and how the bytes
 * of pages, Markdown files and style sheets become text. The input tests place a browser on a
 * canvas that records whatever is passed up to it. The others write files into a temporary folder,
 * navigate to them and compare the resulting document text or the format of its first paragraph.
 * The tables hold raw bytes on one side and the expected Unicode on the other, so their escapes
 * must not be normalised.
 */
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
    // In the canvas's own coordinates, so a forwarded press shows whether the browser's position
    // was added.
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
        // With a frame the viewport would start inside the browser, and a click at (5, 5) would no
        // longer land at (35, 45) on the canvas.
        browser->setFrameShape(QFrame::NoFrame);
        browser->setGeometry(30, 40, 200, 100);
        browser->SetHtml("<p>Welcome</p><p>second</p>");
        canvas.show();
    }
    Canvas canvas;
    // Owned by the canvas as its Qt parent, which deletes it; it must not be deleted here.
    CWebBrowser2* browser;
};

} // namespace

TEST(WebBrowser2, InDesignModeInputGoesToTheParent) {
    Preview p(true);
    ClickAt(p.browser->viewport(), QPoint(5, 5));
    p.browser->setFocus();
    SendKey(p.browser, Qt::Key_Down);
    // Gives input that was passed on through the event queue its turn before the records are read.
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
    // The counterpart of the design mode test: the same click and key must leave no trace on the
    // canvas.
    EXPECT_TRUE(p.canvas.presses.empty());
    EXPECT_TRUE(p.canvas.keys.empty());
}

// A page kept in the program's text links a style sheet by name; the sheet sits on disk under
// the UTF-8 form of that name, as every file the program names does.
struct LinkedName {
    const char* inPage;  // as the page's bytes spell it
    const char* onDisk;  // the host's name of the file
    const char* why;
    // True unless a row says otherwise; a row with false demands that the sheet is not found.
    bool found = true;
};

// The page side is in code page 1252 and the disk side in UTF-8, so one name has different bytes
// in each: the euro sign is the single byte 80 in the page and E2 82 AC on disk.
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
        // The sheet does nothing but colour paragraphs, so the colour of the first one tells
        // whether the link was resolved.
        folder.Write(row.onDisk, "p { color: #123456; }");
        const std::string page = folder.Write("index.html", std::string("<html><head><link rel=\"stylesheet\" "
                                                                        "type=\"text/css\" href=\"") +
                                                                row.inPage + "\"></head><body><p>\x80 \x8C</p></body></html>");
        CWebBrowser2 browser(nullptr, false);
        browser.Navigate(page);
        // The page declares no encoding, and the text comes back in the same code page: bytes 80
        // and 8C go in and come out unchanged.
        EXPECT_EQ(browser.GetWindowText(), "\x80 \x8C") << "the page is read as the program's text";
        // The first fragment of the first block, which exists because the page's paragraph is not
        // empty.
        const QTextCharFormat text = browser.document()->begin().begin().fragment().charFormat();
        EXPECT_EQ(text.foreground().color().name().toStdString() == "#123456", row.found)
            << "whether the style sheet was found";
    }
}

// A page is read by the encoding it declares or marks, as a browser reads it; a page that
// declares none is the program's text, code page 1252.
struct PageEncoding {
    // A std::string because UTF-16 rows contain zero bytes. Those rows pass their length, as a
    // plain literal would end at the first zero: two bytes of mark and four characters of two
    // bytes make 10.
    std::string bytes;
    const char16_t* shown;
    const char* why;
};

// Long enough to push a declaration past byte 1024: with the paragraph tags around it, 1107 bytes
// come first. It is defined before the table because the table's initialiser uses it. As HTML, the
// spaces leave nothing visible.
const std::string kPadding(1100, ' ');

// An accented e usually decides a row: in UTF-8 it is C3 A9, in code page 1252 it is E9. Read the
// wrong way, the first turns into two characters and the second into a replacement mark.
const PageEncoding kPageEncodings[] = {
    {"<html><head><meta charset=\"utf-8\"></head><body>caf\xC3\xA9 \xE2\x82\xAC</body></html>", u"caf\u00e9 \u20ac",
     "UTF-8 declared by a charset attribute"},
    {"<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\"></head>"
     "<body>caf\xC3\xA9</body></html>",
     u"caf\u00e9", "UTF-8 declared by http-equiv, in capitals"},
    {"<meta content='text/html;charset=utf-8' http-equiv=content-type><p>caf\xC3\xA9</p>", u"caf\u00e9",
     "attributes in another order, quoted otherwise"},
    {"\xEF\xBB\xBF<p>caf\xC3\xA9</p>", u"caf\u00e9", "a UTF-8 mark without a declaration"},
    {"\xEF\xBB\xBF<meta charset=\"windows-1252\"><p>caf\xC3\xA9</p>", u"caf\u00e9",
     "the mark decides over a declaration"},
    {std::string("\xFF\xFE<\0p\0>\0\x16\x04", 10), u"\u0416", "a UTF-16 mark"},
    {"<p>caf\xE9 \x80 \x8C</p>", u"caf\u00e9 \u20ac \u0152", "no declaration: code page 1252"},
    {"<meta content=\"text/html; charset=utf-8\"><p>caf\xE9</p>", u"caf\u00e9",
     "a content type without http-equiv declares nothing"},
    {"<!-- <meta charset=\"utf-8\"> --><p>caf\xE9</p>", u"caf\u00e9", "a declaration in a comment is none"},
    {"<p>" + kPadding + "</p><meta charset=\"utf-8\"><p>caf\xE9</p>", u"caf\u00e9",
     "a declaration after the first 1024 bytes is too late, as in a browser"},
    {"<meta charset=\"iso-8859-1\"><p>\x80 caf\xE9</p>", u"\u20ac caf\u00e9", "Latin-1 named means code page 1252"},
    {"<meta charset=\"windows-1251\"><p>\xC6</p>", u"\u0416", "another code page"},
    {"<meta charset=\"shift_jis\"><p>\x93\xFA\x96\x7B C:\\App ~1</p>", u"\u65e5\u672c C:\\App ~1",
     "an encoding of two bytes a character, whose 5C and 7E are a backslash and a tilde, as in a browser"},
    {"<meta charset=\"no-such-encoding\"><p>caf\xE9</p>", u"caf\u00e9", "an unknown name: code page 1252"},
    {"<meta charset=\"no-such-encoding\"><meta charset=\"utf-8\"><p>caf\xC3\xA9</p>", u"caf\u00e9",
     "an unknown name is passed over for the next declaration"},
    {"<meta charset=\"utf-16\"><p>caf\xC3\xA9</p>", u"caf\u00e9", "UTF-16 named in single bytes means UTF-8"},
    {"<meta charset=\"utf-8\"><p>caf\xE9 ok</p>", u"caf\ufffd ok",
     "a byte that is not UTF-8 is one mark; the rest shows"},
    {"<meta charset=\"ISO-2022-JP\"><p>\x1B$B4A;z\x1B(B</p>", u"\u6f22\u5b57", "an encoding with shifts"},
    // The web's own labels, which a browser knows and the converter does not.
    {"<meta charset=\"ks_c_5601-1987\"><p>\xC7\xD1\xB1\xB9\xBE\xEE</p>", u"\ud55c\uad6d\uc5b4",
     "ks_c_5601-1987 is Korean as Windows writes it"},
    {"<meta charset=\"x-sjis\"><p>\x93\xFA\x96\x7B\x8C\xEA</p>", u"\u65e5\u672c\u8a9e", "x-sjis is Shift_JIS"},
    {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=unicode-1-1-utf-8\">"
     "<p>Caf\xC3\xA9 \xE2\x80\xA6</p>",
     u"Caf\u00e9 \u2026", "unicode-1-1-utf-8 is UTF-8"},
    {"<meta charset=\"iso-8859-8-i\"><p>\xF2\xE1\xF8\xE9\xFA</p>", u"\u05e2\u05d1\u05e8\u05d9\u05ea",
     "iso-8859-8-i is Hebrew in logical order"},
    {"<meta charset=\" GB2312 \"><p>\x81\x40 \xD6\xD0</p>", u"\u4e02 \u4e2d",
     "a GB2312 label reads all of GB18030, spaces around it and capitals as a browser takes them"},
    {"<meta charset=\"iso-2022-kr\"><p>\x1B$)C\x0EGQ19\x0F</p>", u"\ufffd",
     "an encoding whose shifts could hide markup is never decoded"},
    {"<meta charset=\"x-user-defined\"><p>caf\xE9</p>", u"caf\u00e9", "x-user-defined in a page is code page 1252"},
    // Names the converter knows but the web's table does not are passed over, as a browser passes them.
    {"<meta charset=\"utf-32\"><meta charset=\"utf-8\"><p>caf\xC3\xA9</p>", u"caf\u00e9",
     "utf-32 is passed over for the next declaration"},
    {"<meta charset=\"utf-7\"><p>+ACY-lt+ADs-</p>", u"+ACY-lt+ADs-", "utf-7 is passed over"},
    {"<meta charset=\"ibm037\"><p>caf\xE9</p>", u"caf\u00e9", "ibm037 is passed over"},
};

TEST(WebBrowser2, APageIsReadByTheEncodingItDeclares) {
    for (const PageEncoding& row : kPageEncodings) {
        SCOPED_TRACE(row.why);
        CTempFolder folder;
        // A new browser for each row, so no encoding carries over from the page before.
        CWebBrowser2 browser(nullptr, false);
        browser.Navigate(folder.Write("page.html", row.bytes));
        // Trimmed because the padding paragraph leaves an empty line before the text that counts.
        EXPECT_EQ(browser.toPlainText().trimmed(), QString::fromUtf16(row.shown));
    }
}

// A Markdown page is a plain text file: read by its mark, as UTF-8 where it is UTF-8, else as
// code page 1252.
TEST(WebBrowser2, AMarkdownPageIsReadAsAPlainTextFile) {
    // The second row cannot pass for UTF-8: E9 announces a sequence of several bytes, but a plain
    // j follows, so the whole file falls back to code page 1252. The UTF-16 row gives its length
    // of 14 because of its zero bytes.
    const struct {
        std::string bytes;
        const char16_t* shown;
        const char* why;
    } rows[] = {
        {"# Read me\n\nd\xC3\xA9j\xC3\xA0 vu, 5 \xE2\x82\xAC \xE4\xB8\xAD", u"d\u00e9j\u00e0 vu, 5 \u20ac \u4e2d",
         "UTF-8"},
        {"# Read me\n\nd\xE9j\xE0 vu, 5 \x80", u"d\u00e9j\u00e0 vu, 5 \u20ac", "code page 1252"},
        {std::string("\xFF\xFE#\0 \0R\0\n\0\n\0\x16\x04", 14), u"\u0416", "a UTF-16 mark"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        CTempFolder folder;
        CWebBrowser2 browser(nullptr, false);
        browser.Navigate(folder.Write("readme.md", row.bytes));
        // Looks for the text within the page, since the heading "Read me" is part of it as well.
        EXPECT_TRUE(browser.toPlainText().contains(QString::fromUtf16(row.shown)))
            << browser.toPlainText().toStdString();
    }
}

// A style sheet is read by its mark or its @charset rule, else as code page 1252: the face it
// names with an accented letter shows which.
TEST(WebBrowser2, AStyleSheetIsReadByTheEncodingItDeclares) {
    // The last two rows differ in bytes but not in rule: without a mark or @charset, E9 is one
    // letter, while C3 A9 becomes two characters, even though the pair would be valid UTF-8.
    const struct {
        std::string sheet;
        const char16_t* face;
        const char* why;
    } rows[] = {
        {"@charset \"utf-8\";\np { font-family: \"Caf\xC3\xA9\"; }", u"Caf\u00e9", "a UTF-8 rule"},
        {"\xEF\xBB\xBFp { font-family: \"Caf\xC3\xA9\"; }", u"Caf\u00e9", "a UTF-8 mark"},
        {"p { font-family: \"Caf\xE9\"; }", u"Caf\u00e9", "no declaration: code page 1252"},
        {"p { font-family: \"Caf\xC3\xA9\"; }", u"Caf\u00c3\u00a9", "UTF-8 without a declaration is code page 1252"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        CTempFolder folder;
        folder.Write("look.css", row.sheet);
        CWebBrowser2 browser(nullptr, false);
        // The page declares UTF-8 and still the undeclared sheets are read as code page 1252, so a
        // page's encoding is not handed on to the sheets it links. The sheet is written first, as
        // navigating loads it.
        browser.Navigate(folder.Write("page.html", "<html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" "
                                                   "type=\"text/css\" href=\"look.css\"></head>"
                                                   "<body><p>text</p></body></html>"));
        const QTextCharFormat text = browser.document()->begin().begin().fragment().charFormat();
        // value(0) gives an empty string if no face was set, so a sheet that failed to load shows
        // up as a failed comparison rather than an access out of range.
        EXPECT_EQ(text.fontFamilies().toStringList().value(0), QString::fromUtf16(row.face));
    }
}
