#include "designer/ScreenPageDialogs.h"

#include "codeedit/ui/ScreenEventsPage.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/Dialog.h"
#include "screenedit/ScreenAttributes.h"
#include "screenedit/ui/ScreenPropertiesDisplayer.h"
#include "screenedit/ui/ScreenPropsSelectPackages.h"
#include "screenedit/ui/ScreenPropsStyle.h"
#include "screens/VRKScreenBase.h"
#include "settings/projectsettings/ui/AppearanceThemePage.h"
#include "settings/projectsettings/ui/NewThemeName.h"
#include "settings/resources/ui/PackagePropertiesDlg.h"

void InstallScreenPageDialogs() {
    SetThemeNameAsker([](QWidget* parent, std::string& name) {
        CNewThemeName dialog(parent);
        if (dialog.DoModal() != IDOK)
            return false;
        name = dialog.m_strThemeName;
        return true;
    });
    // The tree keeps the package's ID, so the dialog may not change it.
    SetPackageDialogRunner([](QWidget* parent, CVRKPackage& package) {
        CPackagePropertiesDlg dialog(parent, CDesignDoc::GetCurrent());
        dialog.m_pPackage = &package;
        dialog.m_bIDEditable = false;
        return dialog.DoModal() == IDOK;
    });
    // Every screen's sheet ends with its event scripts, whose help is that of the screen's type.
    RegisterScreenEventsPage([](CVRKScreenBase& screen) -> CPropertyPage* {
        return new CScreenEventsPage(screen, GetScreenEventsHelpTopic(screen.GetType()));
    });
    // The theme page's Edit shows a theme's style on the screens' own Style page.
    RegisterThemeStylePage([](CStyleData& style, CVRKScreenBase* sample, const std::string& themeName,
                              const std::string& themeFolder) -> CPropertyPage* {
        auto* page = new CScreenPropsStyle;
        page->m_pStyleData = &style;
        page->m_pScreen = sample;
        page->m_bThemeMode = true;
        page->m_strThemeName = themeName;
        page->m_strThemeFolder = themeFolder;
        return page;
    });
}
