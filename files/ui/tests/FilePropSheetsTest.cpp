// The properties of one file or one folder reference, opened from a files view: each page's
// checks keep the sheet on that page, OK writes the entry back, Cancel leaves it alone.
#include "common/tests/PEFixtures.h"
#include "common/ui/QNConfirmQuestionDlg.h"
#include "common/ui/VRKEdit.h"
#include "files/AddFilesToProjectManager.h"
#include "files/FileEntryText.h"
#include "files/ui/DesignView.h"
#include "files/ui/FileInfoDialog.h"
#include "files/ui/FileOrFolderPropsDlg.h"
#include "files/ui/FilePropAdvanced.h"
#include "files/ui/FilePropConditions.h"
#include "files/ui/FilePropInfo.h"
#include "files/ui/FilePropPackages.h"
#include "files/ui/FilePropShortcut.h"
#include "files/ui/FolderPropInfo.h"
#include "model/SetupFileData.h"
#include "model/VRKPackage.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/ModalDriver.h"
#include "platform/qt/QtText.h"
#include "common/ui/OSCheckTreeCtrl.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

// These values are page indexes for SetActivePage and GetPage on a file's sheet, so their order
// must match the order of its tabs. A folder reference's sheet has other pages (its Advanced page
// is 1), so its test uses plain numbers.
enum Page { general, shortcut, advanced, conditions, packages, notes };

