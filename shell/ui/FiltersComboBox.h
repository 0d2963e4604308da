// The Filters toolbar's combo box: choosing a filter makes it the document's current filter.
// The main window fills it (CMainFrame::FillFiltersCombo).
#pragma once

#include <QComboBox>

class CDesignDoc;

class CFiltersComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CFiltersComboBox(CDesignDoc& doc, QWidget* parent = nullptr);

signals:
    // A filter was chosen; the main window updates the views when filtering is on.
    void filterChosen(const QString& name);

private:
    void OnActivated(int index);

    CDesignDoc& m_doc;
};
