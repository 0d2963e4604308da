// A project written in another encoding than the program's own opens, and is saved in the form
// it came in wherever that form holds its text, so that every XML tool reads what this program
// shows. The program's own form stays byte for byte as stored projects hold it.
#include "DocumentFixture.h"

#include "common/QNXMLDocument.h"
#include "model/VRKPackage.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/HostEncoding.h"
#include "platform/HostText.h"
#include "testsupport/MemoryCeiling.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using namespace std::string_literals;

namespace {

// The words every form holds, in UTF-8 and in the program's text (code page 1252).
constexpr const char* kWords = "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x93 \xE2\x84\xA2 \xC3\xA9";
constexpr const char* kText = "\x80 \x93x\x94 \x96 \x99 \xE9";
// Where the project keeps them: its description.
constexpr const char* kElement = "ProjectData/ProjFileDesc";
constexpr const char* kOwnDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

std::string Redeclared(std::string text, const std::string& encoding) {
    const size_t at = text.find(kOwnDeclaration);
    EXPECT_EQ(at, 0u);
    return text.replace(at, std::strlen(kOwnDeclaration), "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>");
}

// The file as a writer of code page 1252 gives it: the references to the characters of bytes
// 80-9F, which the program's own form writes so, as those bytes.
std::string Unreferenced(std::string text) {
    for (unsigned b = 0x80; b < 0xA0; ++b) {
        const std::string reference = "&#" + std::to_string(uint32_t(CharFromText(char(b)))) + ";";
        for (size_t at = text.find(reference); at != std::string::npos; at = text.find(reference, at))
            text.replace(at, reference.size(), 1, char(b));
    }
    return text;
}

// Every byte above 127 as a reference to its character.
std::string WithReferences(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += uint8_t(c) < 0x80 ? std::string(1, c) : "&#" + std::to_string(uint32_t(CharFromText(c))) + ";";
    return out;
}

// UTF-8 text as the host's converter writes it in another encoding.
std::string Converted(const std::string& utf8, const std::string& encoding) {
    CHostConversion conversion(encoding, "UTF-8");
    EXPECT_TRUE(conversion.IsOpen()) << encoding;
    std::string out(utf8.size() * 4 + 16, '\0');
    const char* in = utf8.data();
    size_t left = utf8.size(), room = out.size();
    char* to = out.data();
    EXPECT_EQ(conversion.Convert(in, left, to, room), CHostConversion::EStop::Done) << encoding;
    EXPECT_EQ(conversion.Finish(to, room), CHostConversion::EStop::Done) << encoding;
    out.resize(out.size() - room);
    return out;
}

// The file with the text of its description replaced.
std::string WithDescription(std::string text, const std::string& description, size_t& at) {
    at = text.find("<ProjFileDesc>") + 14;
    return text.replace(at, text.find("</ProjFileDesc>") - at, description);
}

class ProjectFileFormsTest : public DocumentTest {
protected:
    // The program's own file of a new project holding the words.
    std::string OwnFile() {
        EXPECT_TRUE(Doc().OnNewDocument());
        Doc().m_ProjectData.ProjFileDesc = kText;
        const std::string path = m_t / "own.vrk";
        EXPECT_TRUE(Doc().DoSave(path));
        return ReadFileText(path);
    }

    // The file as Python's xml.etree writes it in that encoding.
    std::string RewrittenByEtree(const std::string& file, const std::string& encoding) {
        const std::string out = m_t / "rewritten.xml", errors = m_t / "rewrite-errors.txt";
        const std::string command = "python3 '" + std::string(VRK_TEST_DATA_DIR) + "/etree_rewrite.py' '" + file +
                                    "' '" + encoding + "' '" + out + "' 2>'" + errors + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFileText(errors);
        return ReadFileText(out);
    }

    // The text of kElement as Python's conforming reader reads the file, in UTF-8.
    std::string ReadByConformingReader(const std::string& file) {
        const std::string out = m_t / "read.txt", errors = m_t / "read-errors.txt";
        const std::string command = "python3 '" + std::string(VRK_TEST_DATA_DIR) + "/element_text.py' '" + file +
                                    "' '" + kElement + "' '" + out + "' 2>'" + errors + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFileText(errors);
        return ReadFileText(out);
    }
};

} // namespace

