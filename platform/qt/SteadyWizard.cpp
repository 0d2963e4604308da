/*
 * Measures all pages first, then gives each the largest width and height found.
 */
#include "platform/qt/SteadyWizard.h"

#include <QWizard>
#include <QWizardPage>

void HoldWizardSize(QWizard* wizard) {
    QSize largest;
    for (int id : wizard->pageIds()) {
        QWizardPage* page = wizard->page(id);
        // The style has to be applied before the hints are asked for, since it can change them.
        page->ensurePolished();
        largest = largest.expandedTo(page->sizeHint()).expandedTo(page->minimumSizeHint());
    }
    for (int id : wizard->pageIds())
        wizard->page(id)->setMinimumSize(largest);
}
