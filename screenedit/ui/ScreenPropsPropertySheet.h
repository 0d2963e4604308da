// The "Screen Properties" sheet: the pages of one screen, a Preview button that shows the
// screen as it stands with the pages' changes, and Help for the active page.
#pragma once

#include "platform/qt/PropertySheet.h"

class CVRKScreenBase;
class QPushButton;

// A page of the sheet that has a help topic: the sheet's Help button shows it.
class CScreenPropsHelp {
public:
    virtual ~CScreenPropsHelp() = default;
    virtual void ShowHelp() = 0;
};

class CScreenPropsPropertySheet : public CPropertySheet {
    Q_OBJECT
public:
    CScreenPropsPropertySheet(const std::string& caption, QWidget* parent, int selectPage);

    // The screen the Preview button shows (not owned).
    void SetScreen(CVRKScreenBase* screen) { m_pScreen = screen; }
    QPushButton* GetPreviewButton() const { return m_preview; }

protected:
    void OnHelp() override;

private:
    void OnPreview();

    CVRKScreenBase* m_pScreen = nullptr;
    QPushButton* m_preview;
};
