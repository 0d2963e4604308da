// The Uninstall Settings sheet: filling its pages from the project's uninstall record, storing
// them back after OK, and the whole command. Cancel puts the Create uninstall switch back.
#pragma once

class CAppearanceBGWindowPage;
class CDesignDoc;
class CUninstallData;
class CUninstallBasicSettingsPage;
class CUninstallControlPanelPage;
class CUninstallShortcutPage;
class CUninstallLogsPage;
class QWidget;

struct CUninstallPages {
    CUninstallBasicSettingsPage* settings;
    CUninstallControlPanelPage* controlPanel;
    CUninstallShortcutPage* shortcut;
    CUninstallLogsPage* logs;
    // The uninstaller's background window, in uninstall mode; may be null.
    CAppearanceBGWindowPage* background = nullptr;
};

void FillUninstallPages(const CUninstallData& data, const CUninstallPages& pages);
// The one-byte fields are narrowed back to one byte.
void StoreUninstallPages(CUninstallData& data, const CUninstallPages& pages);
// Shows the sheet at PAGE; after OK stores the pages, records an undo state and marks the
// project modified. Returns IDOK or IDCANCEL.
int ShowUninstallSettings(CDesignDoc& doc, int page = 0, QWidget* parent = nullptr);
