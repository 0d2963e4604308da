/*
 * Runs several pages inside one dialog, as tabs or as wizard steps. The sheet keeps its pages in
 * tab order, and the active index counts in both lists, -1 standing for no active page. Changes of
 * page go through SetActivePage, whether they come from a tab click, a wizard button or the loss
 * of the active page: the old page saves and may refuse, then the new one loads and may refuse.
 * Tab signals are blocked wherever the sheet itself alters the tabs, so that only the user's
 * clicks reach OnTabChanged.
 */
#include "platform/qt/PropertySheet.h"

#include "platform/qt/MnemonicLabels.h"

#include "platform/qt/QtText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

CPropertyPage::CPropertyPage(const std::string& title, QWidget* parent) : QWidget(parent), m_title(title) {}

CPropertyPage::~CPropertyPage() {
    // Leave the sheet while this is still a page: once only the QWidget part is left, its
    // removal from the tabs would make the sheet activate and call into a destroyed page.
    if (m_sheet)
        m_sheet->ForgetPage(this);
}

// Returns false only when DoDataExchange throws CDataExchangeFailure; other exceptions pass
// through. The message comes before the focus change, so the user ends up in the control that
// failed, if the failure names one.
bool CPropertyPage::UpdateData(bool saveAndValidate) {
    CDataExchange dx(saveAndValidate);
    try {
        DoDataExchange(dx);
    } catch (const CDataExchangeFailure& failure) {
        ShowMessage(failure.what(), m_sheet ? FromQt(m_sheet->windowTitle()) : m_title, MB_OK | MB_ICONEXCLAMATION);
        if (failure.m_control)
            failure.m_control->setFocus();
        return false;
    }
    return true;
}

void CPropertyPage::SetModified(bool changed) {
    m_modified = changed;
    if (!m_sheet)
        return;
    if (QPushButton* apply = m_sheet->GetButton(ID_APPLY_NOW)) {
        // The button follows all pages, not just this one: with two pages modified, clearing the
        // flag of one leaves Apply enabled for the other.
        bool any = false;
        for (CPropertyPage* page : m_sheet->m_pages)
            any = any || page->m_modified;
        apply->setEnabled(any);
    }
}

bool CPropertyPage::OnInitDialog() {
    return UpdateData(false);
}

bool CPropertyPage::OnSetActive() {
    // OnInitDialog has filled the controls just before the first activation, so a second load is
    // skipped; later activations reload from the members.
    if (m_firstSetActive) {
        m_firstSetActive = false;
        return true;
    }
    return UpdateData(false);
}

bool CPropertyPage::OnKillActive() {
    return UpdateData(true);
}

bool CPropertyPage::OnApply() {
    // A page that overrides only OnOK thus commits on Apply as well.
    OnOK();
    return true;
}

CPropertySheet::CPropertySheet(const std::string& caption, QWidget* parent, int selectPage)
    : CDialog(parent), m_tabs(new QTabWidget(this)), m_buttonRow(new QHBoxLayout), m_initialPage(selectPage) {
    setWindowTitle(ToQt(caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(m_buttonRow);
    m_buttonRow->addStretch(1);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{ID_WIZBACK, "< &Back"}, {ID_WIZNEXT, "&Next >"}, {ID_WIZFINISH, "Finish"}, {IDOK, "OK"},
                   {IDCANCEL, "Cancel"},      {ID_APPLY_NOW, "&Apply"},  {IDHELP, "Help"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(tr(b.text), this);
        // GetButton finds the buttons by this property, so it must be set before the calls below
        // the loop.
        button->setProperty("vrkControlId", b.id);
        // Otherwise Enter would press whichever button has the focus instead of the default one.
        button->setAutoDefault(false);
        m_buttonRow->addWidget(button);
        // The lambda outlives the local table, so it captures a copy of the id and not the loop's
        // reference.
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { PressButton(id); });
    }
    GetButton(IDOK)->setDefault(true);
    GetButton(ID_APPLY_NOW)->setEnabled(false);
    GetButton(IDHELP)->hide();
    for (int id : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH})
        GetButton(id)->hide();
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnTabChanged);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    page->m_sheet = this;
    m_pages.push_back(page);
    // The first tab added becomes current and would signal it, activating a page before the dialog
    // is initialized.
    const QSignalBlocker block(m_tabs);
    m_tabs->addTab(page, ToQt(page->GetTitle()));
}

