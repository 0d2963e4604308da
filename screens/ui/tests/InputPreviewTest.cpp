/*
 * Checks combo boxes, edit fields and scrolling texts in a screen preview: what a control hands to
 * its window, which messages typing, choosing and scrolling send, and what comes back. Most tests
 * fill the controls of a CInputScreen, call Show, act on the window that WindowOf finds and
 * compare the screen's m_messages. Close writes a window's contents back, so a combo's items are
 * compared after it. For HTML texts a listening port on this machine stands in for a remote server
 * and shows whether a page tried to reach it.
 */
#include "common/QNXMLDocument.h"
#include "model/base/StaticLanguageManager.h"
#include "platform/SystemMetrics.h"
#include "screens/VRKCtrlComboBox.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKCtrlStaticText.h"
#include "screens/ui/ScreenCanvasWnd.h"
#include "screens/ui/WebBrowser2.h"
#include "screens/ui/VRKComboBox.h"
#include "screens/ui/VRKEditScreenCtrl.h"
#include "screens/ui/tests/PreviewFixture.h"
#include "screens/ui/tests/PreviewPicture.h"
#include "testsupport/TempFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A Static Text screen given input controls.
class CInputScreen : public CControlsTestScreen {
public:
    CInputScreen() : CControlsTestScreen("Inputs", "Your details", "Tell us who you are.", "") {}
};

// An editor inserts the event's text, not its key code, so a key that should produce a character
// needs both.
void Type(QWidget* widget, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    Settle();
}

class InputPreview : public PreviewFixture {};

