// The screen gallery as the program reads it, in each shipped language: no text a gallery screen
// shows is a message ID, and each screen whose description names a kind of control shows at
// least one of them. The Progress Bars and Buttons screens are saved as the gallery shows them.
#include "designer/tests/DesignProgramFixture.h"

#include "model/base/VRKLanguageMap.h"
#include "platform/qt/ModalDriver.h"
#include "screenedit/ScreenGallery.h"
#include "screenedit/ui/AddScreenGallery.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "screens/VRKCtrlBase.h"
#include "screens/VRKScreenBase.h"

#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>

#include <map>
#include <set>

namespace {

// The kind of control that a gallery screen's description names, and the IDs it may have
// (none: any of that kind; the Buttons screen's own buttons, not its Back, Next and Cancel).
struct CNamedControls {
    int type;
    int firstID;
    int lastID;
};
const std::map<std::string, CNamedControls> kNamedControls = {
    {"Buttons", {CTRL_TYPE_BUTTON, 121, 126}},      {"Check Boxes", {CTRL_TYPE_CHECKBOX, 0, 0}},
    {"Combo Boxes", {CTRL_TYPE_COMBOBOX, 0, 0}},    {"Edit Fields", {CTRL_TYPE_EDIT, 0, 0}},
    {"List Box", {CTRL_TYPE_LISTBOX, 0, 0}},        {"Progress Bars", {CTRL_TYPE_PROGRESSBAR, 0, 0}},
    {"Radio Buttons", {CTRL_TYPE_RADIOBUTTON, 0, 0}}, {"Scrolling Text", {CTRL_TYPE_SCROLLTEXT, 0, 0}},
    {"Select Packages", {CTRL_TYPE_PACKAGETREE, 0, 0}},
};

class GalleryScreensJourney : public DesignProgramFixture {
protected:
    // Every shipped language in the project, English the default.
    void UseEveryShippedLanguage() {
        Doc().m_Languages.RemoveAll();
        for (const auto& language : Doc().m_LanguageMap.GetLanguages()) {
            auto* copy = new CVRKLanguageMap;
            CopyLanguageMap(language.get(), copy);
            copy->m_nDefault = language->m_strName == "English" ? 1 : 0;
            Doc().m_Languages.AddTail(copy);
        }
    }
    // Every gallery screen once, read as the gallery reads it for the lists that offer it.
    std::vector<std::unique_ptr<CScreenGalleryData>> Gallery() {
        std::vector<std::unique_ptr<CScreenGalleryData>> all;
        std::set<std::string> seen;
        for (const bool whileInstalling : {false, true})
            for (auto& entry : LoadScreenGallery(Doc(), whileInstalling ? kGalleryWhileInstalling | kGalleryWhileUninstalling
                                                                         : kGalleryBeforeAndAfter,
                                                 whileInstalling))
                if (seen.insert(entry->m_strName).second)
                    all.push_back(std::move(entry));
        return all;
    }
    // The gallery dialog's thumbnail of NAME, saved as FILE.
    void SaveThumbnail(const std::string& name, bool whileInstalling, const QString& file) {
        CAddScreenGallery gallery(Doc(), whileInstalling, &Frame());
        gallery.m_nFilter = whileInstalling ? kGalleryWhileInstalling : kGalleryBeforeAndAfter;
        gallery.show();
        Settle();
        const QList<QListWidgetItem*> found = gallery.List()->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        gallery.List()->clearSelection();
        found.front()->setSelected(true);
        for (int i = 0; i < 20; ++i)
            Settle();
        EXPECT_TRUE(gallery.grab().save(ScreenshotFolder() + "/" + file));
        gallery.reject();
    }
};

} // namespace

TEST_F(GalleryScreensJourney, NoGalleryScreenShowsAMessageIdAndEachShowsTheControlsItNames) {
    StartProgram();
    UseEveryShippedLanguage();
    ASSERT_EQ(Doc().m_Languages.GetCount(), 3u) << "English, French and German ship";
    const std::vector<std::unique_ptr<CScreenGalleryData>> gallery = Gallery();
    ASSERT_GE(gallery.size(), 16u);
    const QRegularExpression messageID("^IDS_[A-Z0-9_]+$");
    for (const auto& entry : gallery) {
        CVRKScreenBase& screen = *entry->m_pScreen;
        for (const auto& language : Doc().m_Languages) {
            SCOPED_TRACE(entry->m_strName + " in " + language->m_strName);
            ASSERT_NE(screen.GetLanguageManager().SelectLanguage(language->m_nPrimary, language->m_secondary), nullptr)
                << "the screen has the language's texts";
            for (const char* id : {"IDS_WINDOW_TITLE", "IDS_HEADER_TEXT", "IDS_SUBHEADER_TEXT"})
                EXPECT_FALSE(messageID.match(QString::fromStdString(screen.GetExpandedMessage(id))).hasMatch()) << id;
            for (const auto& control : screen.GetControls()) {
                const std::string id = control->GetMessageID();
                if (!control->IsVisible() || id.empty())
                    continue;
                const std::string shown = screen.GetExpandedMessage(id);
                EXPECT_FALSE(messageID.match(QString::fromStdString(shown)).hasMatch())
                    << "control " << control->GetID() << " shows " << shown;
            }
        }
        const auto named = kNamedControls.find(entry->m_strName);
        if (named == kNamedControls.end())
            continue;
        const CNamedControls& kind = named->second;
        const bool shows = std::any_of(screen.GetControls().begin(), screen.GetControls().end(), [&](const auto& control) {
            return control->IsVisible() && control->GetType() == kind.type &&
                   (kind.firstID == 0 || (control->GetID() >= kind.firstID && control->GetID() <= kind.lastID));
        });
        EXPECT_TRUE(shows) << entry->m_strName << " shows none of the controls its description names";
    }
    SaveThumbnail("Progress Bars", true, "gallery-progress-bars.png");
    SaveThumbnail("Buttons", false, "gallery-buttons.png");
}
