/*
 * Checks that a file entry of a setup project keeps its fields through two stored forms: the XML
 * element and the binary archive. One helper fills the fields with telling values; most round
 * trips store the entry, load it into a fresh one, store that again and compare the two results.
 * The other tests fix the exact archive bytes, the handling of odd XML, the storing of long lists,
 * the kept archive form and the expansion of variables. The XML write options are shared by all
 * entries, so the fixture resets them around their use.
 */
#include "common/QNXMLDocument.h"
#include "model/base/SessionVariableManager.h"
#include "model/SetupFileData.h"
#include "platform/ObjectList.h"
#include "platform/tests/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

// Every field set to a value of its own, so that a swapped or missed field shows.
void FillEveryField(CSetupFileData& f) {
    f.FldRef = 1;
    f.FullName = "/src/app/bin/App & Co.exe";
    f.FileName = "App & Co.exe";
    f.Source = "/src/app/bin";
    f.Ext = ".exe";
    f.RTSource = "Archive";
    f.Desc = "Main <program>";
    f.Recurse = 0;
    f.MatchMode = 2;
    // More than 32 bits can hold (4294967295), so a size cut to 32 bits on the way would show;
    // CompSize below does the same.
    f.Size = 5000000000ull;
    f.Attrib = 0x21;
    f.TmCreate = 1000;
    f.TmAccess = 2000;
    f.TmModify = 3000;
    f.UseTrueVer = 1;
    f.ProdVerMS = 0x00010002;
    f.ProdVerLS = 0x00030004;
    f.FileVerMS = 0x00050006;
    f.FileVerLS = 0x00070008;
    f.FileDateMS = 11;
    f.FileDateLS = 12;
    f.Dest = "%AppFolder%\\bin";
    f.Overwrite = 3;
    f.Backup = 1;
    f.Protect = 1;
    f.SCStartRoot = 1;
    f.SCStartProgs = 1;
    f.SCAppFld = 1;
    f.SCStartup = 1;
    f.SCDesk = 1;
    f.SCQLaunch = 1;
    f.SCStartPinOption = 2;
    f.SCCust = 1;
    f.CustSCPath = "%Desktop%\\Tools";
    f.SCDesc = "App";
    f.SCArgs = "/quiet";
    f.SCWork = "%AppFolder%";
    f.SCComment = "Runs the app";
    f.UseExtIco = 1;
    f.IcoFN = "%AppFolder%\\app.ico";
    // Above 2147483647, so handling it as a signed number would show.
    f.IcoIdx = 4000000000u;
    f.IcoShowMd = 3;
    f.IcoHK = 0x0741;
    f.RegTTF = 1;
    f.TTFName = "Sans";
    f.RegOCX = 1;
    f.RegTLB = 1;
    f.SupInUse = 1;
    f.Compress = 0;
    f.UseOrigAttr = 0;
    f.Attr = 0x27;
    // A negative order shows that the sign survives both stored forms.
    f.InstallOrder = -5;
    f.NoCRC = 1;
    f.NoRemove = 1;
    f.Shared = 1;
    // A condition already in its prepared form: no future OS, one OS left out.
    f.OSCond.assign(16, 0xFFFF);
    f.OSCond[0] = 0;
    f.OSCond[10] = 0;
    f.RTCond = "x > 1";
    f.BuildConfigs = {"Debug", "Release"};
    f.Package = "Core";
    f.Packages = {"core", "docs"};
    f.Notes = "notes";
    f.CompSize = 6000000000ull;
    f.CRC = 3421780262u;
    f.StoreOnly = 1;
}

// WriteXML adds the entry below the current element, so the document is first placed on
// ArchiveFiles. The whole document text is returned, which lets two entries be compared by their
// strings.
std::string WriteEntry(const CSetupFileData& f) {
    CQNXMLDocument doc;
    doc.SetDocument("<ArchiveFiles/>");
    doc.FindElement("ArchiveFiles");
    f.WriteXML(doc);
    return doc.GetDoc();
}

// Moves to the first child of ArchiveFiles, whatever its name, and leaves it to ReadXML to accept
// or refuse that element. The fields of f are not reset here, so a test can see what a refused
// read leaves behind.
bool ReadEntry(const std::string& xml, CSetupFileData& f, const std::string& version = "") {
    CQNXMLDocument doc;
    doc.SetDocument(xml);
    doc.FindElement("ArchiveFiles");
    doc.FindChildElement();
    return f.ReadXML(doc, version);
}

