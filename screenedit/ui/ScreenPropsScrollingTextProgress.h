// The type page of a Scrolling Text Progress screen: the instructions above and below its text.
#pragma once

#include "screenedit/ui/ScreenTypePage.h"

class CScreenPropsScrollingTextProgress : public CScreenTypePage {
    Q_OBJECT
public:
    CScreenPropsScrollingTextProgress();

    QPlainTextEdit* TopEdit() const { return m_top; }
    QPlainTextEdit* BottomEdit() const { return m_bottom; }

private:
    QPlainTextEdit* m_top;
    QPlainTextEdit* m_bottom;
};