// A TrueType font whose only name record is the Macintosh full name.
std::string TinyFont(const std::string& fullName) {
    // Font files store numbers with the high byte first: 0x0102 becomes the bytes 01 02. The
    // braces build the string from two characters, so a zero byte is kept instead of ending it.
    auto be16 = [](uint16_t v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
    auto be32 = [&](uint32_t v) { return be16(uint16_t(v >> 16)) + be16(uint16_t(v)); };
    // Six 16-bit fields, 12 bytes: platform 1, encoding 0, language 0, name ID 4, the length of
    // the text and its offset in the text storage.
    const std::string record = be16(1) + be16(0) + be16(0) + be16(4) + be16(uint16_t(fullName.size())) + be16(0);
    // The text storage starts after the 6-byte table header and the one 12-byte record, at offset
    // 18.
    const std::string name = be16(0) + be16(1) + be16(uint16_t(6 + record.size())) + record + fullName;
    // The tables follow the 12-byte font header and two 16-byte directory entries, so the first
    // one starts at 44.
    const uint32_t tableStart = 12 + 2 * 16;
    // The search fields and checksums stay zero. "head" holds four filler bytes at 44 and "name"
    // follows at 48; with the 14 characters of "Test Sans Bold" the name table is 18 + 14 = 32
    // bytes and the whole font 80.
    return be32(0x00010000) + be16(2) + be16(0) + be16(0) + be16(0) + "head" + be32(0) + be32(tableStart) + be32(4) +
           "name" + be32(0) + be32(tableStart + 4) + be32(uint32_t(name.size())) + "HEAD" + name;
}

// Gives each test its own folders, a fresh document with two packages and a prompt that records
// messages. A test adds entries straight to the document's lists, opens a view on them and drives
// the sheet inside Edit; what the entry holds afterwards shows whether OK or Cancel took effect.
class FilePropSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"), fs::copy_options::recursive);
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        // The starting undo state is saved before a test adds its entries. AddFile and
        // AddFolderReference write to the lists directly and save no state, so a test can count
        // the states that an edit adds.
        m_doc->ClearUndoList();
        m_doc->SaveUndoState();
        m_src = m_t.MakeFolder("src");
        // Both base folders are the folder the test files lie in, so a subfolder of it has a
        // relative path that can be appended to a destination.
        m_doc->m_ProjectData.BaseFolderArchive = m_src;
        m_doc->m_ProjectData.BaseFolderExternal = m_src;
        // The order matters: "Extra" is the second package and so item 1 of the Packages page's
        // list.
        for (const char* id : {"Main", "Extra"})
            m_doc->m_Packages.AddTail(new CVRKPackage)->m_strID = id;
    }
    // Views are locals of the tests and hold the document by reference, so they are already gone
    // when it is deleted here.
    void TearDown() override { m_doc.reset(); }

    // Adds an entry and also writes the file it names into src, replacing one of the same name.
    // The entry's source fields can be changed afterwards without moving the file on disk.
    CSetupFileData* AddFile(CObjectList<CSetupFileData>& list, const std::string& name,
                            const std::string& contents = "1234") {
        auto* entry = list.AddTail(new CSetupFileData);
        entry->FileName = name;
        entry->Source = m_src;
        entry->FullName = m_src + "\\" + name;
        // The extension is what follows the last dot. Without a dot rfind gives npos, npos + 1
        // wraps to 0, and the whole name is taken.
        entry->Ext = name.substr(name.rfind('.') + 1);
        // The list is recognised by its address: entries of the archive list carry the marker,
        // those of another list a real run-time folder.
        entry->RTSource = &list == &m_doc->m_ArchiveFiles ? kArchiveMarker : "%SourceDrive%\\src";
        entry->Dest = "%AppFolder%";
        // A description that is not empty lets OK through the Shortcut page's check when a
        // location is ticked, so tests of other pages are not stopped there.
        entry->SCDesc = "A file";
        m_t.Write("src/" + name, contents);
        return entry;
    }
    // For a folder reference the file name is the mask, here everything in the folder, and FldRef
    // tells it from a file. Nothing is written to disk.
    CSetupFileData* AddFolderReference(CObjectList<CSetupFileData>& list) {
        auto* entry = list.AddTail(new CSetupFileData);
        entry->FldRef = 1;
        entry->FileName = "*.*";
        entry->Source = m_src;
        entry->FullName = m_src + "\\*.*";
        entry->RTSource = &list == &m_doc->m_ArchiveFiles ? kArchiveMarker : "%SourceDrive%\\src";
        entry->Dest = "%AppFolder%";
        return entry;
    }
    // Kind 0 shows the archive files and kind 1 the external files. The tests add their entries
    // before they call this.
    std::unique_ptr<CDesignView> View(int kind) {
        auto view = std::make_unique<CDesignView>(*m_doc, kind);
        view->OnInitialUpdate();
        return view;
    }
    // Opens the properties of the view's row and runs ACTION on the sheet, which must close it.
    static void Edit(CDesignView& view, const std::function<void(CFilePropSheet&)>& action, int row = 0) {
        // The selected row decides whose properties open.
        view.GetTable()->selectRow(row);
        // The handler has to be registered first, because OnEditProperties returns only when the
        // sheet has closed. For the same reason the action may capture the test's locals by
        // reference.
        WhenModalShown([&](QWidget* window) { action(*static_cast<CFilePropSheet*>(window)); });
        view.OnEditProperties();
    }
    // P must be the type of the page at that index. Moving to the page also leaves the current
    // one, which runs that page's checks and can apply its edits.
    template <class P> static P& Show(CFilePropSheet& sheet, int page) {
        sheet.SetActivePage(page);
        return *dynamic_cast<P*>(sheet.GetPage(page));
    }
    std::string LastMessage() const {
        return m_prompt.Messages().empty() ? std::string() : m_prompt.Messages().back().text;
    }
    // Presses OK; when it was refused, checks the sheet stayed on PAGE and cancels it.
    std::string PressOk(CFilePropSheet& sheet, int page) {
        // The prompt keeps the messages of the whole test, so only a higher count proves that this
        // press gave one and that it is not left over from an earlier row.
        const size_t before = m_prompt.Messages().size();
        sheet.PressButton(IDOK);
        // A sheet that is no longer visible accepted OK. The empty result matches the empty
        // message that the tables use for accepted rows.
        if (!sheet.isVisible())
            return {};
        EXPECT_EQ(sheet.GetActiveIndex(), page);
        EXPECT_GT(m_prompt.Messages().size(), before);
        // The refused sheet is still modal and must be closed, or the Edit around it would not
        // return. Cancelling also keeps the refused values out of the entry, so the next row
        // starts clean.
        sheet.PressButton(IDCANCEL);
        return LastMessage();
    }

    CTestRoots m_t;
    // Collects over the whole test: Messages()[0] is the first message since the test began, not
    // since the last edit.
    CTestPrompt m_prompt;
    // Declared before the document, which is given a pointer to it, so it is destroyed after the
    // document.
    CDesignRunState m_run;
    std::unique_ptr<CDesignDoc> m_doc;
    std::string m_src;
};

} // namespace

