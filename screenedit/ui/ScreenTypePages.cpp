/*
 * Supplies the factories the screen property sheet uses to make its pages: a map from screen type
 * number to type page, and a single factory for the Style page. Each call of a factory allocates a
 * new page and points it at the given screen, so the screen has to outlive the page. The map is
 * built afresh on each call, so a caller can change its copy freely.
 */
#include "screenedit/ui/ScreenTypePages.h"

#include "screenedit/ui/ScreenPropsInstallFolder.h"
#include "screenedit/ui/ScreenPropsLicenseAgreement.h"
#include "screenedit/ui/ScreenPropsListBox.h"
#include "screenedit/ui/ScreenPropsProgressBars.h"
#include "screenedit/ui/ScreenPropsScrollingText.h"
#include "screenedit/ui/ScreenPropsScrollingTextProgress.h"
#include "screenedit/ui/ScreenPropsSelectPackages.h"
#include "screenedit/ui/ScreenPropsShortcutFolder.h"
#include "screenedit/ui/ScreenPropsStaticText.h"
#include "screenedit/ui/ScreenPropsStyle.h"
#include "screens/VRKScreenBase.h"

namespace {

template <class TPage>
ScreenPageFactory MakePage() {
    return [](CVRKScreenBase& screen) -> CPropertyPage* {
        auto* page = new TPage;
        page->m_pScreen = &screen;
        return page;
    };
}

} // namespace

std::map<int, ScreenPageFactory> BuiltInScreenTypePages() {
    return {
        {100, MakePage<CScreenPropsStaticText>()},
        {105, MakePage<CScreenPropsScrollingText>()},
        {110, MakePage<CScreenPropsInstallFolder>()},
        {115, MakePage<CScreenPropsShortcutFolder>()},
        {125, MakePage<CScreenPropsLicenseAgreement>()},
        {130, MakePage<CScreenPropsProgressBars>()},
        {145, MakePage<CScreenPropsSelectPackages>()},
        {155, MakePage<CScreenPropsScrollingTextProgress>()},
        {160, MakePage<CScreenPropsListBox>()},
    };
}

ScreenPageFactory BuiltInScreenStylePage() {
    return [](CVRKScreenBase& screen) -> CPropertyPage* {
        auto* page = new CScreenPropsStyle;
        // Points into the screen: the page works on the screen's own style, not on a copy.
        page->m_pStyleData = &screen.GetStyle();
        page->m_pScreen = &screen;
        return page;
    };
}