TEST_F(ProjectFileFormsTest, EachFormIsSavedAsItCameAndReadsTheSameToOtherTools) {
    const std::string own = OwnFile();
    // ISO-8859-1 has controls at 80-9F where 1252 has the words' signs: they are references.
    ASSERT_NE(own.find("&#8364; &#8220;x&#8221; &#8211; &#8482; \xE9"), std::string::npos);
    const std::string bytes = Unreferenced(own);
    const std::string utf8 = TextToUtf8(Redeclared(bytes, "UTF-8"));
    const struct {
        const char* form;
        std::string bytes;
    } rows[] = {
        {"the program's own, iso-8859-1", own},
        {"windows-1252", Redeclared(bytes, "windows-1252")},
        {"UTF-16LE with its mark", "\xFF\xFE" + TextToUTF16LE(Redeclared(bytes, "UTF-16"))},
        {"us-ascii with references", WithReferences(Redeclared(bytes, "us-ascii"))},
        {"UTF-8", utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
        // Every name the converter knows for a form names it, and stays as the file spelled it.
        {"UTF-8 spelled utf8", TextToUtf8(Redeclared(bytes, "utf8"))},
        {"UTF-8 spelled UTF8, with its mark", "\xEF\xBB\xBF" + TextToUtf8(Redeclared(bytes, "UTF8"))},
        {"UTF-16LE spelled utf-16le", "\xFF\xFE" + TextToUTF16LE(Redeclared(bytes, "utf-16le"))},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        const std::string folder = "form" + std::to_string(++number);
        ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write(folder + "/in.vrk", row.bytes)));
        EXPECT_EQ(Doc().m_ProjectData.ProjFileDesc, kText);
        const std::string saved = m_t / (folder + "/saved.vrk");
        ASSERT_TRUE(Doc().DoSave(saved));
        EXPECT_TRUE(ReadFileText(saved) == row.bytes) << "saved in the form it came in, byte for byte";
        EXPECT_EQ(ReadByConformingReader(saved), kWords);
    }
}

// Code page 1252 leaves five bytes without a character; a windows-1252 file cannot hold them as
// they are (a strict reader refuses it), so they are written as references to the controls they
// stand for, which this program reads back as the same bytes.
TEST_F(ProjectFileFormsTest, AWindows1252ProjectWritesTheFiveBytes1252LeavesOpenAsReferences) {
    const std::string path = m_t.Write("w/in.vrk", Redeclared(OwnFile(), "windows-1252"));
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    const std::string text = "\x81\x8D\x8F\x90\x9D \x80";
    Doc().m_ProjectData.ProjFileDesc = text;
    ASSERT_TRUE(Doc().DoSave(path));
    EXPECT_NE(ReadFileText(path).find("<ProjFileDesc>&#129;&#141;&#143;&#144;&#157; \x80</ProjFileDesc>"),
              std::string::npos);
    EXPECT_EQ(ReadByConformingReader(path), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D \xE2\x82\xAC");
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_EQ(Doc().m_ProjectData.ProjFileDesc, text);
}

// The form belongs to the document from its open to every save: a Save As into another folder
// (which reloads the project for its new place), the saves after it and the autosave copies
// keep it; a new project is in the program's own form.
TEST_F(ProjectFileFormsTest, TheFormOutlivesSaveAsAndAutosaveAndANewProjectTakesTheOwnForm) {
    const std::string wide = "\xFF\xFE" + TextToUTF16LE(Redeclared(OwnFile(), "UTF-16"));
    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("a/wide.vrk", wide)));
    m_t.MakeFolder("b");
    ASSERT_TRUE(Doc().DoSave(m_t / "b/moved.vrk"));
    Doc().m_ProjectData.ProjFileAuthor = "me";
    ASSERT_TRUE(Doc().DoSave(m_t / "b/moved.vrk"));
    ASSERT_TRUE(Doc().AutoSave());
    std::vector<std::string> files = {m_t / "b/moved.vrk"};
    for (const auto& entry : std::filesystem::directory_iterator(m_t / "b/Autosave"))
        files.push_back(entry.path().string());
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& file : files) {
        EXPECT_EQ(ReadFileText(file).rfind("\xFF\xFE<\0?\0x\0m\0l\0"s, 0), 0u) << file;
        EXPECT_EQ(ReadByConformingReader(file), kWords) << file;
    }

    ASSERT_TRUE(Doc().OnNewDocument());
    ASSERT_TRUE(Doc().DoSave(m_t / "new.vrk"));
    EXPECT_EQ(ReadFileText(m_t / "new.vrk").rfind(kOwnDeclaration, 0), 0u);
}

