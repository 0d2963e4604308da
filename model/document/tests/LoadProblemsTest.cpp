// What reading a project file leaves out or keeps other than the file says is reported by name
// and place as soon as the project is open, before anything can be saved over the file.
#include "DocumentFixture.h"

#include <string>
#include <vector>

namespace {

// Reads the project file anew on each call, so a test can edit the returned text without touching
// what other cases start from. The tests search this text for literal markup, including \r\n
// between elements, so its line ends and the order of its records matter to them.
std::string Fixture() { return ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/full-project.vrk"); }

} // namespace

// Each case takes a fresh copy of the fixture, makes one replacement, opens the result and expects
// exactly one problem, worded as given. The same text must also appear in the first message box
// that the opening raises, which shows the user hears of it before any save.
TEST_F(DocumentTest, RecordsLeftOutAreReportedByNameAndPlaceBeforeAnythingCanBeSaved) {
    struct Case {
        // Printed with every check in the loop, since a failure would otherwise not tell which
        // case it belongs to.
        const char* why;
        // Only the first occurrence is replaced, so the text has to be long enough that its first
        // match is the intended place. That is why some cases carry neighbouring elements along,
        // such as a Type together with the Name after it.
        std::string from;  // markup of the fixture replaced
        // Empty where the case is about an element being absent, as with the package ID.
        std::string to;
        // The whole message, compared for equality. Left out records are named by their position,
        // counted from 1, and their list; unread elements and numbers that do not fit are named by
        // a path in which /@ marks an attribute.
        std::string problem;
    };
    // A screen type that this program has, taken away for the test's length.
    struct Unmade {
        // The member initializer runs before the constructor body, so the registered creator is
        // saved before the body replaces it with null.
        ScreenCreator builtIn = FindScreenCreator(105);
        Unmade() { RegisterScreenType(105, nullptr); }
        // Runs on every way out of the test, a failed ASSERT included, so later tests in the same
        // process find type 105 registered again.
        ~Unmade() { RegisterScreenType(105, builtIn); }
    } unmade;
    // Shared start of the paths for the cases about compression attributes, whose messages go on
    // with /@ and the attribute's name.
    const std::string compression = "/DocumentData/BuildConfigurations/BuildConfig/CompressionType";
    // Two kinds of outcome are covered: a record that lacks something essential is dropped whole,
    // while a bad number leaves its record in place with another value. The kept value differs by
    // field: 99999999999 becomes 2147483647, "abc" becomes 0, and a DictionarySize or WordSize of
    // -5 leaves 24 or 32, the values the fixture's own markup had there.
    const Case cases[] = {
        {"a package without ID", "<ID>Extras</ID>", "",
         "Package 2 of Packages was left out: it has no ID."},
        {"a language without Primary",
         "<LangSettings>\r\n<Language>\r\n<Name>English</Name>\r\n<Default>1</"
         "Default>\r\n<Primary>9</Primary>",
         "<LangSettings>\r\n<Language>\r\n<Name>English</Name>\r\n<Default>1</Default>",
         "Language 1 \"English\" of LangSettings was left out: it has no Primary."},
        {"a screen without Type", "<Type>100</Type>\r\n<Name>Welcome</Name>",
         "<Name>Welcome</Name>",
         "Screen 1 \"Welcome\" of BeforeInstallingScreens was left out: it has no Type."},
        {"a Type that names no screen type", "<Type>100</Type>\r\n<Name>Finished</Name>",
         "<Type>250</Type>\r\n<Name>Finished</Name>",
         "Screen 1 \"Finished\" of AfterInstallingScreens was left out: its Type names no screen "
         "type."},
        {"a progress screen without Type", "<Type>100</Type>\r\n<Name>Copying</Name>",
         "<Name>Copying</Name>",
         "Screen 1 \"Copying\" of DuringInstScreenData was left out: it has no Type."},
        {"a control whose Type names no control type", "<Controls/>",
         "<Controls>\r\n<Control>\r\n<Type>99</Type>\r\n<ID>1005</ID>\r\n</Control>\r\n</Controls>",
         "Control 1 (ID 1005, Type 99) of Screen 1 \"Welcome\" of BeforeInstallingScreens was left "
         "out: its Type "
         "names no control type."},
        {"a control without Type", "<Controls/>",
         "<Controls>\r\n<Control>\r\n<ID>7</ID>\r\n</Control>\r\n</Controls>",
         "Control 1 (ID 7, Type none) of Screen 1 \"Welcome\" of BeforeInstallingScreens was left "
         "out: it has no "
         "Type."},
        {"an event script without its Script", "<Script>Screen.Next();</Script>", "",
         "Event 1 \"On Next\" of Screen 1 \"Welcome\" of BeforeInstallingScreens was left out: it "
         "has no Script."},
        {"an element no reader knows", "<FileName>readme.txt</FileName>",
         "<FileName>readme.txt</FileName>\r\n<Colour>red</Colour>",
         "/DocumentData/ArchiveFiles/FileData/Colour is not read by this program; the next save "
         "leaves it out."},
        {"a second copy of a section", "</GlobalScriptIncludes>",
         "</GlobalScriptIncludes>\r\n<Packages/>",
         "/DocumentData/Packages[2] is not read by this program; the next save leaves it out."},
        {"a number beyond its field", "<InstallOrder>1000</InstallOrder>",
         "<InstallOrder>99999999999</InstallOrder>",
         "/DocumentData/ArchiveFiles/FileData/InstallOrder: \"99999999999\" is no number that the "
         "field can hold; "
         "2147483647 was kept."},
        {"a text that is no number", "<Overwrite>1</Overwrite>", "<Overwrite>abc</Overwrite>",
         "/DocumentData/ArchiveFiles/FileData/Overwrite: \"abc\" is no number that the field can "
         "hold; 0 was "
         "kept."},
        // Numbers held in attributes, and colours, are noted the same way.
        {"a colour of twenty hex digits", "<TBBG format=\"hex\">ffffff</TBBG>",
         "<TBBG format=\"hex\">ffffffffffffffffffff</TBBG>",
         "/DocumentData/BeforeInstallingScreens/Screen/StyleData/TBBG: \"ffffffffffffffffffff\" is "
         "no number that the field can hold; ffffff was kept."},
        {"a dictionary size beyond any number", "DictionarySize=\"24\"",
         "DictionarySize=\"100000000000000000000\"",
         compression + "/@DictionarySize: \"100000000000000000000\" is no number that the field "
                       "can hold; 24 was "
                       "kept."},
        {"a dictionary size below zero", "DictionarySize=\"24\"", "DictionarySize=\"-5\"",
         compression +
             "/@DictionarySize: \"-5\" is no number that the field can hold; 24 was kept."},
        {"a word size below zero", "WordSize=\"32\"", "WordSize=\"-5\"",
         compression + "/@WordSize: \"-5\" is no number that the field can hold; 32 was kept."},
        {"a thread count beyond any number", "CPUThreads=\"2\"",
         "CPUThreads=\"100000000000000000000\"",
         compression +
             "/@CPUThreads: \"100000000000000000000\" is no number that the field can hold; 2 was "
             "kept."},
        {"an uninstall screen list that cannot be read", "<Type>100</Type>\r\n<Name>Goodbye</Name>",
         "<Type>105</Type>\r\n<Name>Goodbye</Name>",
         "AfterScreens of UninstallData was left out: Screen type 105 is not available, so the "
         "screen list "
         "cannot be read."},
    };
    // One document serves all the cases, so each opening must also replace the problems of the one
    // before; a leftover would break the comparison with a single-entry list.
    for (const Case& c : cases) {
        std::string text = Fixture();
        const size_t at = text.find(c.from);
        // Fails the case if the fixture no longer holds the markup; without this the replace below
        // would be given npos as its position.
        ASSERT_NE(at, std::string::npos) << c.why;
        text.replace(at, c.from.size(), c.to);
        const std::string path = m_t.Write("dropped.vrk", text);
        // The prompt keeps the messages of all earlier cases, so the count taken here is the index
        // of the first message that this opening adds.
        const size_t before = m_prompt.Messages().size();
        ASSERT_TRUE(Doc().OnOpenDocument(path)) << c.why;
        // Equality with a one-element list also proves that the edit caused no second report
        // elsewhere.
        EXPECT_EQ(Doc().GetLoadProblems(), std::vector<std::string>{c.problem}) << c.why;
        ASSERT_GT(m_prompt.Messages().size(), before) << c.why;
        // Valid only because the ASSERT above has shown that at least one message was added after
        // index before.
        const auto& shown = m_prompt.Messages()[before];
        EXPECT_EQ(shown.caption, "Project Read With Problems") << c.why;
        EXPECT_NE(shown.text.find(path), std::string::npos) << c.why;
        EXPECT_NE(shown.text.find(c.problem), std::string::npos) << c.why;
    }
    // The unedited fixture must give no problems. This ties each report above to its own edit, and
    // shows that the last case's problem is gone after a new opening. Type 105 is still
    // unregistered here, so the fixture itself must load without it.
    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("whole.vrk", Fixture())));
    EXPECT_TRUE(Doc().GetLoadProblems().empty());
}

