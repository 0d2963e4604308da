// The type page of a Static Text screen: its body text and its heading, which can be hidden.
#pragma once

#include "screenedit/ui/ScreenTypePage.h"

class CVRKEdit;

class CScreenPropsStaticText : public CScreenTypePage {
    Q_OBJECT
public:
    CScreenPropsStaticText();

    QPlainTextEdit* BodyEdit() const { return m_body; }
    QCheckBox* ShowHeadingBox() const { return m_showHeading; }
    CVRKEdit* HeadingEdit() const { return m_heading; }

private:
    QPlainTextEdit* m_body;
    QCheckBox* m_showHeading;
    CVRKEdit* m_heading;
};