// A name cannot be a character reference: a message named with a letter above 127, in a project
// kept as us-ascii, is refused by name, and the file stays as it was.
TEST_F(ProjectFileFormsTest, ANameTheKeptFormCannotHoldIsRefusedByName) {
    const std::string ascii = WithReferences(Redeclared(OwnFile(), "us-ascii"));
    const std::string path = m_t.Write("ascii.vrk", ascii);
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    auto* package = new CVRKPackage;
    package->m_strID = "Core";
    Doc().m_Packages.AddTail(package);
    Doc().SyncLanguages();
    ASSERT_FALSE(package->GetLanguages().IsEmpty());
    package->GetLanguages()[0]->m_messages.AddTail(new CVRKMessageID("IDS_CAF\xC9", "x"));
    EXPECT_FALSE(Doc().DoSave(path));
    EXPECT_TRUE(SawMessage("The project cannot be saved in the encoding it was opened in, us-ascii: the element name "
                           "\"IDS_CAF\xC9\" holds U+00C9, which that encoding can write only as a character reference, "
                           "and a name cannot be one. Nothing was saved.",
                           "Error Saving Document"));
    EXPECT_TRUE(ReadFileText(path) == ascii);
}

// Files other tools wrote, and the program's own: each is read by what its bytes mean to every
// XML reader, changed, saved in its form (a character the form lacks as a reference), and read
// the same by Python's reader; the program reads its save back to the same text and saves it to
// the same bytes.
TEST_F(ProjectFileFormsTest, FilesOtherToolsWroteAreReadByTheirMeaningAndSavedSoEveryReaderAgrees) {
    const std::string own = OwnFile();
    const std::string ownPath = m_t.Write("own-copy.vrk", own);
    std::string undeclared = Unreferenced(own);
    undeclared.erase(0, undeclared.find("<DocumentData>"));
    const struct {
        const char* form;
        std::string bytes;
        const char* savedAs; // the declaration of the save
    } rows[] = {
        {"UTF-8 without a declaration, as xml.etree writes it", RewrittenByEtree(ownPath, "utf-8"), "UTF-8"},
        {"1252 bytes without a declaration", undeclared, "iso-8859-1"},
        {"iso-8859-1 with references, as xml.etree writes it", RewrittenByEtree(ownPath, "iso-8859-1"), "iso-8859-1"},
        {"iso-8859-15, as xml.etree writes it", RewrittenByEtree(ownPath, "iso-8859-15"), "iso-8859-15"},
        {"the program's own", own, "iso-8859-1"},
        // Multi-byte encodings, a character they lack as a reference.
        {"gb18030, as xml.etree writes it", RewrittenByEtree(ownPath, "gb18030"), "gb18030"},
        {"shift_jis, as xml.etree writes it", RewrittenByEtree(ownPath, "shift_jis"), "shift_jis"},
        {"euc-jp, as xml.etree writes it", RewrittenByEtree(ownPath, "euc-jp"), "euc-jp"},
        {"big5, as xml.etree writes it", RewrittenByEtree(ownPath, "big5"), "big5"},
        {"euc-kr, as xml.etree writes it", RewrittenByEtree(ownPath, "euc-kr"), "euc-kr"},
        // Python writes the euro sign as FF, where the converter's older table has the currency sign.
        {"mac-cyrillic, as xml.etree writes it", RewrittenByEtree(ownPath, "mac-cyrillic"), "mac-cyrillic"},
    };
    ASSERT_NE(rows[10].bytes.find("<ProjFileDesc>\xFF \xD2x\xD3"), std::string::npos);
    ASSERT_EQ(rows[0].bytes.find("<?xml"), std::string::npos);
    ASSERT_NE(rows[0].bytes.find("\xE2\x82\xAC"), std::string::npos);
    ASSERT_NE(rows[3].bytes.find("<ProjFileDesc>\xA4 &#8220;x&#8221;"), std::string::npos) << "\"\xE2\x82\xAC\" is A4";
    // Changed by a sign 1252 has at 85 and ISO-8859-15 lacks, and by "\xE2\x80\x98".
    const std::string changed = std::string(kText) + " \x85 \x91";
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        const std::string folder = "other" + std::to_string(++number);
        ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write(folder + "/in.vrk", row.bytes)));
        EXPECT_EQ(Doc().m_ProjectData.ProjFileDesc, kText);
        Doc().m_ProjectData.ProjFileDesc = changed;
        const std::string saved = m_t / (folder + "/saved.vrk");
        ASSERT_TRUE(Doc().DoSave(saved));
        const std::string savedBytes = ReadFileText(saved);
        EXPECT_EQ(savedBytes.rfind("<?xml version=\"1.0\" encoding=\"" + std::string(row.savedAs) + "\"?>", 0), 0u);
        EXPECT_EQ(ReadByConformingReader(saved), TextToUtf8(changed));
        ASSERT_TRUE(Doc().OnOpenDocument(saved));
        EXPECT_EQ(Doc().m_ProjectData.ProjFileDesc, changed);
        const std::string again = m_t / (folder + "/again.vrk");
        ASSERT_TRUE(Doc().DoSave(again));
        EXPECT_TRUE(ReadFileText(again) == savedBytes) << "the program reads its own save back to the same bytes";
    }
}

