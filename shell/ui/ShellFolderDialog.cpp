#include "shell/ui/ShellFolderDialog.h"

#include "platform/qt/ModelSettledCall.h"
#include "platform/HostPath.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kCancelled = -1;

} // namespace

CShellFolderDialog::CShellFolderDialog(const std::string& title, const char* initialFolder, QWidget* parent,
                                       unsigned flags)
    : CDialog(parent), m_flags(flags), m_model(new QFileSystemModel(this)), m_tree(new QTreeView(this)),
      m_edit(new QLineEdit(this)), m_status(new QLabel(this)), m_ok(new QPushButton(tr("OK"), this)),
      m_newFolder(new QPushButton(tr("Make New Folder"), this)),
      m_follow(new CModelSettledCall(this, [this] { ScrollToSelection(); })) {
    if (initialFolder)
        m_strInitial = std::string(initialFolder).substr(0, kMaxPath);
    setWindowTitle(tr("Browse For Folder"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* titleLabel = new QLabel(ToQt(title), this);
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    m_status->setObjectName("IDC_STATUS");
    m_status->setVisible(flags & BIF_STATUSTEXT);
    layout->addWidget(m_status);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath("/");
    m_tree->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();
    layout->addWidget(m_tree, 1);
    m_edit->setObjectName("IDC_FOLDER");
    m_edit->setVisible(flags & BIF_EDITBOX);
    layout->addWidget(m_edit);
    auto* row = new QHBoxLayout;
    m_newFolder->setVisible(!(flags & BIF_NONEWFOLDERBUTTON));
    m_newFolder->setAutoDefault(false);
    row->addWidget(m_newFolder);
    row->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAutoDefault(false);
    m_ok->setDefault(true);
    row->addWidget(m_ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    resize(380, 420);

    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        const std::string path = FromQt(m_model->filePath(current));
        if (m_flags & BIF_EDITBOX)
            m_edit->setText(m_model->fileName(current));
        OnSelChanged(path);
    });
    // Rows arrive, and are sorted, after their folder has loaded, and the view lays them out
    // later still: each arrival may push the selection out of sight, so the view follows it a
    // moment after the last change, once its rows and scroll range are laid out.
    m_follow->Watch(m_model);
    connect(m_model, &QFileSystemModel::directoryLoaded, m_follow, &CModelSettledCall::Restart);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_newFolder, &QPushButton::clicked, this, &CShellFolderDialog::OnNewFolder);
}

int CShellFolderDialog::DoModal() {
    m_strChosen.clear();
    m_open = true;
    OnInitialized();
    const int result = exec();
    m_open = false;
    return result;
}

std::string CShellFolderDialog::SelectedFolder() const {
    const QModelIndex current = m_tree->currentIndex();
    return current.isValid() ? FromQt(m_model->filePath(current)) : std::string();
}

void CShellFolderDialog::SetSelection(const std::string& path) {
    if (!m_open)
        return;
    // A folder that does not exist yet opens the tree at the nearest folder above it.
    QString folder = QDir::cleanPath(ToQt(path));
    while (!folder.isEmpty() && !QFileInfo(folder).isDir() && folder != QDir::rootPath())
        folder = QFileInfo(folder).absolutePath();
    const QModelIndex index = m_model->index(folder);
    if (!index.isValid())
        return;
    m_selectionShown = QPersistentModelIndex(index);
    m_tree->setCurrentIndex(index);
    m_tree->expand(index);
    ScrollToSelection();
}

void CShellFolderDialog::ScrollToSelection() {
    // The folders above load one after the other and push the row down as they come in: the
    // selection is scrolled to again until the user moves it.
    if (m_selectionShown.isValid() && m_tree->currentIndex() == m_selectionShown)
        m_tree->scrollTo(m_selectionShown, QAbstractItemView::PositionAtCenter);
}

void CShellFolderDialog::showEvent(QShowEvent* event) {
    CDialog::showEvent(event);
    ScrollToSelection();
}

void CShellFolderDialog::SetStatusText(const std::string& text) {
    if (m_open)
        m_status->setText(ToQt(text));
}

int CShellFolderDialog::SetOKText(const std::string& text) {
    if (!m_open)
        return 0;
    m_ok->setText(ToQt(text));
    return 1;
}

int CShellFolderDialog::SetExpanded(const std::string& path) {
    if (!m_open)
        return 0;
    const QModelIndex index = m_model->index(ToQt(path));
    if (!index.isValid())
        return 0;
    m_tree->expand(index);
    return 1;
}

void CShellFolderDialog::OnInitialized() {
    if (!m_strInitial.empty())
        SetSelection(m_strInitial);
}

void CShellFolderDialog::OnSelChanged(const std::string& path) {
    if ((m_flags & BIF_STATUSTEXT) && !path.empty())
        SetStatusText(path);
}

int CShellFolderDialog::OnValidateFailed(const std::string&) {
    QApplication::beep();
    return 1;
}

void CShellFolderDialog::OnOK() {
    const QModelIndex current = m_tree->currentIndex();
    QString chosen = current.isValid() ? m_model->filePath(current) : QString();
    if ((m_flags & BIF_EDITBOX) && !m_edit->text().isEmpty()) {
        // A typed name is taken relative to the selected folder; an absolute path stands alone.
        const QString typed = m_edit->text();
        const QString base = chosen.isEmpty() ? QStringLiteral("/") : chosen;
        const QString full = QDir::isAbsolutePath(typed) ? typed : QDir(base).filePath(typed);
        if (QFileInfo(full).isDir()) {
            chosen = QDir::cleanPath(QFileInfo(full).absoluteFilePath());
        } else if (QFileInfo(base).fileName() != typed && (m_flags & BIF_VALIDATE)) {
            if (OnValidateFailed(FromQt(typed)))
                return;
        }
    }
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir()) {
        EndDialog(IDCANCEL);
        return;
    }
    // A folder the program's text cannot hold could not be named again: it is refused by name
    // and the dialog stays open for another choice.
    std::string text;
    char32_t unheld = 0;
    if (!FromQtExact(chosen, text, &unheld)) {
        ShowMessage(UnheldNameMessage(HostNameForMessage(chosen.toStdString()), unheld) + ".", "",
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strChosen = text;
    EndDialog(IDOK);
}

void CShellFolderDialog::OnCancel() {
    EndDialog(kCancelled);
}

void CShellFolderDialog::OnNewFolder() {
    const QModelIndex parent = m_tree->currentIndex();
    if (!parent.isValid())
        return;
    QString name = tr("New Folder");
    for (int n = 2; QFileInfo(QDir(m_model->filePath(parent)).filePath(name)).exists(); ++n)
        name = tr("New Folder (%1)").arg(n);
    const QModelIndex made = m_model->mkdir(parent, name);
    if (made.isValid())
        m_tree->setCurrentIndex(made);
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor, which links only this part of the library, takes in nothing else with it.
#include "moc_ShellFolderDialog.cpp"
