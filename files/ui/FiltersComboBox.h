// The Filters toolbar's combo box: the filter names in list order; choosing one makes it the
// document's current filter.
#pragma once

#include <QComboBox>

class CDesignDoc;

class CFiltersComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CFiltersComboBox(CDesignDoc& doc, QWidget* parent = nullptr);
    // Refills the names from the document's filters and shows the current one.
    void Fill();

signals:
    // A filter was chosen; the main window updates the views when filtering is on.
    void filterChosen(const QString& name);

private:
    void OnActivated(int index);

    CDesignDoc& m_doc;
};