class SetupFileData : public ::testing::Test {
protected:
    // Options are taken from the source once and then kept, so the reset is needed for the new
    // source to be asked at the next write.
    void Use(bool timeStat, bool version) {
        CSetupFileData::ResetXMLWriteOptions();
        CSetupFileData::SetXMLWriteOptionsSource([=] { return CSetupFileData::XMLWriteOptions{timeStat, version}; });
    }
    void TearDown() override {
        // Removes the source and the options already taken from it, so that no later test writes
        // with the choice made here.
        CSetupFileData::SetXMLWriteOptionsSource(nullptr);
        CSetupFileData::ResetXMLWriteOptions();
    }
};

} // namespace

TEST_F(SetupFileData, EveryFieldRoundTripsThroughXmlByteForByte) {
    Use(true, true);
    CSetupFileData entry;
    FillEveryField(entry);
    const std::string xml = WriteEntry(entry);
    EXPECT_NE(xml.find("<FullName>/src/app/bin/App &amp; Co.exe</FullName>\r\n"), std::string::npos);
    // The XML order differs from the archive order: here InstallOrder stands before the shortcut
    // fields, in the archive it follows NoCRC.
    EXPECT_NE(xml.find("<InstallOrder>-5</InstallOrder>\r\n<SCStartRoot>"), std::string::npos);
    // SCDesc comes before SCComment here, while the archive stores them the other way round.
    EXPECT_NE(xml.find("<SCCust>1</SCCust>\r\n<CustSCPath>%Desktop%\\Tools</CustSCPath>\r\n<SCDesc>App</SCDesc>\r\n"
                       "<SCComment>"),
              std::string::npos);
    EXPECT_NE(xml.find("<OSCond>\r\n<OS>0</OS>\r\n<OS>65535</OS>"), std::string::npos);

    CSetupFileData back;
    ASSERT_TRUE(ReadEntry(xml, back));
    // Comparing the second text with the first covers every written field without naming each one.
    EXPECT_EQ(WriteEntry(back), xml);
    // Checked directly as well, since a value cut short by the first write would still give two
    // equal texts.
    EXPECT_EQ(back.TmModify, 3000u);
    EXPECT_EQ(back.Size, 5000000000ull);
}

TEST_F(SetupFileData, PreferencesLeaveOutStatAndVersionValuesAndAreTakenOnce) {
    Use(false, false);
    CSetupFileData entry;
    FillEveryField(entry);
    const std::string xml = WriteEntry(entry);
    for (const char* absent : {"<Size>", "<Attrib>", "<TmCreate>", "<UseTrueVer>", "<ProdVerMS>", "<FileDateMS>"})
        EXPECT_EQ(xml.find(absent), std::string::npos) << absent;
    CSetupFileData back;
    ASSERT_TRUE(ReadEntry(xml, back));
    // Elements left out of the XML leave the zero of a fresh entry, although the written entry had
    // a size of 5000000000.
    EXPECT_EQ(back.Size, 0u);
    EXPECT_EQ(back.FileVerMS, 0u);

    // A changed preference counts only after the next start.
    CSetupFileData::SetXMLWriteOptionsSource([] { return CSetupFileData::XMLWriteOptions{true, true}; });
    // The new source asks for the stat values, yet the options taken by the first write still hold
    // until the reset below.
    EXPECT_EQ(WriteEntry(entry).find("<Size>"), std::string::npos);
    CSetupFileData::ResetXMLWriteOptions();
    EXPECT_NE(WriteEntry(entry).find("<Size>"), std::string::npos);
}

TEST_F(SetupFileData, ReaderEdgeCases) {
    Use(true, false);
    CSetupFileData late;
    // The XML form writes times as signed 32-bit numbers: 0x80000001 is 2147483649, and less
    // 4294967296 that gives -2147483647. The reader has to turn the negative number back into the
    // same unsigned time.
    late.TmModify = 0x80000001ull;  // after 2038
    const std::string xml = WriteEntry(late);
    EXPECT_NE(xml.find("<TmModify>-2147483647</TmModify>"), std::string::npos);
    CSetupFileData back;
    ASSERT_TRUE(ReadEntry(xml, back));
    EXPECT_EQ(back.TmModify, 0x80000001ull);

    struct Row {
        std::string inner;
        std::vector<std::string> configs;
        size_t osWords;
    };
    // A missing and an empty BuildConfigs both read as an empty list, not as the default "All". A
    // condition with only two words is still brought to sixteen.
    const Row rows[] = {
        {"", {}, 16},
        {"<BuildConfigs/>", {}, 16},
        {"<BuildConfigs><Cfg>A</Cfg></BuildConfigs>", {"A"}, 16},
        {"<OSCond><OS>32768</OS><OS>65535</OS></OSCond>", {}, 16},
    };
    for (const Row& row : rows) {
        CSetupFileData entry;
        // A fresh entry starts with "All", so an empty list after the read shows that the reader
        // cleared it.
        EXPECT_EQ(entry.BuildConfigs, std::vector<std::string>{"All"});
        ASSERT_TRUE(ReadEntry("<ArchiveFiles><FileData>" + row.inner + "</FileData></ArchiveFiles>", entry));
        EXPECT_EQ(entry.BuildConfigs, row.configs) << row.inner;
        EXPECT_EQ(entry.OSCond.size(), row.osWords) << row.inner;
    }

    CSetupFileData untouched;
    untouched.Desc = "kept";
    // The first child is not a file entry, so the read must fail before any field is touched, even
    // though a Desc stands inside it.
    EXPECT_FALSE(ReadEntry("<ArchiveFiles><Other><Desc>x</Desc></Other></ArchiveFiles>", untouched));
    EXPECT_EQ(untouched.Desc, "kept");
}

