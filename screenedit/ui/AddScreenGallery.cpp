/*
 * This dialog lists gallery screens and returns the file paths of those the user picks. The
 * constructor only builds and connects the widgets; entries are loaded in OnInitDialog, so the
 * caller has to set m_nFilter before the dialog is initialised. m_entries owns the loaded screens,
 * and each list item carries a plain pointer to its entry, which both the selection handler and
 * OnOK use. The chosen paths are in m_result once OK has been accepted.
 */
#include "screenedit/ui/AddScreenGallery.h"

#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/ScreenPreviewWindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CAddScreenGallery::CAddScreenGallery(CDesignDoc& document, bool whileInstalling, QWidget* parent)
    : CDialog(parent), m_document(document), m_whileInstalling(whileInstalling) {
    setWindowTitle(QStringLiteral("Screen Gallery"));
    m_list = new QListWidget(this);
    // Sorting means that a row number is no index into m_entries, which is why each item keeps a
    // pointer to its entry.
    m_list->setSortingEnabled(true);
    // Several rows can be selected even when m_bSingleSelection is set; that rule is applied in
    // OnOK.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* descriptionBox = new QGroupBox(QStringLiteral("Description"), this);
    m_description = new QLabel(descriptionBox);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(descriptionBox))->addWidget(m_description);
    auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    m_thumbnail = new CScreenPreviewWindow(previewBox);
    m_thumbnail->setMinimumSize(320, 260);
    (new QVBoxLayout(previewBox))->addWidget(m_thumbnail);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Screens:"), this), 0, 0);
    layout->addWidget(m_list, 1, 0);
    layout->addWidget(descriptionBox, 2, 0);
    layout->addWidget(previewBox, 0, 1, 3, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { m_document.m_HelpTopics.ShowTopic("SCREEN_GALLERY"); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CAddScreenGallery::OnSelectionChanged);
    // A double click takes the same path as the OK button, including its checks on the selection.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_list->currentItem())
            OnOK();
    });
}

CAddScreenGallery::~CAddScreenGallery() = default;

bool CAddScreenGallery::OnInitDialog() {
    CDialog::OnInitDialog();
    m_entries = LoadScreenGallery(m_document, m_nFilter, m_whileInstalling);
    for (const auto& entry : m_entries) {
        auto* item = new QListWidgetItem(ToQt(entry->m_strName));
        // The pointer is valid as long as m_entries holds the entry, so loading the entries again
        // would require refilling the list as well.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(entry.get())));
        m_list->addItem(item);
    }
    m_list->clearSelection();
    if (m_list->count()) {
        m_list->setCurrentRow(0);
        m_list->item(0)->setSelected(true);
    }
    // Fills in the description and thumbnail for the first row; with no entries it returns at once
    // and both stay blank.
    OnSelectionChanged();
    return true;
}

// Shows one entry even when several are selected. Clearing the selection leaves the last
// description and thumbnail in place.
void CAddScreenGallery::OnSelectionChanged() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // The first selected in list order.
    QListWidgetItem* first = selected.front();
    // The order of selectedItems is not the list order, so the lowest row is searched for.
    for (QListWidgetItem* item : selected)
        if (m_list->row(item) < m_list->row(first))
            first = item;
    const auto* entry = static_cast<CScreenGalleryData*>(first->data(Qt::UserRole).value<void*>());
    m_description->setText(ToQt(entry->m_strDescription));
    m_thumbnail->ShowScreen(entry->m_pScreen.get());
}

void CAddScreenGallery::OnOK() {
    // Cleared first, so a refused OK leaves no paths from an earlier attempt. Both refusals return
    // before CDialog::OnOK, which keeps the dialog open.
    m_result.clear();
    std::vector<int> rows;
    for (QListWidgetItem* item : m_list->selectedItems())
        rows.push_back(m_list->row(item));
    if (rows.empty()) {
        ShowMessage("Select a screen to add.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (rows.size() > 1 && m_bSingleSelection) {
        ShowMessage("Select only one screen.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Puts the rows in list order whatever order they were selected in: rows 4 and 1 give the path
    // of row 1 first.
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        m_result.push_back(
            static_cast<CScreenGalleryData*>(m_list->item(row)->data(Qt::UserRole).value<void*>())->m_strPath);
    CDialog::OnOK();
}
