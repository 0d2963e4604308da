// The type page of a List Box screen: its instructions, its items and the list's options.
#pragma once

#include "screenedit/ui/ScreenTypePage.h"

#include <map>

class QRadioButton;

class CScreenPropsListBox : public CScreenTypePage {
    Q_OBJECT
public:
    CScreenPropsListBox();

    QCheckBox* Box(int id) const;
    QRadioButton* StyleButton(int index) const { return m_style[index]; }
    QPlainTextEdit* ItemsEdit() const { return m_items; }

private:
    std::map<int, QCheckBox*> m_boxes;
    QRadioButton* m_style[2];
    QPlainTextEdit* m_items;
};
