/*
 * Shows the document's filter names and, when the user picks one, stores it as the document's
 * current filter and then signals it.
 */
#include "files/ui/FiltersComboBox.h"

#include "model/document/DesignDoc.h"
#include "platform/qt/QtText.h"

CFiltersComboBox::CFiltersComboBox(CDesignDoc& doc, QWidget* parent) : QComboBox(parent), m_doc(doc) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::activated, this, &CFiltersComboBox::OnActivated);
}

void CFiltersComboBox::Fill() {
    // clear and addItem change the current index, so signals stay blocked until Fill returns.
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& filter : m_doc.m_Filters.GetFilters())
        addItem(ToQt(filter->m_strName));
    const CVRKFilesFilter* current = m_doc.m_Filters.FindFilter(m_doc.m_strCurrentFilter);
    // Index -1 shows no name when no filter is current.
    setCurrentIndex(current ? int(m_doc.m_Filters.GetFilters().Find(current)) : -1);
}

void CFiltersComboBox::OnActivated(int index) {
    const QString name = itemText(index);
    if (name.isEmpty())
        return;
    m_doc.m_strCurrentFilter = FromQt(name);
    emit filterChosen(name);
}
