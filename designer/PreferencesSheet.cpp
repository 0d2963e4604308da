/*
 * Loads the stored preferences, copies them into the pages and runs these in one dialog; only OK
 * applies them back, with their effects.
 */
#include "designer/PreferencesSheet.h"

#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"
#include "settings/ui/PreferencesPages.h"
#include "settings/ui/SAPrefsDialog.h"

#include <algorithm>
#include <vector>

bool ShowPreferences(CDesignDoc& document, int& page, CPreferencesEffects& effects, QWidget* parent) {
    CPreferences& prefs = document.m_Preferences;
    // The Options page shows the file-destination answer held before the file is read again.
    CPreferencesPages pages(prefs.FileDestinationOption);
    prefs.Load();
    pages.CopyFrom(prefs, document.m_LanguageMap);
    // Positions in this list are the page numbers callers pass and get back: 4 opens Options, and
    // OK on Drop returns 5. A page inserted in the middle shifts the numbers after it.
    const std::vector<CSAPrefsSubDlg*> order = {
        &pages.build,       &pages.codeSigning, &pages.document,     &pages.files,         &pages.options,
        &pages.drop,        &pages.languages,   &pages.environment,  &pages.folders,       &pages.scriptEditor,
        &pages.spellChecking, &pages.startup,   &pages.updates};
    CSAPrefsDialog dialog(parent);
    dialog.setWindowTitle("Preferences");
    pages.AddTo(dialog);
    if (page >= 0 && size_t(page) < order.size())
        dialog.SetStartPage(order[size_t(page)]);
    if (dialog.DoModal() != IDOK)
        return false;
    // A current page missing from the list leaves page unchanged.
    const auto shown = std::find(order.begin(), order.end(), dialog.GetCurrentPage());
    if (shown != order.end())
        page = int(shown - order.begin());
    pages.ApplyAfterOK(prefs, effects);
    return true;
}
