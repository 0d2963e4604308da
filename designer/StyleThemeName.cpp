/*
 * Registers a callback that asks for a theme name in a modal dialog; Cancel returns false and
 * leaves the caller's name untouched.
 */
#include "designer/StyleThemeName.h"

#include "platform/qt/Dialog.h"
#include "screenedit/ui/ScreenPropsStyle.h"
#include "settings/projectsettings/ui/NewThemeName.h"

void InstallStyleThemeNameAsker() {
    SetThemeNameAsker([](QWidget* parent, std::string& name) {
        CNewThemeName dialog(parent);
        if (dialog.DoModal() != IDOK)
            return false;
        name = dialog.m_strThemeName;
        return true;
    });
}
