#include "platform/qt/QtFileDialog.h"

#include "platform/qt/ModelSettledCall.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/RefusedNames.h"

#include <QEvent>
#include <QHeaderView>
#include <QListView>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// Where Qt keeps its file dialogs' state, and the names it keeps it under.
const char* const kQtSettings = "QtProject";
const char* const kFileDialogGroup = "FileDialog";

QStringList LocalPaths(const QVariant& urls) {
    QStringList paths;
    for (const QString& text : urls.toStringList())
        if (const QUrl url(text); url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

// Room for the side bar and the four columns of a folder's details at any usual font.
constexpr QSize kDialogSize(800, 520);
// What the window frame and a little room around it take from the work area.
constexpr QSize kScreenMargin(48, 48);

// Keeps the dialog's detail columns as wide as their headings and the entries shown, and the
// side bar as wide as its places. The folder's entries arrive while the dialog is open (the
// file system model reads them in the background), so the columns are fitted again as they
// come, until the user sizes a column himself. They are fitted on the next turn of the event
// loop after the last change rather than after the usual wait, so that they follow the dialog's
// size while it is dragged.
class CFileDialogFitter : public QObject {
public:
    static constexpr const char* kName = "fileDialogFitter";

    explicit CFileDialogFitter(QFileDialog& dialog)
        : QObject(&dialog), m_dialog(dialog),
          m_fit(new CModelSettledCall(this, [this] { Fit(); }, std::chrono::milliseconds(0))) {
        setObjectName(kName);
        connect(&dialog, &QFileDialog::directoryEntered, this, [this] { Schedule(); });
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_headings && m_headings) {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                m_headingPressed = true;
            else if (event->type() == QEvent::MouseButtonRelease)
                m_headingPressed = false;
        }
        if (watched == &m_dialog && event->type() == QEvent::Show)
            Watch();
        if (watched == &m_dialog && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            Schedule();
        return QObject::eventFilter(watched, event);
    }

private:
    // The dialog makes its widgets only when it does not use the system's own dialog, which
    // options set after this helper was attached may decide: they are looked for on show.
    void Watch() {
        if (m_tree)
            return;
        m_tree = m_dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!m_tree || !m_tree->model())
            return;
        m_fit->Watch(m_tree->model());
        // A column sized while a mouse button is down on the headings was sized by the user
        // (dragged, or fitted with a double click); the view's own layout sizes them otherwise.
        m_headings = m_tree->header()->viewport();
        m_headings->installEventFilter(this);
        connect(m_tree->header(), &QHeaderView::sectionResized, this, [this] {
            if (m_headingPressed)
                m_userSized = true;
        });
    }

    void Schedule() {
        if (!m_userSized)
            m_fit->Restart();
    }

    void Fit() {
        if (!m_tree || m_userSized || !m_dialog.isVisible())
            return;
        FitSideBar();
        FitColumns();
    }

    void FitSideBar() {
        if (m_sideBarFitted)
            return;
        auto* sideBar = m_dialog.findChild<QListView*>(QStringLiteral("sidebar"));
        auto* splitter = m_dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
        if (!sideBar || !splitter || splitter->count() != 2 || !sideBar->isVisible())
            return;
        m_sideBarFitted = true;
        const int need = sideBar->sizeHintForColumn(0) + 2 * sideBar->frameWidth() + 4;
        QList<int> sizes = splitter->sizes();
        const int total = sizes[0] + sizes[1];
        if (sizes[0] >= need || total <= need)
            return;
        splitter->setSizes({need, total - need});
    }

    // Every column but the first as wide as its heading and entries; the first (the name)
    // takes the rest of the view, and no less than its heading.
    void FitColumns() {
        QHeaderView* header = m_tree->header();
        // The tree view hides its measure of the entries; the item view's is the same one.
        const QAbstractItemView* view = m_tree;
        const int first = header->logicalIndex(0);
        int others = 0;
        for (int visual = 1; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (header->isSectionHidden(section))
                continue;
            const int width = std::max(view->sizeHintForColumn(section), header->sectionSizeHint(section));
            header->resizeSection(section, width);
            others += width;
        }
        const int heading = header->sectionSizeHint(first);
        header->resizeSection(first, std::max(heading, m_tree->viewport()->width() - others));
    }

    QFileDialog& m_dialog;
    QPointer<QTreeView> m_tree;
    // Where the user presses the column headings.
    QPointer<QWidget> m_headings;
    CModelSettledCall* m_fit;
    bool m_headingPressed = false;
    bool m_userSized = false;
    bool m_sideBarFitted = false;
};

std::string Run(QFileDialog& dialog, QString* selectedFilter) {
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    PrepareFileDialog(dialog);
    std::string chosen = ChosenFileName(dialog);
    if (selectedFilter && !chosen.empty())
        *selectedFilter = dialog.selectedNameFilter();
    return chosen;
}

} // namespace