// A TCP port on this machine that counts the connections made to it.
class CListeningPort {
public:
    CListeningPort() {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port field stays 0 from the initialisation, so the system picks a free port, and
        // getsockname below reads back which one. If a step fails, m_port stays 0, which a test
        // must check before it uses the port.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(m_socket, 8) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~CListeningPort() { close(m_socket); }
    int Port() const { return m_port; }
    // Whether anyone knocked within the time.
    bool WasContacted(int milliseconds) const {
        // The system completes a connection to a listening socket by itself and queues it, which
        // makes the socket readable, so no accept is needed. A timeout (0) and an error (-1) both
        // give false.
        pollfd wait{m_socket, POLLIN, 0};
        return poll(&wait, 1, milliseconds) > 0;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace

TEST_F(InputPreview, ComboRowsCarryTheirValuesAndReadBackUnchanged) {
    auto screen = std::make_unique<CInputScreen>();
    auto* combo = screen->Add<CVRKCtrlComboBox>(502, {20, 100, 200, 121});
    // A line is a text, optionally followed by ";;" and a value; an empty line is a row of its
    // own. These four lines with the default text "Other" make five rows.
    combo->SetItemsFromText("A;;1\r\nB\r\n\r\nC;;");
    combo->SetText("Other");
    Show(*screen);
    auto* window = WindowOf<CVRKComboBox>(*screen, 502);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->GetRowCount(), 5);
    const std::vector<uintptr_t> data = {window->GetRowData(0), window->GetRowData(1), window->GetRowData(2),
                                         window->GetRowData(3), window->GetRowData(4)};
    // Rows with ";;" get numbers from 10 on, in order: "A;;1" gets 10 and "C;;" gets 11 although
    // its value is empty. Rows without ";;" carry 0, which keeps "C;;" and "C" apart when the
    // items are read back.
    EXPECT_EQ(data, (std::vector<uintptr_t>{10, 0, 0, 11, 0}));
    EXPECT_EQ(window->GetRowText(3), "C");
    EXPECT_EQ(window->GetRowText(4), "Other") << "a default text not in the list is added";
    EXPECT_EQ(window->GetCurSel(), 4) << "and selected";

    window->setCurrentIndex(0);
    Settle();
    window->SetCurSel(-1);
    Settle();
    // CurSel in a message counts from 1, so row 0 is sent as 1. No selection stays -1 and comes
    // with an empty text.
    EXPECT_EQ(screen->m_messages, (std::vector<std::string>{"502 130 e_Details={CurSel = 1;Text = \"A\";};",
                                                            "502 130 e_Details={CurSel = -1;Text = \"\";};"}));
    m_controller.Close();
    // The separators and the empty line survive the round trip, and the added default text is now
    // an item like the others.
    EXPECT_EQ(combo->GetItems(), (std::vector<std::string>{"A;;1", "B", "", "C;;", "Other"}));
}

TEST_F(InputPreview, SortedComboKeepsByteOrderAndSelectsByPositionWithoutDefault) {
    auto screen = std::make_unique<CInputScreen>();
    auto* combo = screen->Add<CVRKCtrlComboBox>(502, {20, 100, 200, 121});
    combo->SetSorted(1);
    combo->SetComboType(2);
    combo->SetItemsFromText("b\r\nB\r\na");
    // The position counts from 1 in the sorted list: 3 is row 2, the "b", not the "a" that stands
    // third in the text.
    combo->SetSelection(3);
    Show(*screen);
    auto* window = WindowOf<CVRKComboBox>(*screen, 502);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isEditable());
    // Byte order puts capitals first: 'B' is 66, 'a' is 97 and 'b' is 98.
    EXPECT_EQ(window->GetRowText(0) + window->GetRowText(1) + window->GetRowText(2), "Bab");
    EXPECT_EQ(window->GetCurSel(), 2);
    EXPECT_EQ(window->maxVisibleItems(), 4);
    const CComboMetrics metrics = window->GetComboMetrics();
    // The three rows are shown with 4 lines, and the dropped height has to count the same 4, with
    // the field and four edges added.
    EXPECT_EQ(window->GetDroppedHeight(), metrics.fieldHeight + 4 * metrics.itemHeight + 4 * metrics.edgeHeight);
    EXPECT_TRUE(screen->m_messages.empty()) << "filling the window is no choice of the user";
    m_controller.Close();
}

TEST_F(InputPreview, EditFieldModesPromptsAndReadOnlyFollowTheControl) {
    auto screen = std::make_unique<CInputScreen>();
    struct Row {
        int id, style, mode;
        std::string placeholder;
        char prompt;
        bool password, multiLine;
    };
    // Expected results for each pair of style and mode. In a one-line field (style 0), mode 2
    // takes the first character of the placeholder as its prompt, or a blank when there is none,
    // so "_x" gives '_'; mode 1 makes a password field. A multi-line field (style 1) does neither,
    // whatever the mode.
    const Row rows[] = {
        {821, 0, 2, "", ' ', false, false},
        {822, 0, 2, "_x", '_', false, false},
        {823, 0, 1, "", 0, true, false},
        {824, 1, 2, "_", 0, false, true},
        {825, 1, 1, "", 0, false, true},
    };
    for (const Row& row : rows) {
        auto* edit = screen->Add<CVRKCtrlEditField>(row.id, {20, 100 + 30 * (row.id - 821), 200, 120 + 30 * (row.id - 821)});
        edit->SetStyle(row.style);
        edit->SetMode(row.mode);
        // Each row gets the mask, also those that must ignore it, so a prompt of 0 shows that the
        // mode or style left it out.
        edit->SetMask("###-AA");
        edit->SetPlaceholder(row.placeholder);
    }
    auto* stored = screen->Add<CVRKCtrlEditField>(826, {220, 100, 400, 120});
    stored->SetReadOnly(1);
    stored->SetMaskReturnMode(2);
    auto* disabled = screen->Add<CVRKCtrlEditField>(827, {220, 130, 400, 150});
    disabled->SetEnabled(0);
    Show(*screen);
    for (const Row& row : rows) {
        // The rows share the same checks, so the id is added to a failure's message to tell which
        // one failed.
        SCOPED_TRACE(row.id);
        auto* window = WindowOf<CVRKEditScreenCtrl>(*screen, row.id);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->GetPromptChar(), row.prompt);
        EXPECT_EQ(window->IsPassword(), row.password);
        EXPECT_EQ(window->IsMultiLine(), row.multiLine);
    }
    // The mask's five places show the prompt and its hyphen stands as it is: "###-AA" becomes
    // "___-__".
    EXPECT_EQ(WindowOf<CVRKEditScreenCtrl>(*screen, 822)->GetWindowText(), "___-__");
    auto* stays = WindowOf<CVRKEditScreenCtrl>(*screen, 826);
    EXPECT_FALSE(stays->IsReadOnly()) << "ReadOnly is for the setup, not the preview";
    EXPECT_TRUE(stays->isEnabled());

