#include "codeedit/ui/ScreenEventsPage.h"

#include "screens/VRKScreenBase.h"

#include <utility>

CScreenEventsPage::CScreenEventsPage(CVRKScreenBase& screen, std::string helpTopic) : m_screen(screen) {
    m_pEvents = &screen.GetEvents();
    m_nShowTab = int(screen.GetLastEventsPageState());
    m_pCtrlConstants = screen.GetControlConstants();
    m_strHelpTopic = std::move(helpTopic);
}

CScreenEventsPage::~CScreenEventsPage() {
    if (m_nShowTab >= 0)
        m_screen.SetLastEventsPageState(uint32_t(m_nShowTab));
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_ScreenEventsPage.cpp"
