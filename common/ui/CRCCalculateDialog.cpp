/*
 * Shows the CRC-32 of a file the user picks, or of one given before the dialog opens, and lets it
 * be copied. Both ways lead to CalculateFile, which reads the whole file before it returns and so
 * blocks the dialog meanwhile. The two read-only fields change together and only on success; after
 * a failure they keep the previous file and its value. The window's placement is restored when the
 * dialog starts and saved when it ends.
 */
#include "common/ui/CRCCalculateDialog.h"

#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/HelpTopics.h"
#include "platform/PathKind.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <zlib.h>

namespace {

// Restoring and saving must use the same name, or the saved placement would not be found again.
const char* const kPlacementName = "CalCRCDlg";
const char* const kHelpTopic = "CALCULATE_FILE_CRC";

} // namespace

CCRCCalculateDialog::CCRCCalculateDialog(QWidget* parent) : CDialog(parent) {
    setWindowTitle(tr("Calculate File CRC"));
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("File:"), this), 0, 0);
    m_file = new QLineEdit(this);
    m_file->setObjectName("IDC_FILE");
    m_file->setReadOnly(true);
    grid->addWidget(m_file, 0, 1);
    m_browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), this);
    m_browse->setObjectName("IDC_BROWSE");
    m_browse->setToolTip(tr("Browse for a file"));
    grid->addWidget(m_browse, 0, 2);
    grid->addWidget(new QLabel(tr("CRC:"), this), 1, 0);
    m_crc = new QLineEdit(this);
    m_crc->setObjectName("IDC_CRC");
    m_crc->setReadOnly(true);
    grid->addWidget(m_crc, 1, 1);
    m_copy = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this);
    m_copy->setObjectName("IDC_COPY");
    m_copy->setToolTip(tr("Copy CRC value to clipboard"));
    grid->addWidget(m_copy, 1, 2);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    grid->addWidget(separator, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_help = new QPushButton(tr("Help"), this);
    m_help->setObjectName("IDHELP");
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName("IDCANCEL");
    buttons->addWidget(close);
    buttons->addWidget(m_help);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // Row 4 holds nothing and takes up spare height, so the fields and buttons stay together at
    // the top.
    grid->setRowStretch(4, 1);
    resize(420, sizeHint().height());

    connect(m_browse, &QPushButton::clicked, this, &CCRCCalculateDialog::OnBrowse);
    connect(m_copy, &QPushButton::clicked, this, &CCRCCalculateDialog::OnCopy);
    connect(m_help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CCRCCalculateDialog::OnInitDialog() {
    RestoreWindowPlacement(this, kPlacementName);
    // An initial path that is not a regular file is passed over without a message, and the fields
    // stay empty.
    if (!m_strInitialPath.empty() && IsRegularFile(m_strInitialPath))
        CalculateFile(m_strInitialPath);
    return true;
}

void CCRCCalculateDialog::done(int result) {
    SaveWindowPlacement(this, kPlacementName);
    CDialog::done(result);
}

void CCRCCalculateDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(kHelpTopic);
        return;
    }
    CDialog::keyPressEvent(event);
}

// Returns no value when the file cannot be opened or read. An empty file gives 0, which is a valid
// checksum, so 0 cannot stand for failure.
std::optional<uint32_t> CCRCCalculateDialog::FileCRC32(const std::string& path) {
    const FdCloser file(OpenForReading(path));
    if (file.fd < 0)
        return std::nullopt;
    uLong crc = crc32(0L, Z_NULL, 0);
    uint8_t piece[2048];
    for (;;) {
        const ssize_t got = ReadFull(file.fd, piece, sizeof piece);
        if (got < 0)
            return std::nullopt;
        crc = crc32(crc, piece, uInt(got));
        // A piece that is not full marks the end of the file. 5000 bytes come as 2048, 2048 and
        // 904; 4096 bytes need a third read that gives 0 and leaves the checksum as it is.
        if (size_t(got) < sizeof piece)
            return uint32_t(crc);
    }
}

bool CCRCCalculateDialog::CalculateFile(const std::string& path) {
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<uint32_t> crc = FolderExists(path) ? std::nullopt : FileCRC32(path);
    // Cursor and dialog are restored before the result is examined, so the message box does not
    // appear under a wait cursor. Nothing may return between setting the cursor and this line.
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (!crc) {
        ShowMessage("An error occurred while reading " + path + ".", FromQt(windowTitle()),
                    MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_file->setText(ToQt(path));
    // Shown as an unsigned decimal number, not in hex: a checksum of 0xCBF43926 reads 3421780262.
    m_crc->setText(QString::number(*crc));
    return true;
}

std::string CCRCCalculateDialog::BrowseForFile() {
    return GetOpenFileName(this, tr("Open"), QString(), tr("All Files (*)"));
}

void CCRCCalculateDialog::OnBrowse() {
    const std::string path = BrowseForFile();
    if (!path.empty())
        CalculateFile(path);
}

void CCRCCalculateDialog::OnCopy() {
    // QLineEdit copies only what is selected, so the text is selected for the copy; afterwards the
    // selection is removed and the cursor put at the end.
    m_crc->selectAll();
    m_crc->copy();
    m_crc->deselect();
    m_crc->end(false);
}
