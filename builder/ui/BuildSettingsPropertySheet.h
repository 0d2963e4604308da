// The Build Settings sheet: five pages that edit the project's build configurations in place.
// ShowBuildSettings keeps a copy of the configurations while the sheet is open: Cancel puts it
// back, OK applies the recorded renames and removals to every item's configuration list,
// records an undo state and marks the project modified.
#pragma once

#include "builder/ui/BuildSettingsPage.h"
#include "common/ui/QNResizePropSheet.h"

#include <functional>

class CDesignDoc;

class CBuildSettingsPropertySheet : public CQNResizePropSheet {
    Q_OBJECT
public:
    // The five pages over CONTEXT's configurations, the first active at first.
    CBuildSettingsPropertySheet(CBuildSettingsContext& context, QWidget* parent = nullptr, int firstPage = 0);

    CBuildSettingsContext& GetContext() const { return m_context; }
    CBuildSettingsPage* GetSettingsPage(int index) const;

private:
    CBuildSettingsContext& m_context;
};

// Opens the sheet over the document's configurations; returns IDOK or IDCANCEL (IDCANCEL at
// once, after its message, for a project without configurations). AFTEROK runs after the
// configuration lists were updated (the views refresh there).
int ShowBuildSettings(CDesignDoc& doc, QWidget* parent = nullptr, const std::function<void()>& afterOK = {});
