/*
 * Shows the project's packages as a check list and turns the check states back into package names
 * on OK. It works in one of two modes: for a single entry it reads and writes m_Packages, for
 * several entries the two name lists of the shared holder. OnInitDialog and OnOK choose the mode
 * by the same test, so names go back to where they came from. Changes to the list run
 * UpdateButtons, which keeps the two buttons in step with the check states.
 */
#include "files/ui/FilePropPackages.h"

#include "platform/ObjectList.h"
#include "files/MultiPropPackages.h"
#include "files/ui/FileViewIcons.h"
#include "model/VRKPackage.h"
#include "platform/qt/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace {

// Names are matched exactly, including case.
bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Clicks this far from the list's left edge hit the check box itself.
constexpr int kCheckBoxWidth = 16;

} // namespace

CFilePropPackages::CFilePropPackages(QWidget* parent) : CPropertyPage("Packages", parent) {
    m_list = new QListWidget(this);
    m_selectAll = new QPushButton(QStringLiteral("Select All"), this);
    m_selectAll->setIcon(MakeFileViewIcon(FileViewIcon::checkAll));
    m_selectAll->setToolTip(QStringLiteral("Check (turn on) all items"));
    m_deselectAll = new QPushButton(QStringLiteral("Deselect All"), this);
    m_deselectAll->setIcon(MakeFileViewIcon(FileViewIcon::uncheckAll));
    m_deselectAll->setToolTip(QStringLiteral("Uncheck (turn off) all items"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Packages:"), this), 0, 0, 1, 3);
    layout->addWidget(m_list, 1, 0, 1, 3);
    layout->setRowStretch(1, 1);
    layout->addWidget(m_selectAll, 2, 0);
    layout->addWidget(m_deselectAll, 2, 1);
    layout->setColumnStretch(2, 1);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(m_deselectAll, &QPushButton::clicked, this, [this] { SetAll(false); });
    connect(m_list, &QListWidget::currentRowChanged, this, &CFilePropPackages::UpdateButtons);
    connect(m_list, &QListWidget::itemChanged, this, &CFilePropPackages::UpdateButtons);
    // A Qt item view gets its mouse events through its viewport, so a filter on the list itself
    // would miss the double clicks.
    m_list->viewport()->installEventFilter(this);
}

std::string CFilePropPackages::GetHelpTopic() const {
    if (m_bMultiSelect)
        return m_bFolderRef ? "MULT_FOLDER_REF_PROP_PACKAGES" : "MULT_FILE_PROP_PACKAGES";
    return m_bFolderRef ? "FOLDER_REF_PROP_PACKAGES" : "FILE_PROP_PACKAGES";
}

bool CFilePropPackages::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Both the flag and the holder are needed; with the flag alone the page falls back to
    // m_Packages.
    const bool multi = m_bMultiSelect && m_pMultiProp;
    m_list->clear();
    if (m_pProjectPackages)
        for (const auto& package : *m_pProjectPackages) {
            auto* item = new QListWidgetItem(ToQt(package->m_strID), m_list);
            // Only the mode for several entries lets the user click through to the third,
            // indeterminate state, which means "leave this package on some of the entries".
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable | (multi ? Qt::ItemIsUserTristate : Qt::NoItemFlags));
            // The tests run from strongest to weakest, so a name found in both m_InEvery and
            // m_InSome shows as checked.
            Qt::CheckState state = Qt::Unchecked;
            if (!multi && Holds(m_Packages, package->m_strID))
                state = Qt::Checked;
            else if (multi && Holds(m_pMultiProp->m_InEvery, package->m_strID))
                state = Qt::Checked;
            else if (multi && Holds(m_pMultiProp->m_InSome, package->m_strID))
                state = Qt::PartiallyChecked;
            item->setCheckState(state);
        }
    UpdateButtons();
    return true;
}

void CFilePropPackages::UpdateButtons() {
    bool allChecked = true, allClear = true;
    for (int row = 0; row < m_list->count(); ++row) {
        // A partly checked row clears both flags, so it keeps both buttons enabled. With one row
        // checked and one unchecked both are enabled too; with every row checked, Select All is
        // disabled.
        const Qt::CheckState state = m_list->item(row)->checkState();
        allChecked = allChecked && state == Qt::Checked;
        allClear = allClear && state == Qt::Unchecked;
    }
    // An empty list leaves both buttons enabled.
    const bool empty = m_list->count() == 0;
    m_selectAll->setEnabled(empty || !allChecked);
    m_deselectAll->setEnabled(empty || !allClear);
}

void CFilePropPackages::SetAll(bool check) {
    // Indeterminate rows are overwritten as well, so after this no package is left on just some of
    // the entries.
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    UpdateButtons();
}

bool CFilePropPackages::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        QListWidgetItem* item = m_list->itemAt(point);
        // Clicks at x 0 to 16 are left to the list's own check box handling, as toggling here too
        // would change the state twice. From 17 on, a double click on the row toggles it.
        if (item && point.x() > kCheckBoxWidth) {
            // An indeterminate row becomes checked, like an unchecked one.
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
    }
    return CPropertyPage::eventFilter(watched, event);
}

void CFilePropPackages::OnOK() {
    if (!IsCreated())
        return;
    const bool multi = m_bMultiSelect && m_pMultiProp;
    // Only the store of the current mode is emptied; the other keeps its contents.
    if (multi) {
        m_pMultiProp->m_InEvery.clear();
        m_pMultiProp->m_InSome.clear();
    } else {
        m_Packages.clear();
    }
    // The names are rebuilt from the rows, so they end up in list order. In the mode for several
    // entries, an unchecked package goes into neither list.
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        const std::string name = FromQt(item->text());
        if (item->checkState() == Qt::Checked)
            (multi ? m_pMultiProp->m_InEvery : m_Packages).push_back(name);
        else if (multi && item->checkState() == Qt::PartiallyChecked)
            m_pMultiProp->m_InSome.push_back(name);
    }
}
