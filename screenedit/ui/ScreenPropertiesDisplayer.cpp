/*
 * Show treats the sheet as a transaction on the live screen: it serialises the screen into a byte
 * buffer, lets the pages edit the object directly, and reads the buffer back unless the sheet ends
 * with OK. The pages come from factories held in one program-wide registry: a map from type number
 * to type page, a style factory, and a separate slot for the events page. A type without an entry,
 * an empty factory or a factory that returns null leaves that tab out. Registration changes what
 * later sheets contain, not a sheet already open.
 */
#include "screenedit/ui/ScreenPropertiesDisplayer.h"

#include "model/document/DesignDoc.h"
#include "platform/Archive.h"
#include "platform/ServiceSlot.h"
#include "screenedit/ScreenAttributes.h"
#include "screenedit/ui/ScreenPropsAttributes.h"
#include "screenedit/ui/ScreenPropsButtons.h"
#include "screenedit/ui/ScreenPropsCheckBoxes.h"
#include "screenedit/ui/ScreenPropsComboBoxes.h"
#include "screenedit/ui/ScreenPropsCustom.h"
#include "screenedit/ui/ScreenPropsEditFields.h"
#include "screenedit/ui/ScreenPropsPropertySheet.h"
#include "screenedit/ui/ScreenPropsRadioButtons.h"
#include "screenedit/ui/ScreenTypePages.h"
#include "screens/VRKScreenBase.h"

#include <map>
#include <memory>

namespace {

struct SRegisteredPages {
    std::map<int, ScreenPageFactory> typePages;
    ScreenPageFactory stylePage;
};

// The event-script page lives above the screen editor; the program puts it here.
CServiceSlot<ScreenPageFactory> g_eventsPage{"screen events page"};

// A page of the screen class T, for the screens of that class.
template <class Page, class T> ScreenPageFactory PageFor() {
    // The cast guards against a type number that does not match the object's class: the factory
    // then returns null and the sheet has no type page, instead of a page working on the wrong
    // class.
    return [](CVRKScreenBase& screen) -> CPropertyPage* {
        auto* typed = dynamic_cast<T*>(&screen);
        return typed ? new Page(typed) : nullptr;
    };
}

SRegisteredPages& Registered() {
    // Built on the first call, so a registration that runs early still finds the filled table. The
    // assignments below replace a built-in page that has the same type number.
    static SRegisteredPages pages = [] {
        SRegisteredPages builtIn{BuiltInScreenTypePages(), BuiltInScreenStylePage()};
        builtIn.typePages[120] = PageFor<CScreenPropsEditFields, CVRKScreenEditFields>();
        builtIn.typePages[135] = PageFor<CScreenPropsRadioButtons, CVRKScreenRadioButtons>();
        builtIn.typePages[140] = PageFor<CScreenPropsComboBoxes, CVRKScreenComboBoxes>();
        builtIn.typePages[150] = PageFor<CScreenPropsCheckBoxes, CVRKScreenCheckBoxes>();
        builtIn.typePages[165] = PageFor<CScreenPropsButtons, CVRKScreenButtons>();
        // Needs no cast, unlike PageFor, because the page takes any CVRKScreenBase. Both custom
        // types share this factory.
        const ScreenPageFactory custom = [](CVRKScreenBase& screen) -> CPropertyPage* {
            return new CScreenPropsCustom(&screen);
        };
        builtIn.typePages[SCREEN_TYPE_CUSTOM] = custom;
        builtIn.typePages[SCREEN_TYPE_CUSTOM_PROGRESS] = custom;
        return builtIn;
    }();
    return pages;
}

} // namespace

void RegisterScreenTypePage(int type, ScreenPageFactory factory) {
    // An empty factory must not stay in the map, because CreateTypePage calls whatever it finds
    // and calling an empty std::function throws.
    if (factory)
        Registered().typePages[type] = std::move(factory);
    else
        Registered().typePages.erase(type);
}

ScreenPageFactory RegisterScreenEventsPage(ScreenPageFactory factory) { return g_eventsPage.Install(std::move(factory)); }

CPropertyPage* CScreenPropertiesDisplayer::CreateTypePage(CVRKScreenBase& screen) {
    // Uses find rather than operator[], which would add an empty factory for an unknown type and
    // then fail when calling it.
    const auto found = Registered().typePages.find(screen.GetType());
    return found == Registered().typePages.end() ? nullptr : found->second(screen);
}

CPropertyPage* CScreenPropertiesDisplayer::CreateAttributesPage(CVRKScreenBase& screen) {
    const int type = screen.GetType();
    CScreenPropsAttributes* page = nullptr;
    // The progress test comes first, so a progress type numbered within 100 to 170 still gets its
    // own page. Both ends of the range count: 170 gets the navigation page, while 171 gets null
    // unless it is a progress type.
    if (IsProgressScreenType(type))
        page = new CScreenPropsAttributesProgress;
    else if (type >= 100 && type <= 170)
        page = new CScreenPropsAttributesNavBtns;
    if (page) {
        // The page borrows both pointers. The name list is a member of this displayer, so the
        // displayer must outlive the page.
        page->m_pScreen = &screen;
        page->m_pNamesInUse = &m_namesInUse;
    }
    return page;
}

int CScreenPropertiesDisplayer::Show(CVRKScreenBase* screen, QWidget* parent) {
    if (!screen)
        return IDCANCEL;
    std::vector<uint8_t> snapshot;
    // Saves regrowth for ordinary screens and is no limit, since the vector still grows past it.
    snapshot.reserve(32768);
    {
        CArchive store(snapshot, CArchive::store);
        screen->Serialize(store);
    }

    int result = IDCANCEL, lastPage = -1;
    {
        CScreenPropsPropertySheet sheet("Screen Properties", parent, int(screen->GetLastPropertyPage()));
        sheet.setObjectName(QStringLiteral("ScreenProperties"));
        sheet.SetScreen(screen);
        // Pages without a parent are the sheet's: they go with it.
        std::vector<CPropertyPage*> pages = {CreateTypePage(*screen), CreateAttributesPage(*screen)};
        if (const ScreenPageFactory& style = Registered().stylePage)
            pages.push_back(style(*screen));
        if (const ScreenPageFactory& events = g_eventsPage.Get()) {
            screen->BuildControlConstantList();
            pages.push_back(events(*screen));
        }
        for (CPropertyPage* page : pages) {
            // Null pages take no tab, so the remembered tab number counts only the pages present:
            // without a type page, Attributes is tab 0.
            if (!page)
                continue;
            sheet.AddPage(page);
        }
        result = sheet.DoModal();
        lastPage = sheet.GetActiveIndex();
    }
    // A page may still write into the screen as it goes with the sheet (the event page writes
    // its scripts and the tab shown last), so the snapshot replaces the screen's contents only
    // after that. The tab shown last is kept whatever the result.
    const uint32_t lastEventsTab = screen->GetLastEventsPageState();
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (result == IDOK) {
        if (document)
            document->m_Themes.UpdateScreenThemes(false, std::string());
    } else {
        // Emptied before loading, so that nothing the pages added stays beside the restored
        // contents.
        screen->Clear();
        CArchive load(snapshot, CArchive::load);
        screen->Serialize(load);
    }
    // Comes after the reload, which could otherwise bring back the older tab number.
    screen->SetLastEventsPageState(lastEventsTab);
    if (lastPage >= 0)
        screen->SetLastPropertyPage(uint32_t(lastPage));
    // Any result other than OK took the restoring branch above, so it is reported as Cancel.
    return result == IDOK ? IDOK : IDCANCEL;
}