TEST_F(FilePropSheetsTest, GeneralPageChecksRunInOrderAndKeepTheSheetThere) {
    m_doc->SetBuiltInConstants();
    std::vector<std::string> constants;
    m_doc->GetBuiltInConstantNames(constants);
    ASSERT_FALSE(constants.empty());
    // This destination ends in a backslash and is still accepted because it begins with a built-in
    // constant; "C:\\Temp\\" in the table is refused for the same ending.
    const std::string constantDest = constants.front() + "\\Docs\\";
    // The refused rows show the order of the checks. The first row is wrong in all three fields
    // but reports only the name, the second passes the name and reports the folder, and "C:\\" is
    // called invalid although it also ends in a slash.
    const struct {
        const char* name;
        std::string source;
        std::string dest;
        const char* message;
    } rows[] = {
        {"", "", "C:", "The filename cannot be empty."},
        {"a.txt", "", "C:", "The local folder cannot be empty."},
        {"a.txt", m_src, "C:\\", "Destination path is invalid."},
        {"a.txt", m_src, "C:\\Temp\\", "Destination path cannot end in a slash (\"\\\")."},
        {"a.txt", m_src, "C:", "Destination path must be at least three characters."},
        {"a.txt", m_src, "%AppFolder%\\Docs", ""},
        {"a.txt", m_src + "\\\\", constantDest, ""},
    };
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    auto view = View(0);
    for (const auto& r : rows) {
        Edit(*view, [&](CFilePropSheet& sheet) {
            auto& page = Show<CFilePropInfo>(sheet, general);
            page.NameEdit()->setText(ToQt(r.name));
            page.SourceEdit()->setText(ToQt(r.source));
            page.DestEdit()->setText(ToQt(r.dest));
            EXPECT_EQ(PressOk(sheet, general), r.message) << r.dest;
        });
        // Only accepted rows reach the entry. The last one enters the local folder with two extra
        // backslashes and must still store plain m_src.
        if (*r.message == 0) {
            EXPECT_EQ(m_doc->m_ArchiveFiles[0]->Dest, r.dest);
            // Trailing separators of the local folder go.
            EXPECT_EQ(m_doc->m_ArchiveFiles[0]->Source, m_src);
        }
    }
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Notice");
    EXPECT_EQ(m_prompt.Messages()[0].type, unsigned(MB_OK | MB_ICONEXCLAMATION));
    // Leaving the page runs the same checks.
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CFilePropInfo>(sheet, general);
        page.NameEdit()->clear();
        // A refused page change returns false and leaves the index alone, so the sheet can only be
        // cancelled until the name is filled in.
        EXPECT_FALSE(sheet.SetActivePage(shortcut));
        EXPECT_EQ(sheet.GetActiveIndex(), int(general));
        sheet.PressButton(IDCANCEL);
    });
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->FileName, "a.txt");
}

