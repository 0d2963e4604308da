/*
 * Lays out the crash report dialog, gathers the user's words and posts them with the crash texts.
 * The description and details are built on demand from the crash record and the version fixed in
 * the constructor, so what the details link shows comes from the same call as what is sent. OnOK
 * runs the sending in order: read the controls, build the form, post it, interpret the reply, tell
 * the user, close. RunCrashReport wraps this in one modal call.
 */
#include "shell/ui/ReportErrorDlg.h"

#include "common/OSVersionInfo.h"
#include "common/QNWinInetPOST.h"
#include "platform/ShellFolders.h"
#include "shell/ProgramVersion.h"
#include "shell/ui/StaticImage.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the path up to its last slash, without the slash: "/opt/app/prog" becomes "/opt/app". A
// path with no slash gives an empty string.
std::string ProgramFolder() {
    const std::string program = GetModuleFileName();
    const size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

} // namespace

// The crash record is kept as a pointer and not copied, so it must outlive the dialog. The version
// is read from the program file the crash names, and from the running program when there is no
// crash or it names none.
CReportErrorDlg::CReportErrorDlg(const CCrashInfo* crash, QWidget* parent)
    : CDialog(parent),
      m_pCrash(crash),
      m_version(GetProgramProductVersion(crash && !crash->programFile.empty() ? crash->programFile
                                                                              : GetModuleFileName())) {
    setWindowTitle(tr("Varkona Problem"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    m_picture = new CStaticImage(this);
    m_picture->setObjectName("IDC_PICTURE");
    m_picture->setFixedSize(48, 48);
    head->addWidget(m_picture, 0, Qt::AlignTop);
    auto* message = new QLabel(tr("Varkona has encountered a problem. We are sorry for the inconvenience."), this);
    message->setWordWrap(true);
    head->addWidget(message, 1);
    layout->addLayout(head);

    auto* title = new QLabel(tr("Please tell Quentara about this problem."), this);
    title->setObjectName("IDC_TITLE");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* explanation = new QLabel(tr("An error report has been created that helps us to improve Varkona. We will "
                                      "treat this report as confidential and anonymous; no personal information "
                                      "is sent beyond what you type below."),
                                   this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(new QLabel(tr("To see what data this error report contains,"), this));
    m_link = new QLabel(tr("click here."), this);
    m_link->setObjectName("IDC_DETAILS_LINK");
    QFont underlined = m_link->font();
    underlined.setUnderline(true);
    m_link->setFont(underlined);
    QPalette blue = m_link->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_link->setPalette(blue);
    m_link->setCursor(Qt::PointingHandCursor);
    // A plain label has no click signal, so the dialog watches its mouse events in eventFilter.
    // The underline, colour and hand cursor above only make it look like a link.
    m_link->installEventFilter(this);
    linkRow->addWidget(m_link);
    linkRow->addStretch(1);
    layout->addLayout(linkRow);

    layout->addWidget(new QLabel(tr("What were you doing when the problem occurred?"), this));
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName("IDC_DESCRIPTION");
    layout->addWidget(m_description, 1);
    layout->addWidget(new QLabel(tr("E-mail address (optional):"), this));
    m_email = new QLineEdit(this);
    m_email->setObjectName("IDC_EMAIL");
    layout->addWidget(m_email);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_send = new QPushButton(tr("&Send"), this);
    auto* dontSend = new QPushButton(tr("&Don't Send"), this);
    m_send->setDefault(true);
    buttons->addWidget(m_send);
    buttons->addWidget(dontSend);
    layout->addLayout(buttons);
    connect(m_send, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(dontSend, &QPushButton::clicked, this, [this] { OnCancel(); });
    resize(440, 400);
}

bool CReportErrorDlg::OnInitDialog() {
    const bool result = CDialog::OnInitDialog();
    // The picture comes from the Data folder beside the running program, even when the crash names
    // another program file.
    m_picture->m_strImagePath = ProgramFolder() + "/Data/err_dlg.jpi";
    m_picture->m_bFrame = false;
    return result;
}

// One list of exchanges serves both directions: dx decides whether the members fill the controls
// or the controls fill the members.
void CReportErrorDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_email, m_strEmailAddress);
    DDX_Text(dx, m_description, m_strUserDescription);
}

std::string CReportErrorDlg::GetErrorDescription() const {
    return GetCrashDescription(m_pCrash, m_version);
}

std::string CReportErrorDlg::GetErrorDetails() const {
    return GetCrashDetails(m_pCrash, m_version, CQNOSVersionInfo().m_name);
}

// A left press on the link shows the details in a message box. The event is not swallowed: like
// events of other watched objects, it goes on to the base class afterwards.
bool CReportErrorDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_link && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !m_link->text().isEmpty())
        ShowMessage(GetErrorDetails(), "Error Details", MB_OK | MB_ICONINFORMATION);
    return CDialog::eventFilter(watched, event);
}

void CReportErrorDlg::OnOK() {
    // When the controls cannot be read, nothing is sent and the dialog stays open.
    if (!UpdateData(true))
        return;
    const std::string form =
        BuildCrashReportForm(GetErrorDescription(), GetErrorDetails(), m_strUserDescription, m_strEmailAddress);
    // The override cursor is a stack in Qt, so this needs exactly one matching restore. That comes
    // straight after the post, before the message box, which would otherwise show the wait cursor
    // too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CQNWinInetPOST post;
    const bool posted =
        post.Post(GetCrashReportAddress(), form, nullptr, nullptr, GetCrashReportPort()) == CQNWinInetPOST::POST_OK;
    QApplication::restoreOverrideCursor();
    // The reply text counts as well as the post's result: both go into the answer, which supplies
    // the message and its icon. The dialog closes after the message whatever the answer was.
    const CCrashReportAnswer answer = InterpretCrashReportReply(posted, post.m_response);
    ShowMessage(answer.text, "Success", MB_OK | answer.icon);
    // The members keep the texts that were sent; reading the controls again would lose them.
    EndDialog(IDOK);
}

int RunCrashReport(const CCrashInfo& crash) {
    // The dialog may hold the caller's crash by pointer because DoModal returns before either goes
    // away.
    CReportErrorDlg dialog(&crash);
    return dialog.DoModal();
}
