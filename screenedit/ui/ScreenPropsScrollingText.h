// The type page of a Scrolling Text screen: its text, per language from a file or given now,
// plain or HTML.
#pragma once

#include "screenedit/ui/ScreenPropsScrollTextBase.h"

class CScreenPropsScrollingText : public CScreenPropsScrollTextBase {
    Q_OBJECT
public:
    CScreenPropsScrollingText();

protected:
    bool ImportOffersHtmlFirst() const override;
};
