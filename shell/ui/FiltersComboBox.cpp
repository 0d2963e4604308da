/*
 * Stores the picked filter's name in the document before announcing it, so receivers read the new
 * one.
 */
#include "shell/ui/FiltersComboBox.h"

#include "model/document/DesignDoc.h"
#include "platform/qt/QtText.h"

CFiltersComboBox::CFiltersComboBox(CDesignDoc& doc, QWidget* parent) : QComboBox(parent), m_doc(doc) {
    // The activated signal comes only from the user, so filling the box changes nothing.
    connect(this, &QComboBox::activated, this, &CFiltersComboBox::OnActivated);
}

void CFiltersComboBox::OnActivated(int index) {
    const QString name = itemText(index);
    if (name.isEmpty())
        return;
    m_doc.m_strCurrentFilter = FromQt(name);
    emit filterChosen(name);
}
