// The type page of a Select Install Folder screen: its texts, the default folder of each language,
// the session variable that receives the folder (one for every language), and which of the
// space texts, the folder box and the Browse button are shown or enabled.
#pragma once

#include "screenedit/ui/ScreenTypePage.h"

#include <map>

class CVRKEdit;

class CScreenPropsInstallFolder : public CScreenTypePage {
    Q_OBJECT
public:
    CScreenPropsInstallFolder();

    QCheckBox* Box(int id) const;
    CVRKEdit* Edit(int id) const;

private:
    std::map<int, QCheckBox*> m_boxes;
    std::map<int, CVRKEdit*> m_edits;
};