TEST_F(FilePropSheetsTest, OnlyAnExternalFilesRunTimeFolderIsEditedAndChecked) {
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    AddFile(m_doc->m_ExternalFiles, "b.txt");
    auto archive = View(0);
    auto external = View(1);
    Edit(*archive, [&](CFilePropSheet& sheet) {
        auto& page = Show<CFilePropInfo>(sheet, general);
        // The archive marker is shown but cannot be edited, and OK must write it back unchanged.
        EXPECT_FALSE(page.RunTimeEdit()->isEnabled());
        EXPECT_EQ(page.RunTimeEdit()->text(), QString(kArchiveMarker));
        EXPECT_TRUE(Show<CFilePropAdvanced>(sheet, advanced).CompressBox()->isEnabled());
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->RTSource, kArchiveMarker);
    Edit(*external, [&](CFilePropSheet& sheet) {
        auto& page = Show<CFilePropInfo>(sheet, general);
        EXPECT_TRUE(page.RunTimeEdit()->isEnabled());
        // The trailing slash rule is the one for destinations, but the message names the run-time
        // path.
        page.RunTimeEdit()->setText("C:\\Temp\\");
        EXPECT_EQ(PressOk(sheet, general), "Run-time source path cannot end in a slash (\"\\\").");
    });
    // PressOk cancelled the refused edit, so this sheet opens with the original run-time folder
    // again.
    Edit(*external, [&](CFilePropSheet& sheet) {
        EXPECT_FALSE(Show<CFilePropAdvanced>(sheet, advanced).CompressBox()->isEnabled());
        Show<CFilePropInfo>(sheet, general).RunTimeEdit()->setText("%SourceDrive%\\Data");
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(m_doc->m_ExternalFiles[0]->RTSource, "%SourceDrive%\\Data");
}

TEST_F(FilePropSheetsTest, OkWritesEveryPageBackAndRecordsTheChange) {
    CSetupFileData* entry = AddFile(m_doc->m_ArchiveFiles, "a.txt");
    // The entry has to use its own attributes here; with the original ones the attribute boxes are
    // switched off.
    entry->UseOrigAttr = 0;
    entry->Attr = 0x1A7; // read-only, hidden, system, archive and two bits the page does not edit
    entry->SCDesk = 1;
    // A pin choice without a Start-menu location: the page must show it as 0, and OK must store
    // that 0.
    entry->SCStartPinOption = 2;
    // The low byte is the virtual key and the high byte the modifiers, Shift 1, Control 2 and Alt
    // 4. 0x0374 is therefore Ctrl+Shift (3) with F5 (0x74).
    entry->IcoHK = 0x0374;
    m_t.Write("src/renamed.dll", "x");
    auto view = View(0);
    const size_t undoStates = m_doc->GetUndoCount();
    Edit(*view, [&](CFilePropSheet& sheet) {
        std::vector<std::string> topics;
        // Going through all pages also shows that each can be left with the entry's values as they
        // are. The topics pin down the page order that the Page values rely on.
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            sheet.SetActivePage(page);
            topics.push_back(sheet.ActiveHelpTopic());
        }
        EXPECT_EQ(topics, (std::vector<std::string>{"FILE_PROP_GENERAL", "FILE_PROP_SHORTCUTS", "FILE_PROP_ADVANCED",
                                                    "FILE_PROP_CONDITIONS", "FILE_PROP_PACKAGES", "FILE_PROP_NOTES"}));
        Show<CFilePropInfo>(sheet, general).NameEdit()->setText("renamed.dll");
        auto& links = Show<CFilePropShortcut>(sheet, shortcut);
        // Without a Start-menu location nothing can be pinned.
        EXPECT_EQ(links.PinList()->currentIndex(), 0);
        EXPECT_FALSE(links.PinList()->isEnabled());
        EXPECT_EQ(links.HotKeyEdit()->keySequence(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
        links.HotKeyEdit()->setKeySequence(QKeySequence(Qt::ALT | Qt::Key_F2));
        auto& more = Show<CFilePropAdvanced>(sheet, advanced);
        EXPECT_TRUE(more.AttributeBox(2)->isChecked());
        more.AttributeBox(2)->setChecked(false); // hidden
        // Item 1 is "Extra", the second package of the fixture. The entry had none, so this is the
        // only one written back.
        Show<CFilePropPackages>(sheet, packages).List()->item(1)->setCheckState(Qt::Checked);
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(entry->FileName, "renamed.dll");
    EXPECT_EQ(entry->FullName, m_src + "/renamed.dll") << "joined with this machine's separator";
    EXPECT_EQ(entry->Ext, "dll");
    // 0x1A7 is 0x100 + 0x80 + 0x20 + 0x04 + 0x02 + 0x01. Clearing hidden takes away 0x02, and the
    // two bits without a box, 0x100 and 0x80, are dropped as well, which leaves 0x25.
    EXPECT_EQ(entry->Attr, 0x25u);
    EXPECT_EQ(entry->SCStartPinOption, 0);
    // Alt is 4 in the high byte and F2 is 0x71 in the low byte.
    EXPECT_EQ(entry->IcoHK, 0x0471);
    EXPECT_EQ(entry->Packages, (std::vector<std::string>{"Extra"}));
    EXPECT_TRUE(m_doc->IsModified());
    // Changes on several pages are recorded as one undo state, so a single undo takes back the
    // whole edit.
    EXPECT_EQ(m_doc->GetUndoCount(), undoStates + 1);
}

TEST_F(FilePropSheetsTest, CancelLeavesTheEntryAndRebuildsAMapTheGeneralPageChanged) {
    CSetupFileData* entry = AddFile(m_doc->m_ArchiveFiles, "a.txt");
    entry->Packages = {"Main"};
    entry->Notes = "keep";
    m_t.MakeFolder("other");
    auto view = View(0);
    Edit(*view, [&](CFilePropSheet& sheet) {
        // The General page has to be changed first and then left: opening the Packages page
        // applies the new folder before Cancel is pressed, and that is what Cancel must undo.
        Show<CFilePropInfo>(sheet, general).SourceEdit()->setText(ToQt(m_t / "other"));
        auto& list = Show<CFilePropPackages>(sheet, packages);
        list.SelectAllButton()->click();
        sheet.PressButton(IDCANCEL);
    });
    EXPECT_EQ(entry->Packages, (std::vector<std::string>{"Main"}));
    EXPECT_EQ(entry->Source, m_src);
    EXPECT_FALSE(m_doc->IsModified());
    // Leaving the General page made the map forget the file; the cancel taught it again.
    std::string dest, rt;
    EXPECT_EQ(view->LookupNewFileDestination(m_src + "\\a.txt", dest, rt), 1);
}

TEST_F(FilePropSheetsTest, BrowseRefusesTheFilesOwnPathAndTheDestinationFollowsAsThePreferenceSays) {
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    const std::string sub = m_t.MakeFolder("src/sub");
    auto view = View(0);
    // The folder hook captures this by reference, so assigning to it later changes what the next
    // Browse returns. The first answer is the file's present folder, which leads to the path the
    // project already lists.
    std::string chosen = m_src;
    view->m_chooseFolder = [&](const std::string&) { return chosen; };
    Edit(*view, [&](CFilePropSheet& sheet) {
        Show<CFilePropInfo>(sheet, general).BrowseButton()->click();
        sheet.PressButton(IDCANCEL);
    });
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(LastMessage(), "A file already exists in the project with the same path:\r\n" + m_src + "\\a.txt");
    EXPECT_EQ(m_prompt.Messages().back().type, unsigned(MB_OK | MB_ICONERROR));

    chosen = sub;
    // Option 0 moves the destination along with the folder, 1 leaves it alone and 2 asks. The
    // chosen folder lies one level below the base folder, so a destination that follows gains
    // "\\sub".
    const struct {
        int option;
        int answer; // the question's button for option 2
        const char* dest;
    } rows[] = {{0, 0, "%AppFolder%\\sub"}, {1, 0, "%AppFolder%"}, {2, 1, "%AppFolder%\\sub"}, {2, 0, "%AppFolder%"}};
    for (const auto& r : rows) {
        m_doc->m_Preferences.FileDestinationOption = r.option;
        // Opening the sheet reads the preferences file again.
        m_doc->m_Preferences.Save();
        std::string source, dest;
        Edit(*view, [&](CFilePropSheet& sheet) {
            auto& page = Show<CFilePropInfo>(sheet, general);
            // With option 2 the question opens inside the Browse click, so its handler must be
            // waiting before the click. The other options ask nothing and register none.
            if (r.option == 2)
                WhenModalShown([&](QWidget* window) {
                    auto* question = static_cast<CQNConfirmQuestionDlg*>(window);
                    (r.answer ? question->YesButton() : question->NoButton())->click();
                });
            page.BrowseButton()->click();
            // The fields are read while the sheet is open. Each row then cancels, so the next one
            // starts from %AppFolder% again.
            source = FromQt(page.SourceEdit()->text());
            dest = FromQt(page.DestEdit()->text());
            sheet.PressButton(IDCANCEL);
        });
        EXPECT_EQ(source, sub) << r.option;
        EXPECT_EQ(dest, r.dest) << r.option << " " << r.answer;
    }
}

TEST_F(FilePropSheetsTest, BrowseMovesAnExternalFilesRunTimeFolderAndDestinationWhereTheMapSays) {
    AddFile(m_doc->m_ExternalFiles, "a.txt");
    // A file already listed in sub gives the folder its own places.
    CSetupFileData* neighbour = AddFile(m_doc->m_ExternalFiles, "b.txt");
    const std::string sub = m_t.MakeFolder("src/sub");
    // Only the entry is moved to sub; the file on disk stays in src. This happens before the view
    // is created, so the view starts with sub already tied to these two places.
    neighbour->Source = sub;
    neighbour->FullName = sub + "\\b.txt";
    neighbour->Dest = "%AppFolder%\\Custom";
    neighbour->RTSource = "%SourceDrive%\\Elsewhere";
    const std::string fresh = m_t.MakeFolder("src/fresh");
    // Option 0 lets the destination follow without a question, so no second handler is needed.
    m_doc->m_Preferences.FileDestinationOption = 0;
    m_doc->m_Preferences.Save();
    auto view = View(1);
    // The first folder takes both places from the neighbour listed there. The second has no listed
    // file, so its path below the base folder is put after %AppFolder% and %SourceDrive%.
    const struct {
        std::string folder;
        const char* dest;
        const char* runTime;
    } rows[] = {
        {sub, "%AppFolder%\\Custom", "%SourceDrive%\\Elsewhere"},
        {fresh, "%AppFolder%\\fresh", "%SourceDrive%\\fresh"},
    };
    for (const auto& r : rows) {
        view->m_chooseFolder = [&](const std::string&) { return r.folder; };
        Edit(*view, [&](CFilePropSheet& sheet) {
            auto& page = Show<CFilePropInfo>(sheet, general);
            page.BrowseButton()->click();
            // OK keeps the result, so the second row starts from "%AppFolder%\\Custom". Its
            // expected "%AppFolder%\\fresh" shows that the new folder is not simply appended to
            // the entry's current destination.
            sheet.PressButton(IDOK);
        });
        const CSetupFileData& entry = *m_doc->m_ExternalFiles[0];
        EXPECT_EQ(entry.Source, r.folder);
        EXPECT_EQ(entry.Dest, r.dest) << r.folder;
        EXPECT_EQ(entry.RTSource, r.runTime) << r.folder;
    }
}

TEST_F(FilePropSheetsTest, ShortcutChecksApplyOnlyWhileALocationIsTicked) {
    // Indexes of the location boxes that this test uses.
    enum { desktop = 0, startMenu = 3, custom = 6 };
    // The first row has a forbidden character in the description and a custom icon without a path,
    // yet passes because no location is ticked. The next four tick one and fail a single check
    // each.
    const struct {
        int location; // -1 none
        const char* desc;
        const char* customPath;
        bool customIcon;
        const char* message;
    } rows[] = {
        {-1, "a:b", "", true, ""},
        {desktop, "", "", false, "Shortcut Description cannot be empty."},
        {desktop, "a:b", "", false,
         "Shortcut Description cannot contain the following characters:\n\t\\/:*?\"<>|"},
        {custom, "App", "", false, "Please specify a custom shortcut path.\nExample: %DesktopFolder%\\MyFolder"},
        {desktop, "App", "", true, "Please specify an external icon path.\nExample: %AppFolder%\\MyIcon.ico"},
        {startMenu, "App", "", false, ""},
    };
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    auto view = View(0);
    for (const auto& r : rows) {
        Edit(*view, [&](CFilePropSheet& sheet) {
            auto& page = Show<CFilePropShortcut>(sheet, shortcut);
            // Desktop is cleared first, so that the row's own location is the only one ticked.
            page.LocationBox(desktop)->setChecked(false);
            if (r.location >= 0)
                page.LocationBox(r.location)->setChecked(true);
            EXPECT_EQ(page.DescEdit()->isEnabled(), r.location >= 0);
            EXPECT_EQ(page.CustomPathEdit()->isEnabled(), r.location == custom);
            EXPECT_EQ(page.PinList()->isEnabled(), r.location == startMenu || r.location == custom);
            page.DescEdit()->setText(r.desc);
            page.CustomPathEdit()->setText(r.customPath);
            page.IconModeButton(r.customIcon ? 1 : 0)->setChecked(true);
            // The icon path needs both the external icon mode and a ticked location.
            EXPECT_EQ(page.IconPathEdit()->isEnabled(), r.customIcon && r.location >= 0);
            EXPECT_EQ(PressOk(sheet, shortcut), r.message) << r.desc;
        });
    }
    // Only the first and last rows were accepted, so the entry holds the last one: the Start-menu
    // box is stored in SCStartRoot and the desktop stays off.
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->SCStartRoot, 1);
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->SCDesk, 0);
}

TEST_F(FilePropSheetsTest, AdvancedChecksTheFontNameAndTheInstallOrderBounds) {
    // Both range messages end with this explanation; the one for text that is not a number does
    // not.
    const std::string tail = "\n\nThe install order determines what order this file will be installed in.\n(Files "
                             "with lower values are installed first.)";
    // The font row has a valid order, so only the missing font name can stop it. The two range
    // rows lie one outside the signed 32-bit limits and must be reported rather than wrapped,
    // while the last row is the lowest value allowed.
    const struct {
        bool font;
        const char* order;
        std::string message;
    } rows[] = {
        {true, "5", "You must enter a Font name. You can click the Auto-Name\nbutton to automatically detect the "
                    "font's name."},
        {false, "-2147483649", "Install order cannot be lower than -2147483648." + tail},
        {false, "2147483648", "Install order cannot be higher than 2147483647." + tail},
        {false, "12a", "Please enter an integer."},
        {false, "-2147483648", ""},
    };
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    auto view = View(0);
    for (const auto& r : rows)
        Edit(*view, [&](CFilePropSheet& sheet) {
            auto& page = Show<CFilePropAdvanced>(sheet, advanced);
            // Holds for every row, because a row that ticks the font box is refused and cancelled
            // and the tick is never stored.
            EXPECT_FALSE(page.FontNameEdit()->isEnabled());
            page.RegTTFBox()->setChecked(r.font);
            EXPECT_EQ(page.FontNameEdit()->isEnabled(), r.font);
            // Original attributes leave the four boxes off.
            page.UseOrigAttrBox()->setChecked(true);
            EXPECT_FALSE(page.AttributeBox(2)->isEnabled());
            page.InstallOrderEdit()->setText(r.order);
            EXPECT_EQ(PressOk(sheet, advanced), r.message) << r.order;
        });
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->InstallOrder, INT32_MIN);
}

TEST_F(FilePropSheetsTest, AutoNameReadsTheFontAndEmptiesTheNameOfAnythingElse) {
    AddFile(m_doc->m_ArchiveFiles, "face.ttf", TinyFont("Test Sans Bold"));
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    auto view = View(0);
    // The font comes first and the text file second, so the last message of the test belongs to
    // the text file.
    for (int row : {0, 1})
        Edit(
            *view,
            [&](CFilePropSheet& sheet) {
                auto& page = Show<CFilePropAdvanced>(sheet, advanced);
                page.RegTTFBox()->setChecked(true);
                // The old name must go in both cases: the font replaces it with its own name and
                // the type in brackets, and a file that is no font leaves the field empty.
                page.FontNameEdit()->setText("old");
                page.AutoNameButton()->click();
                EXPECT_EQ(FromQt(page.FontNameEdit()->text()), row == 0 ? "Test Sans Bold (TrueType)" : "") << row;
                sheet.PressButton(IDCANCEL);
            },
            row);
    EXPECT_EQ(LastMessage(), "Not a font file!");
}

TEST_F(FilePropSheetsTest, TestReadsTheLibrarysExportsWithoutLoadingIt) {
    const PEFixtures& pe = PEFixtures::Shared("x86_64");
    // The libraries come from a shared fixture; where it could not provide them the test is
    // skipped, not failed.
    if (!pe.error.empty())
        GTEST_SKIP() << pe.error;
    fs::copy_file(pe.Path("liba.dll"), m_src + "/liba.dll");
    fs::copy_file(pe.Path("libc.dll"), m_src + "/libc.dll");
    // The entries are filled in by hand because AddFile would write its default contents over the
    // copied libraries.
    for (const char* name : {"liba.dll", "libc.dll"})
        m_doc->m_ArchiveFiles.AddTail(new CSetupFileData)->FileName = name;
    for (auto& entry : m_doc->m_ArchiveFiles) {
        entry->Source = m_src;
        entry->FullName = m_src + "\\" + entry->FileName;
        entry->Dest = "%AppFolder%";
        entry->SCDesc = "lib";
    }
    auto view = View(0);
    std::vector<bool> ticked;
    for (int row : {0, 1})
        Edit(
            *view,
            [&](CFilePropSheet& sheet) {
                auto& page = Show<CFilePropAdvanced>(sheet, advanced);
                // The box starts as the opposite of the expected answer, cleared for liba.dll and
                // ticked for libc.dll, so both results prove that Test changed it.
                page.RegOCXBox()->setChecked(row == 1);
                page.TestButton()->click();
                ticked.push_back(page.RegOCXBox()->isChecked());
                sheet.PressButton(IDCANCEL);
            },
            row);
    EXPECT_EQ(ticked, (std::vector<bool>{true, false}));
    ASSERT_EQ(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_prompt.Messages()[0].text, "This file supports DLLRegisterServer (ActiveX self-registration)");
    EXPECT_EQ(m_prompt.Messages()[1].text, "This file does not support DLLRegisterServer (ActiveX self-registration)");
}

TEST_F(FilePropSheetsTest, FolderReferencePagesCheckTheMaskAndBrowseSetsTheFolders) {
    AddFolderReference(m_doc->m_ArchiveFiles);
    AddFolderReference(m_doc->m_ExternalFiles);
    auto archive = View(0);
    // The 261 characters form one mask, one over the limit. The last row joins two masks with the
    // delimiter, which is refused only at the beginning or end.
    const struct {
        std::string mask;
        const char* message;
    } rows[] = {
        {"|*.txt", "File mask cannot begin with a delimiting character (\"|\")."},
        {"*.txt|", "File mask cannot end with a delimiting character (\"|\")."},
        {"a<b", "File mask contains invalid characters (\"\\/:\"<>\")."},
        {std::string(261, 'm'), "File mask too long. (Each file mask cannot be longer than 260 characters.)"},
        {"*.txt|*.doc", ""},
    };
    for (const auto& r : rows)
        Edit(*archive, [&](CFilePropSheet& sheet) {
            EXPECT_EQ(FromQt(sheet.windowTitle()), "Folder Reference Properties");
            auto& page = Show<CFolderPropInfo>(sheet, 0);
            EXPECT_FALSE(page.RunTimeEdit()->isEnabled());
            page.MaskEdit()->setText(ToQt(r.mask));
            EXPECT_EQ(PressOk(sheet, 0), r.message);
            if (*r.message) {
                EXPECT_EQ(m_prompt.Messages().back().caption, "Invalid File Mask");
            }
        });
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->FileName, "*.txt|*.doc");
    // Source and mask are joined with this machine's separator, and the mask list stays as one
    // text.
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->FullName, m_src + "/*.txt|*.doc");

    // A folder inside the Windows folder is written with its constant; an external reference
    // runs from beside the setup and is never compressed.
    m_doc->m_strWindowsFolder = m_t.MakeFolder("windows");
    m_doc->m_strSystemFolder = m_t.MakeFolder("windows/system32");
    const std::string fonts = m_t.MakeFolder("windows/Fonts");
    auto external = View(1);
    external->m_chooseFolder = [&](const std::string&) { return fonts; };
    // Set against the rule on purpose: the page must show the box cleared and OK must store 0.
    m_doc->m_ExternalFiles[0]->Compress = 1;
    Edit(*external, [&](CFilePropSheet& sheet) {
        Show<CFolderPropInfo>(sheet, 0).BrowseButton()->click();
        auto& more = Show<CFilePropAdvanced>(sheet, 1);
        EXPECT_FALSE(more.CompressBox()->isEnabled());
        EXPECT_FALSE(more.CompressBox()->isChecked());
        // A folder reference has no single library to examine, so its Advanced page has no Test
        // button.
        EXPECT_EQ(more.TestButton(), nullptr);
        sheet.PressButton(IDOK);
    });
    const CSetupFileData& reference = *m_doc->m_ExternalFiles[0];
    EXPECT_EQ(reference.Source, fonts);
    EXPECT_EQ(reference.Dest, "%WindowsFolder%\\Fonts");
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the path open.
    EXPECT_EQ(reference.RTSource.rfind("%SourceDrive%", 0), 0u) << reference.RTSource;
    EXPECT_EQ(reference.Compress, 0);
    // An empty local folder keeps the sheet open.
    Edit(*external, [&](CFilePropSheet& sheet) {
        Show<CFolderPropInfo>(sheet, 0).SourceEdit()->clear();
        EXPECT_EQ(PressOk(sheet, 0), "The local folder cannot be empty.");
    });
}

TEST_F(FilePropSheetsTest, ConditionsAreWrittenBackAndTheOSTreeOpensAsTheLastOneClosed) {
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    AddFile(m_doc->m_ArchiveFiles, "b.txt");
    auto view = View(0);
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CFilePropConditions>(sheet, conditions);
        QTreeWidgetItem* seven = page.OSTree()->FindItem("Windows 7 (No SP)");
        ASSERT_NE(seven, nullptr);
        // Opens the Windows 7 group. This is a state of the tree and not of the entry, so nothing
        // in a.txt records it.
        seven->parent()->setExpanded(true);
        page.ConditionEdit()->setText("IsAdmin()");
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(m_doc->m_ArchiveFiles[0]->RTCond, "IsAdmin()");
    // The second file's sheet shows the same group open although that file was never edited, so
    // the state passes from sheet to sheet. Its condition is empty, so the entry's own data does
    // not.
    Edit(
        *view,
        [&](CFilePropSheet& sheet) {
            auto& page = Show<CFilePropConditions>(sheet, conditions);
            EXPECT_TRUE(page.OSTree()->FindItem("Windows 7 (No SP)")->parent()->isExpanded());
            EXPECT_FALSE(page.OSTree()->FindItem("Windows 8 (No SP)")->parent()->isExpanded());
            EXPECT_EQ(page.ConditionEdit()->text(), QString());
            sheet.PressButton(IDCANCEL);
        },
        1);
}

TEST_F(FilePropSheetsTest, DetailsDescribeTheFileWithItsConstantsReplaced) {
    AddFile(m_doc->m_ArchiveFiles, "a.txt");
    auto view = View(0);
    std::vector<std::pair<std::string, std::string>> rows;
    Edit(*view, [&](CFilePropSheet& sheet) {
        auto& page = Show<CFilePropInfo>(sheet, general);
        // The extra backslash must not show up as a doubled separator in the location. Details
        // reads the field as it stands, before anything is saved.
        page.SourceEdit()->setText(ToQt(m_src + "\\"));
        // Edit's handler is already running for the sheet, so the details dialog that the click
        // opens needs one of its own. The rows are copied out before the dialog closes.
        WhenModalShown([&](QWidget* window) {
            rows = static_cast<CFileInfoDialog*>(window)->Rows();
            window->close();
        });
        page.DetailsButton()->click();
        sheet.PressButton(IDCANCEL);
    });
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0], std::make_pair(std::string("Location"), m_src + "/a.txt"));
    EXPECT_EQ(rows[1], std::make_pair(std::string("Size"), std::string("4 bytes")));
    // For a missing file the last row carries the reason.
    EXPECT_EQ(CFileInfoDialog::DescribeFile(m_src + "/missing.txt").back().second, "The file could not be found.");
}

TEST(FileOrFolderPropsDlg, TheChoiceIsReadOnOk) {
    CFileOrFolderPropsDlg dialog;
    WhenModalShown([&](QWidget*) {
        EXPECT_TRUE(dialog.ChoiceButton(0)->isChecked());
        dialog.ChoiceButton(1)->click();
        // The call goes through QDialog, where accept is public. It is virtual, so an override in
        // the dialog still runs and can read the choice.
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nChoice, 1);
}
