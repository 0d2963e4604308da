// Opens the "Screen Properties" sheet of one screen: its type page, the Attributes page, the
// Style page and the page of its event scripts. The pages change the screen itself; a
// snapshot taken before the sheet opens puts everything back when it is cancelled.
//
// The type pages, the Style page and the script page live with the folders that build them:
// they register here, and a sheet opens without a page that nobody registered.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CPropertyPage;
class CVRKScreenBase;
class QWidget;

// Makes a page for a screen (owned by the caller); null when it has none for it.
using ScreenPageFactory = std::function<CPropertyPage*(CVRKScreenBase& screen)>;
// The type page of a screen type; an empty factory takes the registration away.
void RegisterScreenTypePage(int type, ScreenPageFactory factory);
// The event-script page's registration returns the one it replaces.
ScreenPageFactory RegisterScreenEventsPage(ScreenPageFactory factory);

class CScreenPropertiesDisplayer {
public:
    CScreenPropertiesDisplayer() = default;
    virtual ~CScreenPropertiesDisplayer() = default;

    // 1 for OK, 2 for Cancel (at once for no screen). After Cancel the screen is as it was.
    int Show(CVRKScreenBase* screen, QWidget* parent);
    // The pages of the screen (owned by the caller); null for a type that has none.
    CPropertyPage* CreateTypePage(CVRKScreenBase& screen);
    CPropertyPage* CreateAttributesPage(CVRKScreenBase& screen);

    // The Screen IDs of every screen of the screen's list, itself included.
    std::vector<std::string> m_namesInUse;
};
