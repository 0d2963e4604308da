// The property sheet behind every tabbed properties window: resizable, remembering its size and
// place in the profile under a name made from its caption, fitted to the work area the first
// time, with an Apply button whose caption has no mnemonic.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <string>

class CQNResizePropSheet : public CPropertySheet {
    Q_OBJECT
public:
    CQNResizePropSheet();
    // firstWidth and firstHeight size the first show when no placement was stored; -1 keeps
    // the sheet's own size. The resize flags are accepted for callers written against them:
    // every page grows with the sheet.
    CQNResizePropSheet(const std::string& caption, QWidget* parent = nullptr, int selectPage = 0,
                       unsigned resizeFlags = 0, int firstWidth = -1, int firstHeight = -1);

    // The name the placement is kept under; the caption with "_" for every space unless set
    // before the sheet is first shown.
    std::string m_strPlacementName;
    // Index of the page that was active when the sheet closed.
    int m_nLastActivePage = 0;
    int m_nFirstWidth = -1;
    int m_nFirstHeight = -1;

protected:
    bool OnInitDialog() override;
    void done(int result) override;
};