// Drops the same package ID as the first case of the test above, but expects the report as a
// warning line on standard output and no message box at all.
TEST_F(DocumentTest, AnUnattendedRunLogsWhatWasLeftOutAndAsksNothing) {
    std::string text = Fixture();
    // 15 is the length of the ID element being removed: 4 for the start tag, 6 for Extras and 5
    // for the end tag.
    text.replace(text.find("<ID>Extras</ID>"), 15, "");
    const std::string path = m_t.Write("dropped.vrk", text);
    // The document gets a pointer to m_run when Doc() first creates it, so both flags are in place
    // before the opening below.
    m_run.unattendedBuild = true;
    m_run.unattendedToStdout = true;
    testing::internal::CaptureStdout();
    // The result is held and checked only after the capture has ended; an ASSERT here would leave
    // the test with standard output still captured.
    const bool opened = Doc().OnOpenDocument(path);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(m_prompt.Messages().empty());
    // The full line is matched, with the project's path and the \r\n at its end.
    EXPECT_NE(log.find("Warning: Project file " + path + ": Package 2 of Packages was left out: it has no ID.\r\n"),
              std::string::npos)
        << log;
}

// With 25 dropped packages the message must end its listing with a count of 5, which leaves 20 to
// be shown, while GetLoadProblems still holds all 25.
TEST_F(DocumentTest, ManyLeftOutRecordsShowTheFirstAndACount) {
    std::string packages;
    // Each added package has an Install but no ID, so each one gives its own problem.
    for (int i = 0; i < 25; ++i)
        packages += "<Package><Install>1</Install></Package>";
    std::string text = Fixture();
    // Placed before the end tag, so the new records follow the packages that the fixture already
    // has.
    text.insert(text.find("</Packages>"), packages);
    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("many.vrk", text)));
    EXPECT_EQ(Doc().GetLoadProblems().size(), 25u);
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_NE(m_prompt.Messages().back().text.find("... and 5 more."), std::string::npos);
}

