#include "codeedit/ui/ScreenEventsPage.h"

#include "screens/VRKScreenBase.h"

CScreenEventsPage::CScreenEventsPage(CVRKScreenBase& screen) : m_screen(screen) {
    m_pEvents = &screen.GetEvents();
    m_nShowTab = int(screen.GetLastEventsPageState());
    m_pCtrlConstants = screen.GetControlConstants();
    m_strHelpTopic = "SCREEN_ACTIONS";
}

CScreenEventsPage::~CScreenEventsPage() {
    if (m_nShowTab >= 0)
        m_screen.SetLastEventsPageState(uint32_t(m_nShowTab));
}

CPropertyPage* MakeScreenEventsPage(CVRKScreenBase& screen) { return new CScreenEventsPage(screen); }

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_ScreenEventsPage.cpp"
