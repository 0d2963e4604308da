/*
 * Lets the user scan one executable for the libraries it needs and trim the result before
 * accepting it. A scan first pulls the path and the exclude box from the controls into the
 * members, passes them to CQNScanPE and copies what it finds into the sorted list widget. That
 * widget is the working copy: Remove changes nothing else, and only OK writes its texts to the
 * caller's vector. The caller sets the public members before the dialog initialises, since
 * OnInitDialog is where they reach the controls.
 */
#include "importers/vbscan/ui/DependencyScannerDlg.h"

#include "common/QNScanPE.h"
#include "platform/HelpTopics.h"
#include "platform/qt/CaselessItems.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr const char* kPlacement = "FileDepScannerDlg";
}

CDependencyScannerDlg::CDependencyScannerDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(tr("Scan Dependencies"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("File to scan:"), this));
    auto* row = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName("IDC_FILE_PATH");
    auto* browse = new QPushButton(tr("..."), this);
    browse->setObjectName("IDC_BROWSE");
    browse->setToolTip(tr("Browse for file"));
    row->addWidget(m_path, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    m_exclude = new QCheckBox(tr("Exclude the files in the negative file list"), this);
    m_exclude->setObjectName("IDC_EXCLUDE");
    layout->addWidget(m_exclude);
    layout->addWidget(new QLabel(tr("These dependency files are added to the project when you click OK:"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName("IDC_DEPENDENCY_LIST");
    // OnOK reads the rows from top to bottom, so this sorting is what gives the result vector its
    // order.
    m_list->setSortingEnabled(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list sees its key presses before the dialog does, so Delete can only be caught by
    // filtering the list's events.
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    m_remove = new QPushButton(tr("Remove"), this);
    m_remove->setObjectName("IDC_REMOVE");
    m_remove->setToolTip(tr("Remove selected file(s) from list"));
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    auto* scan = new QPushButton(tr("Scan Now"), this);
    scan->setObjectName("IDC_SCAN_NOW");
    scan->setToolTip(tr("Re-scan the file for dependencies"));
    // Enter in the path edit presses the default button, so it starts a scan instead of closing
    // the dialog with OK.
    scan->setDefault(true);
    buttons->addWidget(scan);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("IDOK");
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("IDCANCEL");
    auto* help = new QPushButton(tr("Help"), this);
    help->setObjectName("IDHELP");
    closing->addWidget(ok);
    closing->addWidget(cancel);
    closing->addWidget(help);
    layout->addLayout(buttons);
    layout->addWidget(separator);
    layout->addLayout(closing);
    resize(480, 420);

    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(scan, &QPushButton::clicked, this, [this] { OnScanNow(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateRemoveState(); });
}

// Saves under the key that OnInitDialog restores from, whichever way the dialog was closed.
CDependencyScannerDlg::~CDependencyScannerDlg() { SaveWindowPlacement(this, kPlacement); }

bool CDependencyScannerDlg::OnInitDialog() {
    RestoreWindowPlacement(this, kPlacement);
    UpdateData(false);
    UpdateRemoveState();
    return true;
}

void CDependencyScannerDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_path, m_strFilePath);
    DDX_Check(dx, m_exclude, m_bExclude);
}

void CDependencyScannerDlg::UpdateRemoveState() { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); }

void CDependencyScannerDlg::OnBrowse() {
    const std::string path =
        m_chooseFile ? m_chooseFile(this)
                     : GetOpenFileName(
                           this, tr("Open"), QString(),
                           tr("Portable Executable Files (*.exe *.dll *.ocx *.vbx *.cpl *.drv *.scr);;All Files (*)"));
    // An empty path means the question was cancelled; the old path and the current list stay as
    // they are.
    if (path.empty())
        return;
    m_strFilePath = path;
    // The edit must hold the new path before the scan, because OnScanNow starts by reading the
    // edit back into m_strFilePath and would otherwise restore the old one.
    m_path->setText(ToQt(path));
    m_path->setFocus();
    OnScanNow();
}

void CDependencyScannerDlg::OnScanNow() {
    // Takes in what the user typed or ticked since the last exchange. It also means that a member
    // changed from outside has to be pushed to the controls with UpdateData(false) first, or it is
    // overwritten here.
    UpdateData(true);
    // Cleared before the scan, so a file that yields nothing leaves an empty list and not the
    // previous file's. Rows removed by hand come back if the new scan finds them again.
    m_list->clear();
    std::vector<std::string> found;
    CQNScanPE scanner;
    scanner.m_NegativeListFile = m_strNegativeListPath;
    scanner.m_UseNegativeList = m_bExclude;
    scanner.m_SearchFolders = m_SearchFolders;
    // The scanner fills a local vector; the caller's m_pResultList is not touched until OK.
    scanner.m_pResultList = &found;
    scanner.ScanFile(m_strFilePath);
    for (const std::string& path : found)
        m_list->addItem(new CCaselessListItem(ToQt(path)));
    // Clearing the widget can drop the selection without a selection signal, so the button state
    // is worked out again here.
    UpdateRemoveState();
}

void CDependencyScannerDlg::OnRemove() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // The texts are copied before anything is deleted, so no item pointer from the selection is
    // used once its item may be gone.
    QStringList texts;
    for (const QListWidgetItem* item : selected)
        texts << item->text();
    for (const QString& text : texts) {
        // MatchFixedString compares the whole text without regard to case. One row goes per
        // selected text, so if "/a/X.dll" and "/a/x.dll" are both selected, the first pass deletes
        // one and the second pass the other.
        const QList<QListWidgetItem*> matches = m_list->findItems(text, Qt::MatchFixedString);
        // takeItem gives up the widget's ownership of the item, so it has to be deleted here.
        if (!matches.isEmpty())
            delete m_list->takeItem(m_list->row(matches.front()));
    }
    // The focus moves to the list before UpdateRemoveState can disable the Remove button, which
    // may hold it after a click.
    m_list->setFocus();
    UpdateRemoveState();
}

void CDependencyScannerDlg::OnOK() {
    // Without a result vector, OK just closes. With one, its old content is replaced, not added
    // to.
    if (m_pResultList) {
        m_pResultList->clear();
        for (int i = 0; i < m_list->count(); ++i)
            m_pResultList->push_back(FromQt(m_list->item(i)->text()));
    }
    EndDialog(IDOK);
}

void CDependencyScannerDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(kHelpTopic);
        return;
    }
    CDialog::keyPressEvent(event);
}

bool CDependencyScannerDlg::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the list from handling Delete as well. The filter is installed on the
    // list alone, so Delete in the path edit still edits the text.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnRemove();
        return true;
    }
    return CDialog::eventFilter(watched, event);
}