// The condition is found in the same pass as the fields, wherever it stands: the first OSCond
// counts, its name exactly; the texts are taken as they stand or decoded, as they need.
TEST_F(SetupFileData, TheConditionAndTheFieldsAreReadWhereverTheyStand) {
    struct Row {
        std::string inner;
        uint16_t word0;
        std::string desc;
        uint8_t backup;
    };
    // In the second row the later OSCond is ignored, and in the third the lower-case name does not
    // count, so the word comes from the second element. Without a condition the first word is
    // 0x8000. Numbers may have spaces around them, and 257 is 0x101, of which a byte field keeps
    // the low byte, 1.
    const Row rows[] = {
        {"<OSCond><OS>0</OS></OSCond><Desc>d</Desc><Backup>1</Backup>", 0, "d", 1},
        {"<Desc>d</Desc><OSCond><OS>0</OS></OSCond><OSCond><OS>32768</OS></OSCond>", 0, "d", 0},
        {"<oscond><OS>0</OS></oscond><Other/><OSCond><OS>32768</OS></OSCond>", 0x8000, "", 0},
        {"<Desc>a &amp; <![CDATA[<b>]]></Desc><Backup> 1 </Backup>", 0x8000, "a & <b>", 1},
        {"<OSCond><OS> 0 </OS></OSCond><Backup>257</Backup>", 0, "", 1},
    };
    for (const Row& row : rows) {
        CSetupFileData entry;
        ASSERT_TRUE(ReadEntry("<ArchiveFiles><FileData>" + row.inner + "</FileData></ArchiveFiles>", entry, "9.5.0.0"));
        ASSERT_EQ(entry.OSCond.size(), 16u) << row.inner;
        EXPECT_EQ(entry.OSCond[0], row.word0) << row.inner;
        EXPECT_EQ(entry.Desc, row.desc) << row.inner;
        EXPECT_EQ(entry.Backup, row.backup) << row.inner;
    }
}

TEST_F(SetupFileData, DefaultArchiveBytesFollowTheRecordOrder) {
    CSetupFileData entry;
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    entry.Serialize(out);

    // The expected bytes are put together by hand, apart from Serialize, so a field that is moved,
    // widened or dropped there fails the comparison. A round trip alone would miss that when
    // reader and writer change together.
    CArchiveBytes g;
    g.I32(1).Byte(0);                                  // version, FldRef
    for (int i = 0; i < 6; ++i)                        // FullName .. Desc
        g.Str("");
    g.Byte(1).Byte(0);                                 // Recurse, MatchMode
    g.U64(0).Byte(0);                                  // Size, Attrib
    for (int i = 0; i < 3; ++i)                        // the three times
        g.U32(0x8000000A).U64(0);
    g.Byte(0);                                         // UseTrueVer
    for (int i = 0; i < 6; ++i)                        // version and date halves
        g.U32(0);
    g.Str("");                                         // Dest
    g.Byte(1);                                         // Overwrite
    for (int i = 0; i < 10; ++i)                       // Backup .. SCCust
        g.Byte(0);
    for (int i = 0; i < 5; ++i)                        // CustSCPath, SCComment, SCDesc, SCArgs, SCWork
        g.Str("");
    g.Byte(0).Str("").U32(0).Byte(0).U16(0);           // icon
    g.Byte(0).Str("");                                 // RegTTF, TTFName
    g.Byte(0).Byte(0).Byte(0).Byte(1).Byte(1).U32(0);  // RegOCX, RegTLB, SupInUse, Compress, UseOrigAttr, Attr
    g.Byte(0).I32(1000).Byte(0).Byte(0);               // NoCRC, InstallOrder, NoRemove, Shared
    g.Count(16);                                       // OSCond: every OS
    for (uint16_t w : entry.OSCond)
        g.U16(w);
    g.Str("").Count(1).Str("All");                     // RTCond, BuildConfigs
    g.Str("None").Count(0);                            // Package, Packages
    g.Str("").U64(0).U32(0).Byte(0);                   // Notes, CompSize, CRC, StoreOnly
    EXPECT_EQ(buffer, g.Bytes());
    EXPECT_EQ(entry.OSCond[0], 0x8000);
}

