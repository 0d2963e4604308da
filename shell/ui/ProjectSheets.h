// The project's property sheets and tool dialogs that the design window's commands open. Their
// pages live in folders above the window, so the program installs them; a sheet that nothing
// provides leaves its commands disabled.
#pragma once

class CDesignDoc;
class QWidget;

class CProjectSheets {
public:
    enum Sheet {
        none = -1,
        projectSettings,
        screens,
        actions,
        packages,
        languages,
        resources,
        uninstallSettings,
        uninstallScreens,
        uninstallActions,
        buildSettings,
        fileProperties,
        preferences,
        projectReport,
        scanFileDependencies,
        scanVBProject,
        customize,
        sheetCount
    };

    virtual ~CProjectSheets() = default;
    // Whether the sheet is there with the page (a sheet may lack a page that is not built).
    virtual bool Provides(Sheet sheet, int page) const = 0;
    // Runs SHEET modally at PAGE; true when it ended with OK, and then PAGE is the page that
    // was showing.
    virtual bool Show(Sheet sheet, int& page, CDesignDoc& document, QWidget* parent) = 0;
};
