// The "Screen Properties" sheet: the pages of one screen, a Preview button that shows the
// screen as it stands with the pages' changes, and Help for the active page. Its size and
// place are kept under "ScreenProperties".
#pragma once

#include "common/ui/QNResizePropSheet.h"

class CVRKScreenBase;
class QPushButton;

class CScreenPropsPropertySheet : public CQNResizePropSheet {
    Q_OBJECT
public:
    CScreenPropsPropertySheet(const std::string& caption, QWidget* parent, int selectPage);

    // The screen the Preview button shows (not owned).
    void SetScreen(CVRKScreenBase* screen) { m_pScreen = screen; }
    QPushButton* GetPreviewButton() const { return m_preview; }
    // Whether a preview is showing (a second one is refused meanwhile).
    bool IsPreviewing() const { return m_bBusy; }

private:
    void OnPreview();

    CVRKScreenBase* m_pScreen = nullptr;
    QPushButton* m_preview;
    bool m_bBusy = false;
};