// A long file list is read a piece at a time; what that reading reports and keeps must be what
// reading the whole text gives. The same project with a byte-order mark in front is read whole.
TEST_F(DocumentTest, ALongFileListReadsAsTheWholeTextDoes) {
    std::string text = Fixture();
    const size_t listStart = text.find("<FileData>");
    const size_t listEnd = text.find("</FileData>", listStart) + std::string("</FileData>").size();
    const std::string entry = text.substr(listStart, listEnd - listStart) + "\r\n";
    std::string entries;
    // The index i counts from 0 but reported places count from 1: the changes at 2, 450 and 699
    // are expected at FileData[3], FileData[451] and FileData[700].
    for (int i = 0; i < 700; ++i) {
        std::string one = entry;
        // The offset 11 steps over the FileName end tag, so the unknown element becomes a child of
        // the record, right after its name.
        if (i == 2 || i == 450)
            one.insert(one.find("</FileName>") + 11, "<Colour>red</Colour>");
        // The 19 characters replaced include the opening bracket of the end tag, which the new
        // text puts back.
        if (i == 699)
            one.replace(one.find("<InstallOrder>1000<"), 19, "<InstallOrder>99999999999<");
        // Stands between two records rather than inside one. The Comment element must be reported
        // as unread, whereas the XML comment after it must give no report.
        if (i == 300)
            one += "<Comment>between entries</Comment>\r\n<!-- a comment -->\r\n";
        entries += one;
    }
    // Goes in ahead of the fixture's own records, so the added ones are numbered 1 to 700 and the
    // fixture's two become 701 and 702.
    text.insert(listStart, entries);
    // 23 is the length of the end tag searched for, so a second Packages section lands just behind
    // it, later in the file than the long list.
    text.insert(text.find("</GlobalScriptIncludes>") + 23, "\r\n<Packages/>");
    // Keeps the test meaningful if the fixture's record shrinks: 786432 bytes over 700 entries
    // needs a little over 1123 bytes each.
    ASSERT_GT(entries.size(), 3u * 256 * 1024) << "the list spans several pieces";

    const std::string inPieces = m_t.Write("pieces.vrk", text);
    const std::string whole = m_t.Write("whole.vrk", "\xEF\xBB\xBF" + text);
    ASSERT_TRUE(Doc().OnOpenDocument(whole));
    const std::vector<std::string> problems = Doc().GetLoadProblems();
    ASSERT_TRUE(Doc().OnSaveDocument(m_t / "whole-saved.vrk"));
    // Discards the first document, so the second opening starts from a new one and cannot match
    // merely through state left behind. The problems and the saved file have been taken before
    // this.
    m_doc.reset();
    ASSERT_TRUE(Doc().OnOpenDocument(inPieces));
    EXPECT_EQ(Doc().GetLoadProblems(), problems);
    ASSERT_TRUE(Doc().OnSaveDocument(m_t / "pieces-saved.vrk"));
    // Comparing the two saves byte for byte covers everything a save writes, not just the fields
    // that some check names.
    EXPECT_EQ(ReadFileText(m_t / "pieces-saved.vrk"), ReadFileText(m_t / "whole-saved.vrk"));
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 702u) << "the fixture's own two and the 700 added";

    // Numbers that did not fit come first and unread elements second, each group in file order.
    // Hence record 700 is listed before record 3.
    const std::vector<std::string> expected = {
        "/DocumentData/ArchiveFiles/FileData[700]/InstallOrder: \"99999999999\" is no number that the field can "
        "hold; 2147483647 was kept.",
        "/DocumentData/ArchiveFiles/FileData[3]/Colour is not read by this program; the next save leaves it out.",
        "/DocumentData/ArchiveFiles/Comment is not read by this program; the next save leaves it out.",
        "/DocumentData/ArchiveFiles/FileData[451]/Colour is not read by this program; the next save leaves it out.",
        "/DocumentData/Packages[2] is not read by this program; the next save leaves it out."};
    // The two readings were compared with each other above; this literal list also catches the
    // case where both are wrong in the same way.
    EXPECT_EQ(problems, expected);
}