// An encoding the host's converter does not know is refused by its name, never read as another;
// so is a file whose encoding holds a character the program's text cannot (Cyrillic in
// iso-8859-5), named with its place.
TEST_F(ProjectFileFormsTest, AnEncodingTheProgramCannotReadByItsMeaningIsRefusedByName) {
    const std::string bytes = Unreferenced(OwnFile());
    std::string cyrillic = Redeclared(bytes, "iso-8859-5");
    const size_t description = cyrillic.find("<ProjFileDesc>") + 14;
    cyrillic.replace(description, cyrillic.find("</ProjFileDesc>") - description, "files/\xB6.txt"); // U+0416
    size_t chineseAt = 0;
    const std::string chinese = WithDescription(Redeclared(bytes, "gb18030"), "files/\xD6\xD0.txt", chineseAt);
    size_t at = 0;
    const std::string hz = RewrittenByEtree(
        m_t.Write("chinese.vrk", WithDescription(TextToUtf8(Redeclared(bytes, "UTF-8")), "\xE4\xB8\xAD\xE6\x96\x87", at)), "hz");
    EXPECT_NE(hz.find("~{VPND~}"), std::string::npos);
    const std::string johab = RewrittenByEtree(m_t.Write("sharp-s.vrk", WithDescription(bytes, "Stra\xDF" "e", at)), "johab");
    EXPECT_NE(johab.find("Stra\xDD<e"), std::string::npos);
    const struct {
        const char* encoding;
        std::string bytes;
        std::string refusal;
    } rows[] = {
        {"no such encoding", Redeclared(bytes, "x-no-such-encoding"),
         "The file declares the encoding \"x-no-such-encoding\", which this machine's converter does not know, so "
         "the file is not read."},
        {"an encoding that shifts between character sets", Redeclared(bytes, "ISO-2022-JP"),
         "The file declares the encoding \"ISO-2022-JP\", which shifts between character sets, so the file is not "
         "read."},
        // libxml2 writes ISO-2022-KR's announcement before the declaration.
        {"ISO-2022-KR as libxml2 writes it", "\x1B$)C" + Redeclared(bytes, "ISO-2022-KR"),
         "The file declares the encoding \"ISO-2022-KR\", which shifts between character sets, so the file is not "
         "read."},
        {"ISO-2022-KR declared alone", Redeclared(bytes, "ISO-2022-KR"),
         "The file declares the encoding \"ISO-2022-KR\", which shifts between character sets, so the file is not "
         "read."},
        {"HZ, as Python writes it", WithReferences(Redeclared(bytes, "hz")),
         "The file declares the encoding \"hz\", which this machine's converter does not know, so the file is not "
         "read."},
        {"HZ with Chinese in it, as Python writes it", hz,
         "The file declares the encoding \"hz\", which this machine's converter does not know, so the file is not "
         "read."},
        // JOHAB writes "\xDF" as DD 3C: its second byte is the one of "<".
        {"JOHAB, as Python writes it", johab,
         "The file declares the encoding \"johab\", whose characters can end in the byte of \"<\", which XML's "
         "markup is written with, so the file is not read."},
        {"a character 1252 lacks", cyrillic, ""},
        {"a character 1252 lacks, in a multi-byte encoding", chinese,
         "gb18030 file holds character U+4E2D at byte offset " + std::to_string(chineseAt + 6) +
             ", which the 8-bit text cannot hold: \"files/<U+4E2D>.txt\""},
        // A form that is not read is named as what it is.
        {"UTF-32 with its mark", Converted(TextToUtf8(Redeclared(bytes, "UTF-32")), "UTF-32"),
         "The file is UTF-32 text, little-endian, with its byte-order mark FF FE 00 00, which is not read: save it "
         "as UTF-8, or as UTF-16 little-endian with its byte-order mark FF FE"},
        {"UTF-32LE without a mark", Converted(TextToUtf8(Redeclared(bytes, "UTF-32LE")), "UTF-32LE"),
         "The file is UTF-32 text, little-endian, without a byte-order mark, which is not read: save it as UTF-8, "
         "or as UTF-16 little-endian with its byte-order mark FF FE"},
        {"UTF-7 as the converter writes it", Converted(TextToUtf8(Redeclared(bytes, "UTF-7")), "UTF-7"),
         "The file is UTF-7 text, which is not read: save it as UTF-8, or as UTF-16 little-endian with its "
         "byte-order mark FF FE"},
        {"UTF-7 declared over ASCII markup", WithReferences(Redeclared(bytes, "utf-7")),
         "The file declares the encoding \"utf-7\", UTF-7, which is not read: save it as UTF-8, or as UTF-16 "
         "little-endian with its byte-order mark FF FE"},
        {"UTF-16 declared over 8-bit bytes", Redeclared(bytes, "UTF-16"),
         "The file declares the encoding \"UTF-16\", a UTF-16 form, but the file starts as 8-bit text, without "
         "that form's byte-order mark or NUL bytes, so the file is not read."},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.encoding);
        const std::string path = m_t.Write("refused" + std::to_string(++number) + ".vrk", row.bytes);
        EXPECT_FALSE(Doc().OnOpenDocument(path));
        const std::string refusal = !row.refusal.empty()
                                        ? row.refusal
                                        : "iso-8859-5 file holds character U+0416 at byte offset " +
                                              std::to_string(description + 6) +
                                              ", which the 8-bit text cannot hold: \"files/<U+0416>.txt\"";
        EXPECT_TRUE(SawMessage("Invalid XML file.\r\n" + path + ": " + refusal, "Error Loading Document")) << refusal;
    }
}