    auto* off = WindowOf<CVRKEditScreenCtrl>(*screen, 827);
    // Disabling the control also makes its window read-only, unlike the ReadOnly setting above,
    // and enabling it again undoes both in the living window.
    EXPECT_TRUE(off->IsReadOnly());
    EXPECT_FALSE(off->isEnabled());
    disabled->SetEnabled(1);
    EXPECT_FALSE(off->IsReadOnly());
    EXPECT_TRUE(off->isEnabled());
    m_controller.Close();
}

TEST_F(InputPreview, TypingSendsEscapedTextAndOnlyAMultiLineFieldTakesEnter) {
    auto screen = std::make_unique<CInputScreen>();
    screen->Add<CVRKCtrlEditField>(821, {20, 100, 200, 120});
    screen->Add<CVRKCtrlEditField>(822, {20, 130, 200, 190})->SetStyle(1);
    Show(*screen);
    QLineEdit* line = WindowOf<CVRKEditScreenCtrl>(*screen, 821)->Line();
    line->setFocus();
    Type(line, Qt::Key_QuoteDbl, "\"");
    Type(line, Qt::Key_Backslash, "\\");
    // Each message carries the whole text so far, not just the new character, with quotes and
    // backslashes escaped: the second one holds both characters typed.
    EXPECT_EQ(screen->m_messages, (std::vector<std::string>{"821 115 e_Details={Text = \"\\\"\";};",
                                                            "821 115 e_Details={Text = \"\\\"\\\\\";};"}));
    QPlainTextEdit* page = WindowOf<CVRKEditScreenCtrl>(*screen, 822)->Page();
    page->setFocus();
    Type(page, Qt::Key_X, "x");
    // The Enter goes straight to the one-line field although the other field has the focus. Its
    // "\r" must not end up in the text.
    Type(line, Qt::Key_Return, "\r");
    EXPECT_EQ(line->text(), "\"\\") << "a one-line field never takes Enter";
    Type(page, Qt::Key_Return, "\r");
    EXPECT_EQ(page->toPlainText(), "x\n") << "the key reaches a multi-line field as a new line";
    m_controller.Close();
}

// A text's mnemonic hands the edit field after it the focus with its whole text selected,
// wherever its caret was.
TEST_F(InputPreview, ATextsMnemonicSelectsTheWholeFieldAfterIt) {
    auto screen = std::make_unique<CInputScreen>();
    screen->Add<CVRKCtrlStaticText>(211, {20, 80, 200, 96}, "&Name:");
    screen->Add<CVRKCtrlEditField>(821, {20, 100, 200, 120}, "Jane Doe");
    Show(*screen);
    QLineEdit* line = WindowOf<CVRKEditScreenCtrl>(*screen, 821)->Line();
    // Puts the caret inside the text with nothing selected, so the selection found later must come
    // from the mnemonic.
    line->setCursorPosition(2);
    EXPECT_EQ(m_controller.DispatchMnemonic('N'), 1);
    Settle();
    EXPECT_TRUE(line->hasFocus());
    EXPECT_EQ(line->selectedText(), "Jane Doe");
    m_controller.Close();
}