// The pieces of a long list are parsed and filled on several threads at once; what reading them
// says still comes in file order, each record numbered and each element named by its place in
// the whole list, as reading the whole text gives it.
TEST_F(DocumentTest, ProblemsFromManyPiecesOfLongListsComeInFileOrder) {
    std::string text = Fixture();
    const size_t listStart = text.find("<FileData>");
    const size_t listEnd = text.find("</FileData>", listStart) + std::string("</FileData>").size();
    const std::string entry = text.substr(listStart, listEnd - listStart) + "\r\n";
    // Kept apart because the expected report gives the number notes of both lists before the
    // unread elements of either one.
    std::vector<std::string> notes, unread;
    // count entries for the front of the list: a number no field holds in every 40th, an
    // unknown child in every 90th, an unknown element after every 150th.
    auto longList = [&](const std::string& wrapper, int count) {
        std::string entries;
        int comments = 0;
        for (int i = 1; i <= count; ++i) {
            // Built with i counted from 1, so it is the record's place in the whole list and not
            // in the piece that it happens to be read from.
            const std::string place = "/DocumentData/" + wrapper + "/FileData[" + std::to_string(i) + "]";
            std::string one = entry;
            // Record 360 is a multiple of both 40 and 90, so it gets both changes and appears once
            // in each group.
            if (i % 40 == 0) {
                one.replace(one.find("<InstallOrder>1000<"), 19, "<InstallOrder>99999999999<");
                notes.push_back(place + "/InstallOrder: \"99999999999\" is no number that the field can hold; "
                                        "2147483647 was kept.");
            }
            if (i % 90 == 0) {
                one.insert(one.find("</FileName>") + 11, "<Colour>red</Colour>");
                unread.push_back(place + "/Colour is not read by this program; the next save leaves it out.");
            }
            entries += one;
            // Added after the record itself, so at 450, a multiple of 90 and of 150, the Colour
            // report is expected ahead of the Comment report.
            if (i % 150 == 0) {
                entries += "<Comment>between entries</Comment>\r\n";
                ++comments;
                // The first unknown Comment of a list is named without an index and later ones
                // with [2], [3] and so on. The count starts again for each list: 8 in the archive
                // list and 4 in the external one.
                unread.push_back("/DocumentData/" + wrapper + "/Comment" +
                                 (comments > 1 ? "[" + std::to_string(comments) + "]" : "") +
                                 " is not read by this program; the next save leaves it out.");
            }
        }
        return entries;
    };
    // Each call also appends to notes and unread, so the two calls must come in the order in which
    // the lists stand in the file.
    const std::string archive = longList("ArchiveFiles", 1200);
    const std::string external = longList("ExternalFiles", 700);
    // The external records lie further on in the text, so inserting them first leaves listStart
    // valid for the archive list.
    text.insert(text.find("<FileData>", text.find("<ExternalFiles>")), external);
    text.insert(listStart, archive);
    ASSERT_GT(archive.size(), 6u * 256 * 1024) << "the list spans many pieces";
    // All notes, 30 from the first list and 17 from the second, followed by all unread elements,
    // 21 and 11.
    std::vector<std::string> expected = notes;
    expected.insert(expected.end(), unread.begin(), unread.end());

    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("pieces.vrk", text)));
    EXPECT_EQ(Doc().GetLoadProblems(), expected);
    // 1200 added records and the fixture's two: an unknown child or a number out of range must not
    // cost the record itself.
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 1202u);
    EXPECT_EQ(Doc().m_ExternalFiles.GetCount(), 701u);
    m_doc.reset();
    // The same text behind a byte-order mark must give the same list, so the expected order holds
    // for the whole reading as well.
    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("whole.vrk", "\xEF\xBB\xBF" + text)));
    EXPECT_EQ(Doc().GetLoadProblems(), expected);
}