// A combining mark follows its letter in windows-1258, as converter-based writers put "\xC3"
// ("A" and U+0303, bytes 41 DE): it is read composed, as the converter composes it, and written
// back as the converter writes the letter, so the file saves byte for byte.
TEST_F(ProjectFileFormsTest, ACombiningMarkIsReadComposedAndWrittenBackAsItCame) {
    size_t at = 0;
    const std::string file =
        WithDescription(Redeclared(Unreferenced(OwnFile()), "windows-1258"), "A\xDE " + std::string(kText), at);
    const std::string path = m_t.Write("vietnamese/in.vrk", file);
    const std::string read = ReadByConformingReader(path);
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_EQ(Doc().m_ProjectData.ProjFileDesc, "\xC3 " + std::string(kText));
    const std::string saved = m_t / "vietnamese/saved.vrk";
    ASSERT_TRUE(Doc().DoSave(saved));
    EXPECT_TRUE(ReadFileText(saved) == file) << "saved in the form it came in, byte for byte";
    EXPECT_EQ(ReadByConformingReader(saved), read);
}

// A long file list is read a piece at a time in every form, the pieces converted as they are read:
// it reads as the whole text does, in the first piece and in later ones.
TEST_F(ProjectFileFormsTest, ALongFileListReadsAsTheWholeTextInEachForm) {
    const std::string text = WithLongFileList(
        Unreferenced(ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/full-project.vrk")),
        "caf\xE9 &amp; \x93x\x94 &#233;");
    const struct {
        const char* form;
        std::string bytes;
    } rows[] = {
        {"UTF-8", TextToUtf8(Redeclared(text, "UTF-8"))},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + TextToUtf8(Redeclared(text, "utf8"))},
        {"gb18030", Converted(TextToUtf8(Redeclared(text, "gb18030")), "gb18030")},
        {"windows-1258", Converted(TextToUtf8(Redeclared(text, "windows-1258")), "windows-1258")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("long.vrk", row.bytes)));
        EXPECT_TRUE(Doc().GetLoadProblems().empty());
        ASSERT_EQ(Doc().m_ArchiveFiles.GetCount(), 702u);
        for (size_t i : {size_t(0), size_t(350), size_t(699)})
            EXPECT_EQ(Doc().m_ArchiveFiles[i]->Desc, "caf\xE9 & \x93x\x94 \xE9") << i;
    }
}