CPropertySheet::~CPropertySheet() {
    // The pages die after the sheet's own part, as children of its widget: they must no
    // longer reach back into it.
    disconnect(m_tabs, nullptr, this, nullptr);
    for (CPropertyPage* page : m_pages)
        page->m_sheet = nullptr;
}

void CPropertySheet::ForgetPage(CPropertyPage* page) {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    if (found == m_pages.end())
        return;
    const int index = int(found - m_pages.begin());
    m_pages.erase(found);
    {
        // Removing the current tab selects another one; its signal would reach SetActivePage while
        // m_activeIndex still counts the erased page.
        const QSignalBlocker block(m_tabs);
        m_tabs->removeTab(m_tabs->indexOf(page));
    }
    if (m_activeIndex == index) {
        // With no active page, SetActivePage won't call OnKillActive on the dying page or take the
        // index for already active. Of three pages, losing active page 2 activates min(2, 1) = 1;
        // losing page 0 instead only lowers the active index to 1.
        m_activeIndex = -1;
        if (!m_pages.empty())
            SetActivePage(std::min(index, GetPageCount() - 1));
    } else if (m_activeIndex > index) {
        --m_activeIndex;
    }
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return m_activeIndex >= 0 ? m_pages[size_t(m_activeIndex)] : nullptr;
}

int CPropertySheet::GetActiveIndex() const {
    return m_activeIndex;
}

QPushButton* CPropertySheet::GetButton(int id) const {
    // The search also covers buttons inside the pages. One without the property reads as 0, so 0
    // can't serve as an id.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->property("vrkControlId").toInt() == id)
            return button;
    return nullptr;
}

void CPropertySheet::SetApplyButton(bool shown) {
    GetButton(ID_APPLY_NOW)->setVisible(shown);
}

void CPropertySheet::SetHelpButton(bool shown) {
    GetButton(IDHELP)->setVisible(shown);
}

void CPropertySheet::SetWizardMode() {
    m_wizard = true;
    m_tabs->tabBar()->hide();
    GetButton(IDOK)->hide();
    GetButton(ID_APPLY_NOW)->hide();
    // Needs m_wizard already set, or it would only store the flags. Back starts disabled.
    SetWizardButtons(PSWIZB_NEXT);
}

void CPropertySheet::SetWizardButtons(unsigned flags) {
    m_wizardButtons = flags;
    if (!m_wizard)
        return;
    // Back with Finish (0x5) shows Finish in place of Next; Next with Finish (0x6) keeps Next and
    // hides Finish.
    const bool finishOnly = (flags & PSWIZB_FINISH) && !(flags & PSWIZB_NEXT);
    GetButton(ID_WIZBACK)->show();
    GetButton(ID_WIZBACK)->setEnabled(flags & PSWIZB_BACK);
    GetButton(ID_WIZNEXT)->setVisible(!finishOnly);
    GetButton(ID_WIZNEXT)->setEnabled(flags & PSWIZB_NEXT);
    GetButton(ID_WIZFINISH)->setVisible(finishOnly);
    QPushButton* preferred = GetButton(finishOnly ? ID_WIZFINISH : ID_WIZNEXT);
    preferred->setDefault(true);
}

bool CPropertySheet::OnInitDialog() {
    ActivateInitialPage();
    return true;
}

void CPropertySheet::ActivateInitialPage() {
    if (m_pages.empty())
        return;
    // A start index out of range falls back to page 0.
    const int first = m_initialPage >= 0 && m_initialPage < GetPageCount() ? m_initialPage : 0;
    SetActivePage(first);
}

bool CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount())
        return false;
    if (index == m_activeIndex)
        return true;
    if (CPropertyPage* current = GetActivePage())
        if (!current->OnKillActive())
            return false;
    CPropertyPage* page = m_pages[size_t(index)];
    if (!page->m_created) {
        // Stays set even if the page then refuses activation, so OnInitDialog runs once and the
        // page still takes part in OK, Apply and Cancel.
        page->m_created = true;
        page->OnInitDialog();
        LinkMnemonicLabels(page);
    }
    if (!page->OnSetActive()) {
        // The page refused: the previous page stays (it is re-entered as if it was never left).
        if (m_activeIndex >= 0) {
            const QSignalBlocker block(m_tabs);
            m_tabs->setCurrentIndex(m_activeIndex);
        }
        return false;
    }
    m_activeIndex = index;
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(index);
    return true;
}

