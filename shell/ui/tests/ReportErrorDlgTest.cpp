/*
 * Runs the crash report dialog modally and checks what it posts, what it tells the user and what
 * it keeps in its public strings. The server and port come from the "SubmitErrors" profile
 * settings, so each posting test writes them before the dialog sends, pointing at a local server
 * or at a closed port. A callback registered before DoModal presses the buttons while the dialog
 * is up, and the prompt object collects the message boxes that would otherwise wait for a user.
 */
#include "platform/AppProfile.h"
#include "platform/qt/ModalDriver.h"
#include "shell/ui/ReportErrorDlg.h"
#include "shell/ui/StaticImage.h"
#include "testsupport/InstalledService.h"
#include "testsupport/LocalHttpServer.h"
#include "testsupport/TestRoots.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Posts to 127.0.0.1 go straight to the test's server whatever proxy the machine names.
class NoProxy {
public:
    // The environment belongs to the whole process, so the old value is put back at the end of the
    // test. It is copied into a string because the pointer from getenv may not survive the setenv
    // below.
    NoProxy() {
        const char* old = std::getenv("no_proxy");
        m_old = old ? old : "";
        m_had = old != nullptr;
        setenv("no_proxy", "127.0.0.1", 1);
    }
    ~NoProxy() {
        if (m_had)
            setenv("no_proxy", m_old.c_str(), 1);
        else
            unsetenv("no_proxy");
    }

private:
    std::string m_old;
    // Tells a variable that was unset from one that was set but empty; m_old is "" in both cases,
    // and the destructor must unset the first and restore the second.
    bool m_had;
};

// A port nobody listens on: posts to it fail at once.
uint16_t UnusedPort() {
    // The port in addr stays 0, so bind lets the system pick a free one and getsockname reads back
    // which. The socket never listens and is closed before the number is used.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// The two addresses differ so that the report shows which one it prints: the expected description
// ends in "(0x0)", which is codeAddress, not 0x401000.
CCrashInfo AccessViolation() {
    CCrashInfo crash;
    crash.code = kExceptionAccessViolation;
    crash.address = 0x401000;
    crash.codeAddress = 0x0;
    return crash;
}

std::string FormBody(const std::string& request) {
    // The blank line ends the headers and the 4 skips its "\r\n\r\n". Without the check for npos,
    // npos + 4 would wrap round to 3 and header text would be returned as the body.
    const size_t end = request.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : request.substr(end + 4);
}

} // namespace

TEST(ReportErrorDialog, SendWithEmptyFieldsPostsTheFormAndShowsTheServersSuccessText) {
    CTestRoots roots;
    NoProxy noProxy;
    CTestPrompt prompt;
    CLocalHttpServer server(HttpReply("<Result><Success>Report 42 received.</Success></Result>"));
    WriteProfileString("SubmitErrors", "Server", "127.0.0.1");
    WriteProfileInt("SubmitErrors", "Port", server.Port());

    const CCrashInfo crash = AccessViolation();
    CReportErrorDlg dlg(&crash);
    // DoModal blocks until the dialog closes, so the click has to be arranged beforehand.
    WhenModalShown([&](QWidget*) { dlg.SendButton()->click(); });
    EXPECT_EQ(dlg.DoModal(), IDOK);

    const std::string request = server.Request();
    EXPECT_TRUE(request.starts_with("POST /prodscripts/scoutSubmit.php HTTP/1.1\r\n")) << request;
    const std::string body = FormBody(request);
    EXPECT_TRUE(body.starts_with("ScoutUserName=VarkonaDesigner&ScoutProject=Varkona%209%20ScoutSubmit&"
                                 "ScoutArea=Design&Description=VRK9%2dEV%20%289%2e0%2e0%2e0%29%3a%20"
                                 "EXCEPTION%5fACCESS%5fVIOLATION%20%280x0%29&Extra="))
        << body;
    // Searched for rather than compared from the start, because the details that precede it in
    // Extra are not pinned here.
    EXPECT_NE(body.find("Description%20not%20provided%20by%20user%2e&Email=EmailAddressNotSupplied&"
                        "ForceNewBug=0&ScoutDefaultMessage=Thank%20you%20for%20your%20submission%2e&"
                        "FriendlyResponse=0"),
              std::string::npos)
        << body;
    ASSERT_EQ(prompt.Messages().size(), 1u);
    // The text is the content of the reply's Success element, not the default thanks sent in the
    // form.
    EXPECT_EQ(prompt.Messages()[0].text, "Report 42 received.");
    EXPECT_EQ(prompt.Messages()[0].caption, "Success");
    EXPECT_EQ(prompt.Messages()[0].type, MB_OK | MB_ICONINFORMATION);
    // Fields left empty are replaced by these texts in the dialog's own members too, not just in
    // the posted form.
    EXPECT_EQ(dlg.m_strUserDescription, "Description not provided by user.");
    EXPECT_EQ(dlg.m_strEmailAddress, "EmailAddressNotSupplied");
}

TEST(ReportErrorDialog, TypedTextsAreSentAndAFailedPostStillThanksWithTheErrorIcon) {
    CTestRoots roots;
    NoProxy noProxy;
    CTestPrompt prompt;
    WriteProfileInt("SubmitErrors", "Port", UnusedPort());
    WriteProfileString("SubmitErrors", "Server", "127.0.0.1");
    const CCrashInfo crash = AccessViolation();
    CReportErrorDlg dlg(&crash);
    WhenModalShown([&](QWidget*) {
        dlg.DescriptionEdit()->setPlainText("Building");
        dlg.EmailEdit()->setText("me@example.com");
        dlg.SendButton()->click();
    });
    // A failed post still closes the dialog with IDOK; the failure shows in the icon of the
    // message alone, since its text is the default thanks.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strUserDescription, "Building");
    EXPECT_EQ(dlg.m_strEmailAddress, "me@example.com");
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Thank you for your submission.");
    EXPECT_EQ(prompt.Messages()[0].type, MB_OK | MB_ICONERROR);
}

TEST(ReportErrorDialog, TheLinkShowsTheDetailsAndDontSendPostsNothing) {
    CTestRoots roots;
    CTestPrompt prompt;
    const CCrashInfo crash = AccessViolation();
    CReportErrorDlg dlg(&crash);
    WhenModalShown([&](QWidget*) {
        // The details appear in a message box that the prompt answers, so the dialog is still open
        // for the Escape that ends it. The single message counted below is that box: no result of
        // a post follows it.
        ClickAt(dlg.DetailsLink(), QPoint(2, 2));
        SendKey(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].caption, "Error Details");
    EXPECT_EQ(prompt.Messages()[0].text, dlg.GetErrorDetails());
    EXPECT_TRUE(dlg.GetErrorDetails().starts_with("Product: Varkona 9\r\nVersion: 9.0.0.0\r\n"));
    EXPECT_TRUE(dlg.Picture()->m_strImagePath.ends_with("/Data/err_dlg.jpi"));
    EXPECT_FALSE(dlg.Picture()->m_bFrame);

    // Built without crash data, the dialog must still give a description.
    CReportErrorDlg unknown;
    EXPECT_EQ(unknown.GetErrorDescription(), "Unknown error.");
}