// Shift_JIS is read as Windows (code page 932) and Python read it: 5C and 7E are "\" and "~",
// under every name the converter knows for the family, so a path keeps its backslashes. A save
// writes them so and reads back byte for byte; the yen sign, which Shift_JIS would write as 5C
// too, is written as a reference.
TEST_F(ProjectFileFormsTest, TheShiftJisFamilyReadsBackslashAndTildeAsWindowsDoes) {
    const std::string path = "%ProgramFilesFolder%\\App\\config ~1";
    Doc().OnNewDocument();
    Doc().m_ProjectData.ProjFileDesc = path + " " + kText;
    const std::string own = m_t / "own.vrk";
    ASSERT_TRUE(Doc().DoSave(own));
    for (const char* encoding : {"shift_jis", "cp932", "sjis", "ms_kanji", "csShiftJIS"}) {
        SCOPED_TRACE(encoding);
        const std::string folder = std::string("sjis-") + encoding;
        // As Python writes it: the backslashes and the tilde as the bytes 5C and 7E.
        const std::string written = m_t.Write(folder + "/in.vrk", RewrittenByEtree(own, encoding));
        ASSERT_NE(ReadFileText(written).find("<ProjFileDesc>" + path + " "), std::string::npos);
        ASSERT_TRUE(Doc().OnOpenDocument(written));
        EXPECT_EQ(Doc().m_ProjectData.ProjFileDesc, path + " " + kText);
        Doc().m_ProjectData.ProjFileDesc += " \xA5";
        const std::string saved = m_t / (folder + "/saved.vrk");
        ASSERT_TRUE(Doc().DoSave(saved));
        const std::string savedBytes = ReadFileText(saved);
        EXPECT_NE(savedBytes.find("<ProjFileDesc>" + path + " "), std::string::npos);
        EXPECT_NE(savedBytes.find(" &#165;</ProjFileDesc>"), std::string::npos);
        EXPECT_EQ(ReadByConformingReader(saved), TextToUtf8(path + " " + kText + " \xA5"));
        ASSERT_TRUE(Doc().OnOpenDocument(saved));
        EXPECT_EQ(Doc().m_ProjectData.ProjFileDesc, path + " " + kText + " \xA5");
        const std::string again = m_t / (folder + "/again.vrk");
        ASSERT_TRUE(Doc().DoSave(again));
        EXPECT_TRUE(ReadFileText(again) == savedBytes) << "reopened and saved byte for byte";
    }
}

