// Every screen of the shipped gallery, added as the Add button adds it and previewed in each
// language it ships in, as the preview window shows it with its control windows: no text the
// user reads there is a message ID, and a screen whose description names a kind of control
// shows at least one of them (a list with entries to choose from). The sample's progress screen
// shows no message ID either, even when its project lacks the bars' messages.
#include "designer/tests/DesignProgramFixture.h"

#include "model/base/VRKLanguageMap.h"
#include "screens/VRKCtrlBase.h"
#include "screens/VRKScreenBase.h"
#include "screens/tests/RecordingPainter.h"
#include "screens/ui/ScreenCanvasWnd.h"
#include "screens/ui/ScreenController.h"
#include "screens/ui/tests/PreviewPicture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <map>
#include <set>

namespace {

// The kind of control a gallery screen's description names, and the IDs it may have (none: any
// of that kind; the Buttons screen's own buttons, not Back, Next and Cancel); a list must show
// entries to choose from.
struct CNamedControls {
    int type;
    int firstID = 0;
    int lastID = 0;
    bool withEntries = false;
};
const std::map<std::string, CNamedControls> kNamedControls = {
    {"Buttons", {CTRL_TYPE_BUTTON, 121, 126}},
    {"Check Boxes", {CTRL_TYPE_CHECKBOX}},
    {"Combo Boxes", {CTRL_TYPE_COMBOBOX}},
    {"Edit Fields", {CTRL_TYPE_EDIT}},
    {"List Box", {CTRL_TYPE_LISTBOX, 0, 0, true}},
    {"Progress Bars", {CTRL_TYPE_PROGRESSBAR}},
    {"Radio Buttons", {CTRL_TYPE_RADIOBUTTON}},
    {"Scrolling Text", {CTRL_TYPE_SCROLLTEXT}},
    {"Select Packages", {CTRL_TYPE_PACKAGETREE}},
};

// A message ID standing where its text belongs: "IDS_HEADER_TEXT", "CTRL_BUTTON_01".
bool IsMessageID(const QString& text) {
    static const QRegularExpression id("(^|[^A-Za-z0-9_])(IDS|CTRL)_[A-Z0-9_]*[A-Z0-9]");
    return id.match(text).hasMatch();
}

// Every text the window W shows the user, its items and placeholder included.
QStringList ShownTexts(QWidget* w) {
    QStringList texts;
    if (auto* label = qobject_cast<QLabel*>(w))
        texts << label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        texts << button->text();
    else if (auto* line = qobject_cast<QLineEdit*>(w))
        texts << line->text() << line->placeholderText();
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        texts << combo->currentText();
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    } else if (auto* page = qobject_cast<QPlainTextEdit*>(w))
        texts << page->toPlainText();
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        texts << rich->toPlainText();
    else if (auto* bar = qobject_cast<QProgressBar*>(w))
        texts << bar->text();
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        texts << group->title();
    else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, 0).data().toString();
    }
    return texts;
}