// Text in a list read a piece at a time decodes as in the whole text: the file's 8-bit
// characters, entities and character references, in the first piece and in a later one.
TEST_F(DocumentTest, TextInALongFileListDecodesAsInTheWholeText) {
    // Mixes a raw 8-bit character with named entities and with decimal and hexadecimal references;
    // 233 is E9 and hexadecimal 41 is the letter A.
    const std::string text = WithLongFileList(Fixture(), "caf\xE9 &amp; &lt;co&gt; &#233;&#x41;");
    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("pieces.vrk", text)));
    EXPECT_TRUE(Doc().GetLoadProblems().empty());
    ASSERT_EQ(Doc().m_ArchiveFiles.GetCount(), 702u);
    // The first, a middle and the last of the added copies. The expected literal is split before
    // the A because A is a hex digit and would otherwise be taken into the \xE9 escape.
    for (size_t i : {size_t(0), size_t(350), size_t(699)})
        EXPECT_EQ(Doc().m_ArchiveFiles[i]->Desc, "caf\xE9 & <co> \xE9"
                                                 "A")
            << i;
}

// A long list is cut into pieces at the text of its records' end tags, without reading the
// markup between; that text inside a comment, a CDATA section or an attribute, or markup that
// does not nest, must load (or be refused) exactly as the whole text is.
TEST_F(DocumentTest, EndTagTextInsideOtherMarkupOfALongListReadsAsTheWholeText) {
    const std::string fixture = Fixture();
    const size_t listStart = fixture.find("<FileData>");
    const size_t listEnd = fixture.find("</FileData>", listStart) + std::string("</FileData>").size();
    const std::string entry = fixture.substr(listStart, listEnd - listStart) + "\r\n";
    // Offset of the empty Desc element within one record; the 7 characters replaced at it below
    // are that element's length.
    const size_t inside = entry.find("<Desc/>");
    // No loop index can be -1, so it cannot be mistaken for a single entry's position.
    constexpr int kEvery = -1;
    const struct {
        const char* what;
        std::string replacement;  // of the entry's <Desc/>
        // Whether the whole text is expected to open; the reading in pieces is then held to the
        // result that the whole reading actually gave.
        bool opens;
        int only;  // the one entry (from 0) that has it, or kEvery
    } cases[] = {
        {"a comment", "<!-- </FileData> --><Desc/>", true, kEvery},
        {"a CDATA section", "<Desc><![CDATA[a </FileData> b]]></Desc>", true, kEvery},
        {"a processing instruction", "<?note </FileData> ?><Desc/>", true, kEvery},
        {"an attribute", "<Desc note=\"x</FileData>\"/>", true, kEvery},
        {"the list's end tag in a comment", "<!-- </ArchiveFiles> --><Desc/>", true, kEvery},
        {"an element that is never ended", "<Desc><Open></Desc>", false, kEvery},
        // A piece in the middle or at the end that does not parse, while other threads fill
        // the pieces around it.
        {"an attribute in one entry of a middle piece", "<Desc note=\"x</FileData>\"/>", true, 450},
        {"an element never ended in one entry of a middle piece", "<Desc><Open></Desc>", false, 450},
        {"the list's end tag in a comment of the last entry", "<!-- </ArchiveFiles> --><Desc/>", true, 699},
    };
    // m_run belongs to the fixture class and outlives every m_doc.reset() below, so setting the
    // flags once serves all the documents.
    m_run.unattendedBuild = true;
    m_run.unattendedToStdout = true;
    for (const auto& c : cases) {
        std::string changed = entry;
        changed.replace(inside, 7, c.replacement);
        std::string entries;
        // Where only names an entry, the other 699 stay plain, so the odd markup falls into a
        // single record of the list.
        for (int i = 0; i < 700; ++i)
            entries += c.only == kEvery || c.only == i ? changed : entry;
        std::string text = fixture;
        text.insert(listStart, entries);
        const std::string inPieces = m_t.Write("pieces.vrk", text);
        const std::string whole = m_t.Write("whole.vrk", "\xEF\xBB\xBF" + text);

        // The text would otherwise carry over from the case before, since m_run is not reset along
        // with the document.
        m_run.openFailure.clear();
        m_doc.reset();
        const bool wholeOpened = Doc().OnOpenDocument(whole);
        EXPECT_EQ(wholeOpened, c.opens) << c.what << ": " << m_run.openFailure;
        // Copied now because the field is cleared before the second opening. The copy is then
        // adjusted to what the other file should report.
        std::string wholeFailure = m_run.openFailure;
        // The same error, told of the other file (the whole one has its byte-order mark).
        if (const size_t at = wholeFailure.find(whole); at != std::string::npos)
            wholeFailure.replace(at, whole.size(), inPieces);
        // 12 is the length of the searched text, with its trailing space.
        if (const size_t at = wholeFailure.find("UTF-8 BOM + "); at != std::string::npos)
            wholeFailure.erase(at, 12);
        const std::vector<std::string> problems = Doc().GetLoadProblems();
        if (wholeOpened) {
            ASSERT_TRUE(Doc().OnSaveDocument(m_t / "whole-saved.vrk")) << c.what;
        }

        m_run.openFailure.clear();
        m_doc.reset();
        // Stops the test on a different outcome, since the comparisons below make sense only if
        // both openings succeeded or both failed.
        ASSERT_EQ(Doc().OnOpenDocument(inPieces), wholeOpened) << c.what << ": " << m_run.openFailure;
        EXPECT_EQ(m_run.openFailure, wholeFailure) << c.what;
        // A refused project has only its error text to compare, and no file was saved for it
        // above.
        if (!wholeOpened)
            continue;
        EXPECT_EQ(Doc().GetLoadProblems(), problems) << c.what;
        // A cut at a false end tag must neither lose a record nor turn one into two.
        EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 702u) << c.what;
        ASSERT_TRUE(Doc().OnSaveDocument(m_t / "pieces-saved.vrk")) << c.what;
        // Written as a plain comparison, so a failure names the case without printing two long
        // project files.
        EXPECT_TRUE(ReadFileText(m_t / "pieces-saved.vrk") == ReadFileText(m_t / "whole-saved.vrk")) << c.what;
    }
}
