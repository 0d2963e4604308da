#include "shell/ui/MainTabbedView.h"

#include "model/document/DesignDoc.h"
#include "platform/qt/QtText.h"

#include <QTreeWidget>

CMainTabbedView::CMainTabbedView(CDesignDoc& document, QWidget* parent) : QTabWidget(parent), m_doc(document) {
    const char* const labels[2] = {"Archive", "External"};
    for (int kind : {archiveFiles, externalFiles}) {
        auto* list = new QTreeWidget;
        list->setObjectName(labels[kind]);
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setHeaderLabels({tr("File"), tr("Size")});
        connect(list, &QTreeWidget::itemSelectionChanged, this, &CMainTabbedView::SelectionChanged);
        m_lists[kind] = list;
        addTab(list, tr(labels[kind]));
    }
    connect(this, &QTabWidget::currentChanged, this, &CMainTabbedView::SelectionChanged);
    setCurrentIndex(archiveFiles);
    Refill();
}

void CMainTabbedView::Refill() {
    const CObjectList<CSetupFileData>* files[2] = {&m_doc.m_ArchiveFiles, &m_doc.m_ExternalFiles};
    for (int kind : {archiveFiles, externalFiles}) {
        m_lists[kind]->clear();
        for (size_t i = 0; i < files[kind]->GetCount(); ++i) {
            const CSetupFileData& file = *(*files[kind])[i];
            auto* item = new QTreeWidgetItem(m_lists[kind], {ToQt(file.FileName), QString::number(file.Size)});
            item->setData(1, Qt::UserRole, double(file.Size));
        }
    }
    emit SelectionChanged();
}

CMainTabbedView::SelectionStats CMainTabbedView::GetSelectionStats() const {
    SelectionStats stats;
    for (const QTreeWidgetItem* item : m_lists[currentIndex()]->selectedItems()) {
        stats.count += 1;
        stats.size += item->data(1, Qt::UserRole).toDouble();
    }
    return stats;
}

int CMainTabbedView::GetItemCount() const {
    return m_lists[currentIndex()]->topLevelItemCount();
}
