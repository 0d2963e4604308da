// The type page of a Progress Bars screen: the instructions and, for each of the two bars, its
// prompt, status text and bar, each shown or hidden, with the bar's text and look.
#pragma once

#include "screenedit/ui/ScreenTypePage.h"

#include <map>

class CScreenPropsProgressBars : public CScreenTypePage {
    Q_OBJECT
public:
    CScreenPropsProgressBars();

    QCheckBox* Box(int id) const;
    QWidget* Control(int id) const;

private:
    std::map<int, QWidget*> m_controls;
};