// Encodings whose converter holds a letter back until it knows no combining mark follows
// (Big5-HKSCS's "\xCA", JIS X 0213's "\xE6") are read, judged by a whole run as they write it,
// and saved so that other tools read them the same and the program reads its save back byte for
// byte.
TEST_F(ProjectFileFormsTest, EncodingsThatHoldALetterBackForACombiningMarkAreRead) {
    const std::string text = std::string("\xCA\xE6 ") + kText;
    for (const char* encoding : {"big5-hkscs", "Shift_JISX0213", "EUC-JISX0213"}) {
        SCOPED_TRACE(encoding);
        // The letters as the converter writes them where the encoding has them, the rest of the
        // file in ASCII with references.
        std::string letters;
        for (const std::string letter : {"\xC3\x8A", "\xC3\xA6"}) {
            CHostConversion conversion(encoding, "UTF-8");
            char bytes[16];
            const char* in = letter.data();
            size_t left = letter.size(), room = sizeof bytes;
            char* out = bytes;
            const bool has = conversion.Convert(in, left, out, room) == CHostConversion::EStop::Done &&
                             conversion.Finish(out, room) == CHostConversion::EStop::Done;
            letters += has ? std::string(bytes, sizeof bytes - room) : WithReferences(UTF8ToANSI(letter));
        }
        size_t at = 0;
        const std::string file =
            WithDescription(WithReferences(Redeclared(Unreferenced(OwnFile()), encoding)), letters + " " + WithReferences(kText), at);
        const std::string folder = std::string("held-") + encoding;
        const std::string written = m_t.Write(folder + "/in.vrk", file);
        ASSERT_TRUE(Doc().OnOpenDocument(written)) << m_prompt.Messages().back().text;
        EXPECT_EQ(Doc().m_ProjectData.ProjFileDesc, text);
        const std::string saved = m_t / (folder + "/saved.vrk");
        ASSERT_TRUE(Doc().DoSave(saved));
        const std::string savedBytes = ReadFileText(saved);
        EXPECT_NE(savedBytes.find("<ProjFileDesc>" + letters + " "), std::string::npos);
        EXPECT_EQ(ReadByConformingReader(saved), TextToUtf8(text));
        ASSERT_TRUE(Doc().OnOpenDocument(saved));
        EXPECT_EQ(Doc().m_ProjectData.ProjFileDesc, text);
        const std::string again = m_t / (folder + "/again.vrk");
        ASSERT_TRUE(Doc().DoSave(again));
        EXPECT_TRUE(ReadFileText(again) == savedBytes) << "reopened and saved byte for byte";
    }
}

// A declaration is read within its first bytes: a name that never ends, a declaration that never
// closes, a name holding a NUL or the converter's suffixes are each refused by name at once,
// within a small memory, however large the file.
TEST_F(ProjectFileFormsTest, HostileDeclarationsAreRefusedByNameWithinABound) {
    const std::string tail = Unreferenced(OwnFile()).substr(std::strlen(kOwnDeclaration));
    const std::string huge(64 << 20, 'a');
    const std::string spaces(64 << 20, ' ');
    const struct {
        const char* what;
        std::string bytes;
        std::string refusal;
    } rows[] = {
        {"a name of 64 MiB", "<?xml version=\"1.0\" encoding=\"" + huge + "\"?>" + tail,
         "The file declares an encoding whose name does not end within the first 512 bytes of the file (\"" +
             std::string(64, 'a') + "...\"), which is no encoding name, so the file is not read."},
        {"a declaration that never closes", "<?xml version=\"1.0\"" + spaces,
         "The file's XML declaration does not end within the first 512 bytes of the file, so the file is not "
         "read."},
        {"a name holding a NUL", "<?xml version=\"1.0\" encoding=\"UTF-8\0\"?>"s + tail,
         "The file declares the encoding \"UTF-8<00>\", which is no encoding name, so the file is not read."},
        {"a name with the converter's suffix", "<?xml version=\"1.0\" encoding=\"UTF-8//IGNORE\"?>" + tail,
         "The file declares the encoding \"UTF-8//IGNORE\", which is no encoding name, so the file is not read."},
        {"a name without its closing quote", "<?xml version=\"1.0\" encoding=\"iso-8859-15?>" + tail,
         "The file's XML declaration gives encoding the value \"iso-8859-15?>\" without its closing quote, so the "
         "file is not read."},
        {"a name that starts as UTF-8's", "<?xml version=\"1.0\" encoding=\"UTF-8X\"?>" + tail,
         "The file declares the encoding \"UTF-8X\", which this machine's converter does not know, so the file is "
         "not read."},
        {"a UTF-16 declaration that never closes", "\xFF\xFE" + TextToUTF16LE("<?xml version=\"1.0\"" + std::string(1 << 20, ' ')),
         "The file's XML declaration does not end within the first 512 bytes of the file, so the file is not "
         "read."},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = m_t.Write("hostile" + std::to_string(++number) + ".vrk", row.bytes);
        // Bounded by construction: only the file's first bytes are read for its declaration.
        const CCeilingRun run = RunUnderMemoryCeiling(16, [&] {
            Doc().OnOpenDocument(path);
            return m_prompt.Messages().empty() ? std::string() : m_prompt.Messages().back().text;
        });
        ASSERT_EQ(run.failure, "");
        EXPECT_EQ(run.value, "Invalid XML file.\r\n" + path + ": " + row.refusal);
    }
}

