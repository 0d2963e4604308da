// A user's read-me and licence files as editors write them (UTF-8 as on Linux, code page 1252 as
// older Windows files are, UTF-16 with its mark or without, UTF-8 behind a mark), shown from a
// Scrolling Text screen added from the gallery and from the new project's License Agreement
// screen: the preview shows the letters as written, and the build from the window puts each file
// into the setup in the setup's own text. A file with a character that text cannot hold is named,
// in the preview and by the build, which fails.
#include "designer/tests/DesignProgramFixture.h"

#include "common/ui/HistoryEdit.h"
#include "model/document/ui/ScreenPreview.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKScreenLicenseAgreement.h"
#include "screens/VRKScreenScrollingText.h"
#include "screens/ui/tests/PreviewPicture.h"
#include "shell/ui/ProjectSheets.h"
#include "testsupport/SetupHeadReader.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The setup's text of every file: code page 1252, "é" E9, "à" E0, "€" 80.
const std::string kSetupText = "Read me: d\xE9j\xE0 vu, 5 \x80\r\nLine two.\r\n";

std::string Utf16LE(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

struct TextFileRow {
    const char* file;
    std::string bytes;
};

const TextFileRow kTextFiles[] = {
    {"readme-utf8.txt", "Read me: d\xC3\xA9j\xC3\xA0 vu, 5 \xE2\x82\xAC\r\nLine two.\r\n"},
    {"readme-1252.txt", kSetupText},
    {"readme-utf16.txt", Utf16LE(u"Read me: d\u00e9j\u00e0 vu, 5 \u20ac\r\nLine two.\r\n")},
    // As Windows programs save "Unicode" text: no mark, a NUL after each ASCII letter.
    {"readme-utf16-unmarked.txt", Utf16LE(u"Read me: d\u00e9j\u00e0 vu, 5 \u20ac\r\nLine two.\r\n").substr(2)},
    {"readme-utf8-marked.txt",
     "\xEF\xBB\xBFRead me: d\xC3\xA9j\xC3\xA0 vu, 5 \xE2\x82\xAC\r\nLine two.\r\n"},
};

class TextFileScreensJourney : public DesignProgramFixture {
public:
    // The new project's License Agreement screen and a Scrolling Text screen added from the
    // gallery, in the list of screens before installing.
    void LicenceAndReadMeScreens() {
        bool shown = false;
        WhenModalShown([&](QWidget* window) {
            auto* sheet = static_cast<CPropertySheet*>(window);
            CScreensManagerPage* page = ShowFirstScreensList(*sheet);
            ASSERT_NE(page, nullptr);
            AddScreenOfType(*page, "Scrolling Text");
            shown = true;
            sheet->PressButton(IDOK);
        });
        Frame().ShowSheet(CProjectSheets::screens, 0);
        ASSERT_TRUE(shown);
        for (const auto& screen : Doc().m_BeforeInstallingScreens) {
            if (auto* licence = dynamic_cast<CVRKScreenLicenseAgreement*>(screen.get()))
                m_licence = licence;
            if (auto* readMe = dynamic_cast<CVRKScreenScrollingText*>(screen.get()))
                m_readMe = readMe;
        }
        ASSERT_NE(m_licence, nullptr) << "a new project has a License Agreement screen";
        ASSERT_NE(m_readMe, nullptr) << "the gallery added a Scrolling Text screen";
    }
    // The screen's text is read from the file at PATH, in every language.
    static void ShowFile(CVRKScreenBase& screen, const std::string& path) {
        auto* text =
            dynamic_cast<CVRKCtrlScrollingText*>(screen.FindControl(kScreenScrollingTextID));
        ASSERT_NE(text, nullptr);
        text->SetSpecifyType(0);
        for (const auto& language : screen.GetLanguages())
            CVRKScreenBase::SetMessageInList(language->m_messages, "IDS_CTRL_SCROLLTEXT_FILE",
                                             path);
    }
    // The text the screen's preview shows in its scrolling text; its picture saved as PICTURE.
    QString PreviewText(CVRKScreenBase& screen, const QString& picture) {
        QString shown;
        bool found = false;
        QTimer::singleShot(0, [&] {
            QWidget* preview = ShownPreview();
            ASSERT_NE(preview, nullptr) << "the preview window is shown";
            found = true;
            Settle();
            auto* control = preview->findChild<QWidget*>(QString::number(kScreenScrollingTextID));
            auto* edit = control ? control->findChild<QPlainTextEdit*>() : nullptr;
            EXPECT_NE(edit, nullptr) << "the text shows in an edit window";
            if (edit)
                shown = edit->toPlainText();
            EXPECT_TRUE(SaveFramedPicture(*preview, picture));
            preview->close();
        });
        PreviewScreen(Doc(), screen, &Frame());
        EXPECT_TRUE(found);
        return shown;
    }
    // Builds the saved project from the window; the build's output.
    std::string Build() {
        Doc().m_Preferences.BuildWithWizard = 0;
        Doc().m_Preferences.BuildConfirm = 0;
        Doc().m_Preferences.OpenFolderAfterBuild = 0;
        Frame().Command(CMainFrame::ID_PUBLISH_BUILD)->trigger();
        return Frame().OutputEdit()->GetText();
    }

    CVRKScreenLicenseAgreement* m_licence = nullptr;
    CVRKScreenScrollingText* m_readMe = nullptr;
};

} // namespace