CFileDialogStateAside::CFileDialogStateAside() {
    QSettings settings(QSettings::UserScope, kQtSettings);
    settings.beginGroup(kFileDialogGroup);
    for (const QString& key : settings.childKeys())
        m_kept.emplace_back(key, settings.value(key));
    settings.endGroup();
    if (!m_kept.empty())
        settings.remove(kFileDialogGroup);
}

CFileDialogStateAside::~CFileDialogStateAside() {
    PutBack();
}

void CFileDialogStateAside::PutBack() {
    if (m_putBack || m_kept.empty())
        return;
    m_putBack = true;
    QSettings settings(QSettings::UserScope, kQtSettings);
    settings.beginGroup(kFileDialogGroup);
    for (const auto& [key, value] : m_kept)
        settings.setValue(key, value);
}

void CFileDialogStateAside::ApplyTo(QFileDialog& dialog) {
    PutBack();
    // What Qt itself takes back from its settings, but the folder.
    for (const auto& [key, value] : m_kept) {
        if (key == QLatin1String("viewMode")) {
            dialog.setViewMode(value.toString() == QLatin1String("Detail") ? QFileDialog::Detail : QFileDialog::List);
        } else if (key == QLatin1String("shortcuts")) {
            QList<QUrl> places;
            for (const QString& text : value.toStringList())
                places.append(QUrl(text));
            dialog.setSidebarUrls(places);
        } else if (key == QLatin1String("history")) {
            dialog.setHistory(LocalPaths(value));
        } else if (key == QLatin1String("treeViewHeader")) {
            if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
                tree->header()->restoreState(value.toByteArray());
        } else if (key == QLatin1String("sidebarWidth")) {
            auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
            const int width = value.toInt();
            if (splitter && splitter->count() == 2 && width > 0) {
                const QList<int> sizes = splitter->sizes();
                splitter->setSizes({width, std::max(0, sizes[0] + sizes[1] - width)});
            }
        }
    }
}

void PrepareFileDialog(QFileDialog& dialog) {
    dialog.setSizeGripEnabled(true);
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QSize room = GetWorkArea(owner).size() - kScreenMargin;
    dialog.resize(dialog.size().expandedTo(kDialogSize).boundedTo(room).expandedTo(dialog.minimumSizeHint()));
    // Prepared twice (a dialog class prepares itself, its user again), it keeps one fitter.
    if (!dialog.findChild<QObject*>(CFileDialogFitter::kName, Qt::FindDirectChildrenOnly))
        new CFileDialogFitter(dialog);
}

std::string ChosenFileName(QFileDialog& dialog) {
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        std::vector<std::string> names, refused;
        TakeFileName(dialog.selectedFiles().front(), names, refused);
        if (!names.empty())
            return names.front();
        ShowRefusedNames(refused, "");
    }
    return std::string();
}

std::vector<std::string> ChosenFileNames(const QFileDialog& dialog, std::vector<std::string>& refused) {
    std::vector<std::string> names;
    for (const QString& path : dialog.selectedFiles())
        TakeFileName(path, names, refused);
    return names;
}

std::string GetOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                            QString* selectedFilter, QFileDialog::Options options) {
    // Without a folder the dialog starts where the last one was left, as Qt gives it.
    std::optional<CFileDialogStateAside> aside;
    if (!directory.isEmpty())
        aside.emplace();
    QFileDialog dialog(parent, caption, directory, filter);
    if (aside)
        aside->ApplyTo(dialog);
    dialog.setOptions(options);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog, selectedFilter);
}

std::string GetSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                            QString* selectedFilter, QFileDialog::Options options) {
    std::optional<CFileDialogStateAside> aside;
    if (!directory.isEmpty())
        aside.emplace();
    QFileDialog dialog(parent, caption, directory, filter);
    if (aside)
        aside->ApplyTo(dialog);
    dialog.setOptions(options);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return Run(dialog, selectedFilter);
}