class GalleryScreensJourney : public DesignProgramFixture {
public:
    // The languages each gallery screen ships in: the message files of its folder.
    static std::map<std::string, std::vector<std::string>> ShippedLanguages(const std::filesystem::path& gallery) {
        std::map<std::string, std::vector<std::string>> shipped;
        for (const auto& folder : std::filesystem::directory_iterator(gallery))
            if (folder.is_directory())
                for (const auto& file : std::filesystem::directory_iterator(folder.path()))
                if (file.path().extension() == ".xml")
                    shipped[folder.path().filename().string()].push_back(file.path().stem().string());
        return shipped;
    }
    // Makes the project's languages the named ones; false when the program knows one not.
    bool UseLanguages(const std::set<std::string>& names) {
        Doc().m_Languages.RemoveAll();
        for (const auto& language : Doc().m_LanguageMap.GetLanguages())
            if (names.count(language->m_strName)) {
                auto* copy = new CVRKLanguageMap;
                CopyLanguageMap(language.get(), copy);
                copy->m_nDefault = language->m_strName == "English" ? 1 : 0;
                Doc().m_Languages.AddTail(copy);
            }
        return Doc().m_Languages.GetCount() == names.size();
    }
    // The gallery's screens for the lists FILTER names, as the gallery dialog lists them.
    std::vector<std::string> Offered(bool whileInstalling, int filter) {
        CAddScreenGallery gallery(Doc(), whileInstalling, &Frame());
        gallery.m_nFilter = filter;
        gallery.show();
        Settle();
        std::vector<std::string> names;
        for (int row = 0; row < gallery.List()->count(); ++row)
            names.push_back(gallery.List()->item(row)->text().toStdString());
        static_cast<QDialog&>(gallery).reject();
        return names;
    }
    // The screen NAME chosen in the gallery dialog and read into LIST, as Add does.
    void Add(const std::string& name, bool whileInstalling, int filter, CObjectList<CVRKScreenBase>& list) {
        CAddScreenGallery gallery(Doc(), whileInstalling, &Frame());
        gallery.m_nFilter = filter;
        WhenModalShown([&](QWidget*) {
            gallery.List()->clearSelection();
            const QList<QListWidgetItem*> found =
                gallery.List()->findItems(QString::fromStdString(name), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << name;
            found.front()->setSelected(true);
            gallery.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        ASSERT_EQ(gallery.DoModal(), IDOK) << name;
        ASSERT_EQ(gallery.m_result.size(), 1u) << name;
        ASSERT_TRUE(Doc().LoadScreenDataFile(&list, gallery.m_result[0], whileInstalling)) << name;
    }
    // The language NAME made the one edited, as the language picker makes it.
    void EditIn(const std::string& name) {
        for (const auto& language : Doc().m_Languages)
            if (language->m_strName == name)
                CopyLanguageMap(language.get(), &Doc().m_CurrentLanguage);
    }

    // The faults of SCREEN's preview in the language edited; its picture saved as PICTURE when
    // one is named.
    std::vector<std::string> PreviewFaults(CVRKScreenBase& screen, const std::string& name, const QString& picture) {
        std::vector<std::string> faults;
        std::unique_ptr<CVRKScreenBase> copy = Doc().MakePreviewCopy(screen);
        const std::vector<CVRKScreenBase*> screens{copy.get()};
        CScreenController controller;
        controller.Run(&screens, &Frame(), std::string(), 1);
        Settle();
        CScreenCanvasWnd* canvas = controller.GetCanvas();
        if (!canvas)
            return {"no preview window"};

        QStringList shown{canvas->window()->windowTitle()};
        CRecordingPainter painted;
        copy->Paint(canvas, painted, {0, 0});
        for (const auto& text : painted.m_texts)
            shown << QString::fromStdString(text.text);
        for (QWidget* w : canvas->findChildren<QWidget*>())
            if (w->isVisible())
                shown << ShownTexts(w);
        for (const QString& text : shown)
            if (IsMessageID(text))
                faults.push_back("shows \"" + text.toStdString() + "\"");

        if (const auto named = kNamedControls.find(name); named != kNamedControls.end()) {
            const CNamedControls& kind = named->second;
            const bool shows = std::any_of(copy->GetControls().begin(), copy->GetControls().end(), [&](const auto& c) {
                if (c->GetType() != kind.type || !c->IsVisible())
                    return false;
                if (kind.firstID != 0 && (c->GetID() < kind.firstID || c->GetID() > kind.lastID))
                    return false;
                // A progress bar paints itself with its window hidden; every other kind shows its window.
                auto* window = dynamic_cast<QWidget*>(c->GetPreviewWindow());
                if (kind.type == CTRL_TYPE_PROGRESSBAR)
                    return true;
                if (!window || !window->isVisible() || window->size().isEmpty())
                    return false;
                if (!kind.withEntries)
                    return true;
                auto* list = qobject_cast<QAbstractItemView*>(window);
                if (!list)
                    list = window->findChild<QAbstractItemView*>();
                return list && list->model() && list->model()->rowCount() > 0;
            });
            if (!shows)
                faults.push_back("shows none of the controls its description names");
        }
        if (!picture.isEmpty()) {
            EXPECT_TRUE(FramedPicture(*canvas).save(ScreenshotFolder() + "/" + picture)) << name;
        }
        controller.Close();
        Settle();
        copy->DestroyControlWindows();
        return faults;
    }
};

QString PictureName(const std::string& name) {
    return "gallery-" + QString::fromStdString(name).toLower().replace(' ', '-') + ".png";
}

} // namespace

TEST_F(GalleryScreensJourney, EveryGalleryScreenShowsItsControlsAndNoMessageIdInEachShippedLanguage) {
    StartProgram();
    const std::map<std::string, std::vector<std::string>> shipped = ShippedLanguages(m_t / "bin/Screens");
    std::set<std::string> languages;
    for (const auto& [screen, names] : shipped)
        languages.insert(names.begin(), names.end());
    ASSERT_TRUE(languages.count("English"));
    ASSERT_TRUE(UseLanguages(languages)) << "the program knows every language the gallery ships in";

    struct CList {
        bool whileInstalling;
        int filter;
    };
    const CList lists[] = {{false, kGalleryBeforeAndAfter},
                           {true, kGalleryWhileInstalling | kGalleryWhileUninstalling}};
    std::set<std::string> seen;
    std::vector<std::string> faults;
    for (const CList& list : lists)
        for (const std::string& name : Offered(list.whileInstalling, list.filter)) {
            if (!seen.insert(name).second)
                continue;
            CObjectList<CVRKScreenBase> added;
            Add(name, list.whileInstalling, list.filter, added);
            ASSERT_EQ(added.GetCount(), 1u) << name;
            const auto folder = shipped.find(name);
            ASSERT_NE(folder, shipped.end()) << name << " lies in a folder of its name";
            for (const std::string& language : folder->second) {
                EditIn(language);
                const QString picture = language == "English" ? PictureName(name) : QString();
                for (const std::string& fault : PreviewFaults(*added[0], name, picture))
                    faults.push_back(name + " in " + language + ": " + fault);
            }
        }
    EXPECT_EQ(seen.size(), shipped.size()) << "the gallery offers every shipped screen";
    std::string all;
    for (const std::string& fault : faults)
        all += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

// The sample's While Installing progress screen, as shipped and as a project saved before its
// screen file gave the bars their empty messages: neither bar shows its message ID.
TEST_F(GalleryScreensJourney, TheSamplesProgressScreenShowsNoMessageIdWithOrWithoutTheBarsMessages) {
    std::filesystem::copy(std::filesystem::path(VRK_SOURCE_DIR) / "samples", m_t / "project",
                          std::filesystem::copy_options::recursive);
    CBuildSwitches switches;
    switches.projectPath = m_t / "project/sample.vrk";
    StartProgram(switches);
    CVRKScreenBase* progress = nullptr;
    for (const auto& screen : Doc().m_DuringInstallingScreens.GetScreens())
        if (screen->GetType() == SCREEN_TYPE_PROGRESSBARS)
            progress = screen.get();
    ASSERT_NE(progress, nullptr) << "the sample shows progress bars while installing";
    for (const char* id : {"IDS_CTRL_PROGRESS_BAR_01", "IDS_CTRL_PROGRESS_BAR_02"})
        for (const auto& table : progress->GetLanguages())
            EXPECT_NE(table->FindMessage(id), nullptr) << "the sample holds " << id << " in " << table->m_language.m_strName;

    EXPECT_EQ(PreviewFaults(*progress, "Progress Bars", "sample-while-installing-progress.png"),
              std::vector<std::string>{});
    progress->RemoveMessageFromAllLanguages("IDS_CTRL_PROGRESS_BAR_01");
    progress->RemoveMessageFromAllLanguages("IDS_CTRL_PROGRESS_BAR_02");
    EXPECT_EQ(PreviewFaults(*progress, "Progress Bars", "sample-progress-without-bar-messages.png"),
              std::vector<std::string>{});
}
