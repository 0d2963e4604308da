/*
 * Makes the shared text group the whole page and lets the HTML button decide which files Import
 * offers first.
 */
#include "screenedit/ui/ScreenPropsScrollingText.h"

#include <QGridLayout>
#include <QRadioButton>

CScreenPropsScrollingText::CScreenPropsScrollingText()
    : CScreenPropsScrollTextBase("Scrolling Text", "SCROLLING_TEXT_PROPERTIES") {
    Content()->addWidget(TextGroup(), 0, 0);
}

bool CScreenPropsScrollingText::ImportOffersHtmlFirst() const { return TypeButton(1)->isChecked(); }
