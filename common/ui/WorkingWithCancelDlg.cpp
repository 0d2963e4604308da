/*
 * Keeps a long operation on the user-interface thread responsive by processing waiting events
 * whenever the status text changes. A click on Cancel is therefore handled inside SetStatusText,
 * and the operation should test the flag after that call returns.
 */
#include "common/ui/WorkingWithCancelDlg.h"

#include "platform/Prompt.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kMargin = 10;

} // namespace

CWorkingWithCancelDlg::CWorkingWithCancelDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(tr("Working..."));
    setModal(false);
    m_status = new QLabel(this);
    m_status->setObjectName("IDC_STATUS");
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setWordWrap(false);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName("IDCANCEL");
    m_cancel->resize(75, 23);
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    resize(378, 89);
    LayOut();
}

bool CWorkingWithCancelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Clears the dialog's own flag; the owner's flag is left for the owner to reset.
    m_bCancelled = false;
    return true;
}

void CWorkingWithCancelDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_status, m_strStatus);
}

void CWorkingWithCancelDlg::SetStatusText(const std::string& text) {
    // The string must be set first, as UpdateData(false) carries it to the label; pumping then
    // lets the label repaint.
    m_strStatus = text;
    UpdateData(false);
    PumpMessages();
}

void CWorkingWithCancelDlg::SetDialogSize(int width, int height) {
    resize(width, height);
    LayOut();
    update();
}

void CWorkingWithCancelDlg::LayOut() {
    const QSize client = size();
    const QSize button = m_cancel->size();
    // At 378 x 89 with a 75 x 23 button this gives x = 151 and y = 56. The button is moved first
    // because the label's height is taken from its position: 56 - 20 = 36.
    m_cancel->move((client.width() - button.width()) / 2, client.height() - kMargin - button.height());
    m_status->setGeometry(kMargin, kMargin, client.width() - 2 * kMargin,
                          m_cancel->y() - kMargin - kMargin);
}

int CWorkingWithCancelDlg::PumpMessages() {
    QCoreApplication::processEvents();
    return 0;
}

void CWorkingWithCancelDlg::OnCancel() {
    PumpMessages();
    if (ShowMessage("Are you sure that you want to stop this operation?", "Confirm", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    m_bCancelled = true;
    if (m_pCancelFlag)
        *m_pCancelFlag = 1;
}