TEST_F(TextFileScreensJourney, EachFormPreviewsAsWrittenAndGoesIntoTheSetupInItsOwnText) {
    StartProgram();
    LicenceAndReadMeScreens();
    ASSERT_NE(m_readMe, nullptr);
    const QString letters = QString::fromUtf16(u"Read me: d\u00e9j\u00e0 vu, 5 \u20ac\nLine two.");
    for (const TextFileRow& row : kTextFiles) {
        SCOPED_TRACE(row.file);
        const std::string path = m_t.Write(std::string("docs/") + row.file, row.bytes);
        const std::string stem = fs::path(row.file).stem().string();
        for (CVRKScreenBase* screen :
             {static_cast<CVRKScreenBase*>(m_readMe), static_cast<CVRKScreenBase*>(m_licence)}) {
            SCOPED_TRACE(screen->GetName());
            ShowFile(*screen, path);
            const QString picture = QString::fromStdString(
                "text-file-" + std::string(screen == m_licence ? "licence-" : "readme-") + stem +
                ".png");
            EXPECT_EQ(PreviewText(*screen, picture).trimmed(), letters);
        }
    }

    // Four screens, four forms: the build takes each in the setup's text.
    Save(m_t / "P.vrk");
    ShowFile(*m_licence, m_t / "docs/readme-1252.txt");
    ShowFile(*m_readMe, m_t / "docs/readme-utf8.txt");
    // Another Scrolling Text screen from the gallery: the one the list did not hold before.
    const auto addScrollingText = [&]() -> CVRKScreenBase* {
        std::vector<CVRKScreenBase*> before;
        for (const auto& screen : Doc().m_BeforeInstallingScreens)
            before.push_back(screen.get());
        bool added = false;
        WhenModalShown([&](QWidget* window) {
            auto* sheet = static_cast<CPropertySheet*>(window);
            CScreensManagerPage* page = ShowFirstScreensList(*sheet);
            ASSERT_NE(page, nullptr);
            AddScreenOfType(*page, "Scrolling Text");
            added = true;
            sheet->PressButton(IDOK);
        });
        Frame().ShowSheet(CProjectSheets::screens, 0);
        EXPECT_TRUE(added);
        for (const auto& screen : Doc().m_BeforeInstallingScreens)
            if (std::find(before.begin(), before.end(), screen.get()) == before.end() &&
                dynamic_cast<CVRKScreenScrollingText*>(screen.get()))
                return screen.get();
        return nullptr;
    };
    CVRKScreenBase* second = addScrollingText();
    ASSERT_NE(second, nullptr);
    ShowFile(*second, m_t / "docs/readme-utf16.txt");
    CVRKScreenBase* third = addScrollingText();
    ASSERT_NE(third, nullptr);
    ShowFile(*third, m_t / "docs/readme-utf16-unmarked.txt");

    const std::string output = Build();
    ASSERT_NE(output.find("Build completed successfully"), std::string::npos) << output;
    const std::vector<std::string> setups = BuiltSetups();
    ASSERT_EQ(setups.size(), 1u);
    CSetupHeadContents head;
    std::string error;
    ASSERT_TRUE(CSetupHeadReader().ReadFile(setups[0], head, error)) << error;
    for (const char* name : {"readme-utf8.txt", "readme-1252.txt", "readme-utf16.txt", "readme-utf16-unmarked.txt"}) {
        SCOPED_TRACE(name);
        const CSetupHeadEntry* entry = head.Entry(name);
        ASSERT_NE(entry, nullptr) << "the setup carries the file";
        EXPECT_EQ(std::string(entry->data.begin(), entry->data.end()), kSetupText);
    }
    EXPECT_NE(output.find("> Text file in the setup's text (from UTF-8): " +
                          m_t / "docs/readme-utf8.txt"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("> Text file in the setup's text (from UTF-16LE): " +
                          m_t / "docs/readme-utf16.txt"),
              std::string::npos);
    EXPECT_NE(output.find("> Text file in the setup's text (from UTF-16LE): " +
                          m_t / "docs/readme-utf16-unmarked.txt"),
              std::string::npos);
    EXPECT_EQ(output.find("(from code page 1252)"), std::string::npos)
        << "a 1252 file goes in as it is";
}

TEST_F(TextFileScreensJourney, ACharacterTheSetupsTextCannotHoldIsNamedInThePreviewAndByTheBuild) {
    StartProgram();
    LicenceAndReadMeScreens();
    ASSERT_NE(m_readMe, nullptr);
    // "中" on the second line.
    const std::string path =
        m_t.Write("docs/readme-chinese.txt", "Read me.\nCaf\xC3\xA9 \xE4\xB8\xAD.\n");
    ShowFile(*m_readMe, path);
    const std::string expected = "character U+4E2D at line 2 (byte offset 15)";
    const QString shown = PreviewText(*m_readMe, "text-file-readme-refused.png");
    EXPECT_EQ(shown.toStdString(), "Error: The specified file: '" + path +
                                       "' could not be read: it holds " + expected +
                                       ", which the setup's text (code page 1252) cannot hold.");

    Save(m_t / "P.vrk");
    const std::string output = Build();
    EXPECT_EQ(output.find("Build completed successfully"), std::string::npos) << output;
    EXPECT_NE(output.find("Error 2056: Text file of screen \"" + m_readMe->GetName() + "\" holds " +
                          expected +
                          ", which the setup's text (code page 1252) cannot hold: " + path),
              std::string::npos)
        << output;
    EXPECT_TRUE(BuiltSetups().empty()) << "no setup is made";
}