void CPropertySheet::OnTabChanged(int index) {
    if (m_switching)
        return;
    m_switching = true;
    const int previous = m_activeIndex;
    // The tab has already moved when the signal arrives. If page 0 refuses to be left for tab 2,
    // the tabs show 2 while the active index is still 0, so they are set back.
    if (!SetActivePage(index) && previous >= 0) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(previous);
    }
    m_switching = false;
}

void CPropertySheet::OnHelp() {
    if (CPropertyPage* page = GetActivePage())
        page->ShowHelp();
}

void CPropertySheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1 || event->modifiers() != Qt::NoModifier || m_passingHelpKey) {
        CDialog::keyPressEvent(event);
        return;
    }
    // A page answers F1 by a shortcut that works while the focus is inside it, or by its own key
    // handling; what no page takes is the sheet's help, as its Help button gives it.
    if (CPropertyPage* page = GetActivePage()) {
        for (QShortcut* shortcut : page->findChildren<QShortcut*>())
            if (shortcut->isEnabled() && shortcut->key() == QKeySequence(Qt::Key_F1)) {
                emit shortcut->activated();
                return;
            }
        // A key the page ignores travels up through its parents to this sheet again; the flag
        // sends it to CDialog there instead of starting another round.
        m_passingHelpKey = true;
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(page, &copy);
        m_passingHelpKey = false;
        if (copy.isAccepted())
            return;
    }
    OnHelp();
}

void CPropertySheet::PressButton(int id) {
    switch (id) {
    case IDOK:
        OnOK();
        break;
    case IDCANCEL:
        OnCancel();
        break;
    case ID_APPLY_NOW:
        OnApplyNow();
        break;
    case IDHELP:
        OnHelp();
        break;
    case ID_WIZBACK:
    case ID_WIZNEXT:
        if (CPropertyPage* active = GetActivePage()) {
            const bool back = id == ID_WIZBACK;
            // The move itself still runs OnKillActive, so the page can also refuse there. Next on
            // the last page or Back on the first gives an index out of range, which SetActivePage
            // rejects.
            if ((back ? active->OnWizardBack() : active->OnWizardNext()) == 0)
                SetActivePage(GetActiveIndex() + (back ? -1 : 1));
        }
        break;
    case ID_WIZFINISH:
        // Neither OnKillActive nor OnOK runs on this path: a page that needs its controls saved
        // must do it in OnWizardFinish.
        if (CPropertyPage* active = GetActivePage())
            if (!active->OnWizardFinish())
                break;
        EndDialog(ID_WIZFINISH);
        break;
    default:
        break;
    }
}

void CPropertySheet::OnOK() {
    // Only the active page needs saving, as the others saved when they were left. Pages never
    // shown are skipped below, their controls having never been filled.
    if (CPropertyPage* active = GetActivePage())
        if (!active->OnKillActive())
            return;
    for (CPropertyPage* page : m_pages)
        if (page->m_created)
            page->OnOK();
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
    // No OnKillActive here: invalid input must not block Cancel, and the controls are not saved.
    if (CPropertyPage* active = GetActivePage())
        if (!active->CanCancel())
            return;
    for (CPropertyPage* page : m_pages)
        if (page->m_created)
            page->OnCancel();
    EndDialog(IDCANCEL);
}

bool CPropertySheet::OnApplyNow() {
    if (CPropertyPage* active = GetActivePage())
        if (!active->OnKillActive())
            return false;
    // The first refusal stops the loop; pages before it have already committed, and all modified
    // flags and the Apply button stay as they were.
    for (CPropertyPage* page : m_pages)
        if (page->m_created && !page->OnApply())
            return false;
    for (CPropertyPage* page : m_pages)
        page->m_modified = false;
    GetButton(ID_APPLY_NOW)->setEnabled(false);
    return true;
}
