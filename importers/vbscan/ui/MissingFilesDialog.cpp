/*
 * Shows the entries of a caller's vector by file name and lets the user point at the folder that
 * holds one of them. The chosen file only settles the folder: each entry whose name exists there
 * is pointed at it, refreshed through the document and dropped from the vector. The widget is a
 * plain copy of that vector, rebuilt by FillList at the start and after each browse, and the
 * dialog ends itself once the vector is empty.
 */
#include "importers/vbscan/ui/MissingFilesDialog.h"

#include "common/DirectoryManager.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int kCsidlWindows = 36;
}

CMissingFilesDialog::CMissingFilesDialog(QWidget* parent) : CDialog(parent) {
    setWindowTitle(tr("Missing Files"));
    setSizeGripEnabled(true);
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    auto* text = new QLabel(tr("The following files are part of the project but cannot be found on this system. "
                               "Click Browse to look for them, or Close to go on without them."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text, 0, 1);
    m_list = new QListWidget(this);
    m_list->setObjectName("IDC_MISSING_LIST");
    layout->addWidget(m_list, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* browse = new QPushButton(tr("Browse..."), this);
    browse->setObjectName("IDC_BROWSE");
    browse->setToolTip(tr("Browse for an missing file"));
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName("IDOK");
    close->setDefault(true);
    auto* help = new QPushButton(tr("Help"), this);
    help->setObjectName("IDHELP");
    buttons->addWidget(browse);
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
    resize(420, 320);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnBrowse(); });
    connect(close, &QPushButton::clicked, this, [this] { OnOK(); });
}

bool CMissingFilesDialog::OnInitDialog() {
    FillList();
    return true;
}

void CMissingFilesDialog::FillList() {
    m_list->clear();
    // With no vector set the list stays empty, and OnBrowse then returns at once.
    if (!m_pMissing)
        return;
    for (const CSetupFileData* entry : *m_pMissing)
        m_list->addItem(ToQt(entry->FileName));
}

void CMissingFilesDialog::OnBrowse() {
    // A list can have a current row that is not selected, so both are checked before the row's
    // name is used.
    if (!m_pMissing || m_list->count() == 0 || !m_list->currentItem() || !m_list->currentItem()->isSelected())
        return;
    const std::string start = GetShellFolderPath(kCsidlWindows);
    const std::string name = FromQt(m_list->currentItem()->text());
    const std::string chosen =
        m_locateFile ? m_locateFile(start, name)
                     : GetOpenFileName(this, tr("Locate File"), ToQt(start),
                                              ToQt(name + " (" + name + ")"));
    // A cancelled question returns before the list is cleared or any entry is changed.
    if (chosen.empty())
        return;
    // Accepts either kind of slash, and only the folder part is kept: "/vb/libs/Foo.ocx" gives
    // "/vb/libs". The name of the chosen file is not compared with the selected one.
    const size_t slash = chosen.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : chosen.substr(0, slash);
    m_list->clear();
    // Tries every missing entry in the chosen folder, not just the selected one. If Foo.ocx,
    // Bar.dll and Baz.ocx are missing and the folder holds the first two, only Baz.ocx stays in
    // the vector. Just the pointers are erased; the entries are not deleted here.
    std::erase_if(*m_pMissing, [&](CSetupFileData* entry) {
        const std::string candidate = folder + "/" + entry->FileName;
        if (!PathExists(candidate))
            return false;
        entry->Source = folder;
        entry->FullName = candidate;
        // The new location is set before this call, so the document works on the found file. A
        // failed update is only reported; the entry still counts as found and leaves the vector.
        if (m_pDoc && !m_pDoc->UpdateFileVitals(*entry))
            ShowMessage("Could not update file vitals", "Notice", MB_OK | MB_ICONEXCLAMATION);
        return true;
    });
    // Called once per browse, after all entries have their new paths.
    if (m_updateViews)
        m_updateViews();
    FillList();
    if (m_pMissing->empty())
        EndDialog(IDOK);
}