TEST_F(SetupFileData, ArchiveFormRoundTripsAndReadsShortTimes) {
    CSetupFileData entry;
    FillEveryField(entry);
    // This path is not part of the archive form; the loaded entry must have it empty.
    entry.ArchiveSourcePath = "/tmp/never-saved";
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    entry.Serialize(out);
    CSetupFileData back;
    CArchive in(buffer, CArchive::load);
    back.Serialize(in);
    // Nothing may be left over: a reader that skipped a trailing field would otherwise go
    // unnoticed.
    EXPECT_EQ(in.Remaining(), 0u);
    std::vector<uint8_t> again;
    CArchive out2(again, CArchive::store);
    back.Serialize(out2);
    EXPECT_EQ(again, buffer);
    EXPECT_EQ(back.ArchiveSourcePath, "");

    // A time stored as a plain signed 32-bit value.
    std::vector<uint8_t> shortTime(buffer.begin(), buffer.end());
    // An empty string takes one byte, its length, so the sum is 4 + 1 + 6 + 2 + 8 + 1 = 22, the
    // offset of TmCreate.
    const size_t timeAt = 4 + 1 + 6 * 1 + 2 + 8 + 1;  // after the version .. Attrib, all strings empty
    CSetupFileData plain;
    std::vector<uint8_t> plainBytes;
    CArchive plainOut(plainBytes, CArchive::store);
    plain.Serialize(plainOut);
    std::vector<uint8_t> patched(plainBytes.begin(), plainBytes.begin() + timeAt);
    for (uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF})  // -1
        patched.push_back(b);
    // Continues behind the twelve bytes of the long form, from offset 34, so the four bytes just
    // added replace the whole time.
    patched.insert(patched.end(), plainBytes.begin() + timeAt + 12, plainBytes.end());
    CSetupFileData oldForm;
    CArchive oldIn(patched, CArchive::load);
    oldForm.Serialize(oldIn);
    // The short value is widened with its sign, so -1 fills all 64 bits.
    EXPECT_EQ(oldForm.TmCreate, ~0ull);
    EXPECT_EQ(oldIn.Remaining(), 0u);

    // An archive cut in half has to end in an exception, not in an entry that is quietly half
    // filled.
    buffer.resize(buffer.size() / 2);
    CSetupFileData broken;
    CArchive brokenIn(buffer, CArchive::load);
    EXPECT_THROW(broken.Serialize(brokenIn), CArchiveException);
}

// A project's file lists are stored on several processors when they are long, which holds only
// while an entry's archive form writes no object of its own: every field filled shows it.
TEST_F(SetupFileData, ALongListStoresTheBytesOfOneEntryAfterAnother) {
    CObjectList<CSetupFileData> list;
    for (int i = 0; i < 6000; ++i) {
        auto* entry = list.AddTail(new CSetupFileData);
        FillEveryField(*entry);
        entry->FileName += std::to_string(i);
        // The number of packages runs from 0 to 3, so the entries differ in length and a misplaced
        // piece shifts the bytes after it. Entry 5999 gets three: core, docs and "Package 5999".
        entry->Packages.resize(size_t(i % 4), "Package " + std::to_string(i));
    }
    std::vector<uint8_t> stored;
    {
        // The inner block destroys the archive before the bytes are compared, so whatever it still
        // does on closing is done by then.
        CArchive out(stored, CArchive::store, CArchive::sizeAtClose);
        list.Serialize(out);
    }
    std::vector<uint8_t> expected;
    {
        CArchive out(expected, CArchive::store);
        // The reference is the plain sequence: the count, then each object in list order through a
        // single archive.
        out.WriteCount(uint32_t(list.GetCount()));
        for (const auto& entry : list)
            out.WriteObject(entry.get());
    }
    EXPECT_EQ(stored, expected);
    CObjectList<CSetupFileData> back;
    CArchive in(stored, CArchive::load);
    back.Serialize(in);
    ASSERT_EQ(back.GetCount(), list.GetCount());
    EXPECT_EQ(back[5999]->FileName, list[5999]->FileName);
    EXPECT_EQ(back[5999]->Packages, list[5999]->Packages);
    EXPECT_EQ(in.Remaining(), 0u);
}