// A file that does not parse is refused with the place of its first problem in the file: its
// byte offset, counted in the file's own bytes whatever its form, and its line.
TEST_F(ProjectFileFormsTest, AFileThatDoesNotParseIsRefusedWithTheByteOffsetAndLineOfItsProblem) {
    const std::string bytes = Unreferenced(OwnFile());
    auto broken = [](std::string text) {
        const size_t at = text.find("</ProjFileDesc>") + 15;
        return text.insert(at, "</Bogus>");
    };
    const std::string longList =
        broken(WithLongFileList(Unreferenced(ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/full-project.vrk")),
                                "caf\xE9 \x93x\x94"));
    // The last record of the long list, which is read in runs, holds the stray end tag.
    std::string lastRun = WithLongFileList(
        Unreferenced(ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/full-project.vrk")), "caf\xE9 \x93x\x94");
    const size_t lastName = lastRun.rfind("</FileName>", lastRun.find("</ArchiveFiles>")) + 11;
    lastRun.insert(lastName, "</Bogus>");
    const struct {
        const char* form;
        std::string bytes;
        std::string endTag; // the stray end tag as the file holds it
    } rows[] = {
        {"the program's own", broken(bytes), "</Bogus>"},
        {"UTF-8", TextToUtf8(broken(Redeclared(bytes, "UTF-8"))), "</Bogus>"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + TextToUtf8(broken(Redeclared(bytes, "UTF-8"))), "</Bogus>"},
        {"UTF-16LE", "\xFF\xFE" + TextToUTF16LE(broken(Redeclared(bytes, "UTF-16"))), TextToUTF16LE("</Bogus>")},
        {"gb18030", Converted(TextToUtf8(broken(Redeclared(bytes, "gb18030"))), "gb18030"), "</Bogus>"},
        {"shift_jis", WithReferences(broken(Redeclared(bytes, "shift_jis"))), "</Bogus>"},
        {"UTF-8, a long list read in runs, in its last run", TextToUtf8(Redeclared(lastRun, "UTF-8")), "</Bogus>"},
        {"gb18030, a long list read in runs", Converted(TextToUtf8(Redeclared(lastRun, "gb18030")), "gb18030"),
         "</Bogus>"},
        {"the program's own, a long list, its problem after the list", longList, "</Bogus>"},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        const std::string path = m_t.Write("broken" + std::to_string(++number) + ".vrk", row.bytes);
        EXPECT_FALSE(Doc().OnOpenDocument(path));
        const size_t at = row.bytes.find(row.endTag);
        ASSERT_NE(at, std::string::npos);
        const bool wide = row.bytes.starts_with("\xFF\xFE");
        size_t line = 1;
        for (size_t i = 0; i < at; i += wide ? 2 : 1)
            line += row.bytes[i] == '\n';
        // After what the whole file's reader says of the file it read ("48393 bytes, "), where it
        // was read whole.
        const std::string problem = "No start tag for end tag 'Bogus' at byte offset " + std::to_string(at) + ", line " +
                                    std::to_string(line);
        ASSERT_FALSE(m_prompt.Messages().empty());
        const std::string& message = m_prompt.Messages().back().text;
        EXPECT_EQ(message.rfind("Invalid XML file.\r\n" + path + ": ", 0), 0u) << message;
        EXPECT_TRUE(message.ends_with(problem)) << message;
    }
}