TEST_F(InputPreview, ReadOnlyFieldShowsTheFaceColourWhateverTheStyleSays) {
    auto screen = std::make_unique<CInputScreen>();
    CStyleData& style = screen->GetStyle();
    style.m_nCustomColors = 1;
    style.m_colors[STYLE_CLR_CTRL_BG] = VrkRGB(255, 255, 200);
    auto* edit = screen->Add<CVRKCtrlEditField>(821, {20, 100, 200, 120});
    screen->Add<CVRKCtrlEditField>(822, {20, 130, 200, 150});
    // Just the first field is disabled. The second shows that the style's colour does apply to a
    // field that can be edited.
    edit->SetEnabled(0);
    Show(*screen);
    const QColor face(VrkGetRValue(GetSystemMetrics().GetSysColor(SYSCOLOR_BTNFACE)),
                      VrkGetGValue(GetSystemMetrics().GetSysColor(SYSCOLOR_BTNFACE)),
                      VrkGetBValue(GetSystemMetrics().GetSysColor(SYSCOLOR_BTNFACE)));
    EXPECT_EQ(WindowOf<CVRKEditScreenCtrl>(*screen, 821)->GetBackgroundColor(), face);
    EXPECT_EQ(WindowOf<CVRKEditScreenCtrl>(*screen, 822)->GetBackgroundColor(), QColor(255, 255, 200));
    m_controller.Close();
}

TEST_F(InputPreview, ScrollingToTheLastLineSends160AndBackUp155) {
    auto screen = std::make_unique<CInputScreen>();
    auto* text = screen->Add<CVRKCtrlScrollingText>(400, {20, 100, 300, 160});
    text->SetReadOnly(1);
    std::string lines;
    // Sixty lines in a window 60 pixels high make sure there is something to scroll.
    for (int i = 0; i < 60; ++i)
        lines += "Line " + std::to_string(i) + "\r\n";
    text->SetText(lines);
    Show(*screen);
    auto* window = WindowOf<CVRKEditScreenCtrl>(*screen, 400);
    ASSERT_TRUE(window && window->Page());
    EXPECT_TRUE(window->IsReadOnly());
    // Drops whatever showing the screen has sent, so that the scrolling below is counted alone.
    screen->m_messages.clear();
    QScrollBar* bar = window->Page()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // triggerAction acts like a user's action on the bar, which setting its value would not. The
    // jump to the end sends 160, and one step back from there sends 155.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // Takes hold of the thumb and lets it go without moving it.
    bar->setSliderDown(true);
    bar->setSliderDown(false);
    Settle();
    ASSERT_EQ(screen->m_messages.size(), 2u) << "releasing the thumb sends nothing";
    // The first eight characters are the control's id and the message number with a space after
    // each; the details behind them are not compared.
    EXPECT_EQ(screen->m_messages[0].substr(0, 8), "400 160 ");
    EXPECT_EQ(screen->m_messages[1].substr(0, 8), "400 155 ");
    m_controller.Close();
}

TEST_F(InputPreview, HtmlRunsNoScriptAndFetchesNothingRemote) {
    CListeningPort port;
    // A port of 0 means that the listening socket could not be set up, and the final check would
    // then prove nothing.
    ASSERT_GT(port.Port(), 0);
    const std::string server = "http://127.0.0.1:" + std::to_string(port.Port());
    CTempFolder folder;
    // The local page names a remote image, so the test also covers a page that may be shown itself
    // but must not fetch what it points to.
    folder.Write("local.html", "<html><body><p>Local page</p><img src=\"" + server + "/b.png\"></body></html>");

    auto screen = std::make_unique<CInputScreen>();
    auto* typed = screen->Add<CVRKCtrlScrollingText>(400, {20, 100, 300, 180});
    typed->SetIsHTML(1);
    // Three ways out of a page at once: a script that would write text, a remote image and a
    // remote style sheet.
    typed->SetText("<p>Shown text</p><script>document.write('SCRIPT RAN')</script><img src=\"" + server +
                   "/a.png\"><link rel=\"stylesheet\" href=\"" + server + "/s.css\">");
    Show(*screen);
    auto* window = WindowOf<CWebBrowser2>(*screen, 400);
    ASSERT_TRUE(window);
    EXPECT_FALSE(typed->IsHtmlPending()) << "the document-complete step wrote the text";
    // Images are asked for when the page is laid out and drawn, so without drawing it a fetch
    // might never be tried.
    window->grab();
    EXPECT_NE(window->toPlainText().indexOf("Shown text"), -1);
    EXPECT_EQ(window->toPlainText().indexOf("SCRIPT RAN"), -1);

    // Addresses: a local file shows; a remote one shows as text and is never fetched.
    window->Navigate(folder / "local.html");
    window->grab();
    EXPECT_NE(window->toPlainText().indexOf("Local page"), -1);
    window->Navigate(server + "/page.html");
    window->grab();
    EXPECT_EQ(window->toPlainText().toStdString(), server + "/page.html");
    Settle();
    // One check at the end is enough for all three pages: a connection made at any time since the
    // port was opened is still waiting in its queue. The 300 milliseconds leave time for a late
    // one.
    EXPECT_FALSE(port.WasContacted(300)) << "a request reached the server";
    m_controller.Close();
}