// An entry that keeps its archive form is stored as a fresh entry with the same fields would be,
// whatever changed it: the changes here leave a string's buffer, a list's size or a field's
// place in the XML form as they were, which no mark of a change would have to see.
TEST_F(SetupFileData, AKeptArchiveFormFollowsEveryChangeOfTheEntry) {
    const auto stored = [](CSetupFileData& entry) {
        std::vector<uint8_t> bytes;
        CArchive out(bytes, CArchive::store);
        entry.Serialize(out);
        return bytes;
    };
    // The lambdas capture nothing, so they convert to plain function pointers, and the same change
    // can be applied to the keeping entry and to the fresh one.
    const struct {
        const char* what;
        void (*change)(CSetupFileData&);
    } cases[] = {
        {"a character of a path", [](CSetupFileData& f) { f.FullName[1] = 'S'; }},
        {"a text of the same length", [](CSetupFileData& f) { f.Dest = "%AppFolder%\\doc"; }},
        {"a byte flag", [](CSetupFileData& f) { f.Overwrite = 0; }},
        {"a time", [](CSetupFileData& f) { ++f.TmModify; }},
        {"the install order, placed apart in the archive form", [](CSetupFileData& f) { f.InstallOrder = 7; }},
        {"the shortcut description, placed apart in the archive form", [](CSetupFileData& f) { f.SCDesc = "Ap"; }},
        {"a word of the OS condition", [](CSetupFileData& f) { f.OSCond[3] = 0; }},
        {"a configuration's name", [](CSetupFileData& f) { f.BuildConfigs[1][0] = 'r'; }},
        {"a package added", [](CSetupFileData& f) { f.Packages.push_back("extras"); }},
        {"a size", [](CSetupFileData& f) { f.Size += 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSetupFileData kept, fresh;
        FillEveryField(kept);
        FillEveryField(fresh);
        kept.KeepArchiveForm();
        const std::vector<uint8_t> before = stored(kept);
        EXPECT_EQ(before, stored(fresh));
        // Storing twice without a change must give the same bytes, whether they are built anew or
        // taken from the kept form.
        EXPECT_EQ(stored(kept), before);
        c.change(kept);
        c.change(fresh);
        // The fresh entry never keeps a form, so its bytes are the measure for what the changed
        // one must store.
        EXPECT_EQ(stored(kept), stored(fresh));
        // Makes sure that the change reaches the archive at all; otherwise the comparison above
        // would pass without testing anything.
        EXPECT_NE(stored(kept), before);
        // Setting the old values again must bring back the old bytes, so a form kept from the
        // changed state must not be used either.
        FillEveryField(kept);
        EXPECT_EQ(stored(kept), before);
    }
}

TEST_F(SetupFileData, ShortcutsAndExpansion) {
    CSetupFileData entry;
    entry.SCStartPinOption = 1;
    // The pin option only qualifies a shortcut; alone it does not count as one, whereas the quick
    // launch flag does.
    EXPECT_FALSE(entry.HasShortcuts());
    entry.SCQLaunch = 1;
    EXPECT_TRUE(entry.HasShortcuts());

    CSessionVariableManager variables;
    variables.SetVariable("%AppFolder%", "C:\\Program Files\\App", 10);
    entry.Dest = "%AppFolder%\\bin";
    // Desc and Notes hold the same variable as Dest to show that expansion passes them by, while
    // paths and package names are replaced.
    entry.Desc = "%AppFolder%";
    entry.Notes = "%AppFolder%";
    entry.Packages = {"%AppFolder%"};
    entry.ExpandConstants(variables);
    EXPECT_EQ(entry.Dest, "C:\\Program Files\\App\\bin");
    EXPECT_EQ(entry.Packages[0], "C:\\Program Files\\App");
    EXPECT_EQ(entry.Desc, "%AppFolder%");
    EXPECT_EQ(entry.Notes, "%AppFolder%");

    // The caller owns the new entry, so the smart pointer has to free it.
    std::unique_ptr<CSetupFileData> folder(CSetupFileData::NewFolderReference());
    EXPECT_EQ(folder->FileName, "*.*");
    // The four fields add up to 4 when each of them is set to 1.
    EXPECT_EQ(folder->FldRef + folder->RegOCX + folder->RegTLB + folder->RegTTF, 4);
}
