// Tabbed property sheets. Each page edits its members through data exchange: the members go
// into the controls every time the page becomes active and come back when it is left, on
// Apply and on OK; OK then lets every page that was shown commit, Cancel lets them undo.
#pragma once

#include "platform/qt/Dialog.h"

#include <QWidget>
#include <string>
#include <vector>

class CPropertySheet;
class QPushButton;
class QTabWidget;
class QHBoxLayout;

enum : int { ID_APPLY_NOW = 12321, IDHELP = 9, ID_WIZBACK = 12323, ID_WIZNEXT = 12324, ID_WIZFINISH = 12325 };
// The wizard buttons a wizard page asks for.
enum : unsigned { PSWIZB_BACK = 0x1, PSWIZB_NEXT = 0x2, PSWIZB_FINISH = 0x4 };

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyPage(const std::string& title, QWidget* parent = nullptr);
    ~CPropertyPage() override;

    const std::string& GetTitle() const { return m_title; }
    // Whether the page has been shown (its OnInitDialog has run).
    bool IsCreated() const { return m_created; }
    CPropertySheet* GetSheet() const { return m_sheet; }

    bool UpdateData(bool saveAndValidate = true);
    // Marks the page changed: the sheet's Apply button becomes available.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_modified; }

    // Called by the sheet; pages override them.
    // Before the first activation: fills the controls from the members.
    virtual bool OnInitDialog();
    // The page becomes active: refills its controls (after the first time); false refuses.
    virtual bool OnSetActive();
    // The page is left: saves its controls; false keeps the page active.
    virtual bool OnKillActive();
    // The sheet closes with OK (after OnKillActive of the active page).
    virtual void OnOK() {}
    // Cancel was pressed while the page is active: false refuses it and the sheet stays.
    virtual bool CanCancel() { return true; }
    // The sheet closes with Cancel.
    virtual void OnCancel() {}
    // Apply: commits like OK without closing; false keeps the Apply button available.
    virtual bool OnApply();
    // Wizard buttons (a sheet in wizard mode): Back and Next return 0 to move to the page
    // before or after, -1 to stay; Finish returns false to stay.
    virtual int OnWizardBack() { return 0; }
    virtual int OnWizardNext() { return 0; }
    virtual bool OnWizardFinish() { return true; }
    // Shows the page's help topic (the sheet's Help button and F1 ask the active page); nothing
    // for a page without one.
    virtual void ShowHelp() {}

protected:
    virtual void DoDataExchange(CDataExchange&) {}

private:
    friend class CPropertySheet;
    std::string m_title;
    CPropertySheet* m_sheet = nullptr;
    bool m_created = false;
    bool m_firstSetActive = true;
    bool m_modified = false;
};

class CPropertySheet : public CDialog {
    Q_OBJECT
public:
    explicit CPropertySheet(const std::string& caption, QWidget* parent = nullptr, int selectPage = 0);
    ~CPropertySheet() override;

    // Adds a page (not owned unless it has no parent: the sheet then deletes it).
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const { return m_pages.at(size_t(index)); }
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Activates a page: the current page must let go first; false when it did not or the new
    // page refused.
    bool SetActivePage(int index);

    // The sheet's buttons by id (IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP); null when absent.
    QPushButton* GetButton(int id) const;
    // Shows or hides the Apply button (before the sheet is shown).
    void SetApplyButton(bool shown);
    // Shows or hides the Help button, hidden at first (before the sheet is shown).
    void SetHelpButton(bool shown);

    // Wizard mode (before the sheet is shown): the pages follow one another without tabs, with
    // Back, Next and Finish in place of OK and Apply; Finish ends the sheet with ID_WIZFINISH.
    void SetWizardMode();
    bool IsWizardMode() const { return m_wizard; }
    // Which wizard buttons are offered (PSWIZB_ flags): Back is enabled or not, Finish takes
    // Next's place when Next is not asked for.
    void SetWizardButtons(unsigned flags);
    unsigned GetWizardButtons() const { return m_wizardButtons; }

    QTabWidget* GetTabControl() const { return m_tabs; }
    // Runs OK, Cancel or Apply as their buttons do.
    void PressButton(int id);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Apply: true when every shown page accepted it.
    virtual bool OnApplyNow();
    // Help button: the active page's help, unless a derived sheet handles it.
    virtual void OnHelp();
    // F1 that no control took, wherever the focus is (the tabs, the buttons): the active page
    // answers it as if the focus were inside it, and when it does not, the sheet's help does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class CPropertyPage;
    void OnTabChanged(int index);
    // A page that is being destroyed leaves the sheet; the next page becomes active if it was.
    void ForgetPage(CPropertyPage* page);
    void ActivateInitialPage();

    QTabWidget* m_tabs;
    QHBoxLayout* m_buttonRow;
    std::vector<CPropertyPage*> m_pages;
    int m_initialPage;
    int m_activeIndex = -1;
    bool m_switching = false;
    bool m_passingHelpKey = false;
    bool m_wizard = false;
    unsigned m_wizardButtons = 0;
};