TEST_F(InputPreview, FileModeHtmlInDesignModeNamesTheFileInsteadOfLoadingIt) {
    CInputScreen screen;
    CVRKCtrlScrollingText text;
    text.SetID(400);
    text.SetIsHTML(1);
    text.SetSpecifyType(0);
    text.SetDesignMode(1);
    // The path reaches the control through its XML. The steps are joined so that the first to fail
    // stops the rest, and the document is gone before the window is created.
    ASSERT_TRUE([&] {
        CQNXMLDocument in;
        return in.SetDocument("<C><Control><ID>400</ID><FilePath>/no/such/readme.html</FilePath></"
                              "Control></C>") &&
               in.FindElement() && text.ReadXML(in);
    }());
    // The host is declared before the canvas, so the canvas, its child on the stack, is destroyed
    // first and not deleted by the host.
    QWidget host;
    CScreenCanvasWnd canvas(&host);
    text.CreatePreviewWindow(&canvas, &screen, {}, {});
    auto* window = dynamic_cast<CWebBrowser2*>(text.GetPreviewWindow());
    ASSERT_TRUE(window);
    // The file does not exist, so this text can only come from the control naming its path.
    EXPECT_EQ(window->toPlainText().toStdString(), "Control will display: /no/such/readme.html");
    // The window goes while the canvas and the screen it was created with still exist; the canvas
    // is destroyed before the control at the end of the test.
    text.DestroyPreviewWindow();
    Settle();
}

TEST_F(InputPreview, PictureOfInputControls) {
    for (bool custom : {false, true}) {
        auto screen = std::make_unique<CInputScreen>();
        if (custom) {
            CStyleData& style = screen->GetStyle();
            style.m_nCustomColors = 1;
            style.m_colors[STYLE_CLR_BODY_BG] = VrkRGB(230, 240, 255);
            style.m_colors[STYLE_CLR_FOOTER_BG] = VrkRGB(230, 240, 255);
            style.m_colors[STYLE_CLR_CTRL_BG] = VrkRGB(255, 255, 240);
            style.m_colors[STYLE_CLR_CTRL_TEXT] = VrkRGB(0, 0, 128);
        }
        auto* combo = screen->Add<CVRKCtrlComboBox>(502, {20, 100, 220, 121});
        combo->SetItemsFromText("Typical\r\nCompact\r\nCustom");
        auto* edit = screen->Add<CVRKCtrlEditField>(821, {20, 130, 220, 150});
        edit->SetMode(2);
        edit->SetMask("####-####-####");
        edit->SetPlaceholder("_");
        edit->SetText("1234");
        auto* plain = screen->Add<CVRKCtrlScrollingText>(400, {240, 100, 470, 180});
        plain->SetReadOnly(1);
        plain->SetText("Plain text shown in an edit window.\r\nSecond line.");
        auto* html = screen->Add<CVRKCtrlScrollingText>(401, {20, 160, 220, 240});
        html->SetIsHTML(1);
        html->SetText("<h3>Welcome</h3><p>This is <b>HTML</b> text.</p>");
        Show(*screen);
        // Position 0 shows that the page is already filled when Show returns and that its heading
        // comes first, with no markup before it.
        EXPECT_EQ(WindowOf<CWebBrowser2>(*screen, 401)->toPlainText().indexOf("Welcome"), 0);
        EXPECT_TRUE(SaveFramedPicture(*m_controller.GetCanvas(),
                                      custom ? "inputs-custom-colours.png" : "inputs-system-colours.png"));
        // Closes the windows before the end of the pass destroys their screen; the next pass shows
        // a new one through the same controller.
        m_controller.Close();
        Settle();
    }
}
