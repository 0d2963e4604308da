/*
 * Checks how a Windows version condition, an array of 16-bit words, is prepared, changed, tested,
 * described and stored. Word 0 carries the future-OS bit 0x8000, words 1 to 3 the retired systems,
 * and each later word one system from Windows XP on. PrepareCondition brings an array to the asked
 * length, normalises it and converts words of older file versions, so an old version may be
 * applied to the same words just once. The last two tests compare a thread that has already done
 * work with a fresh one, because earlier calls must not show through.
 */
#include "settings/OSConditionManager.h"

#include "common/QNXMLDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

const COSConditionManager manager;

OSCondition Prepared() {
    OSCondition c;
    // Starting from an empty array, this yields the condition of a new record: 0x8000 in word 0
    // and 0xFFFF in the other 15 words.
    manager.PrepareCondition(c, OS_CONDITION_WORDS);
    return c;
}

// A prepared condition with no OS and no future OS selected.
OSCondition Cleared() {
    OSCondition c = Prepared();
    // Words 1 and 2 become 0 as well, unlike in WithWords below. Tests that add to these words
    // rely on it, for example to get exactly 0x0008 after adding 0x8000 to code 1.
    COSConditionManager::ClearAllOS(c);
    return c;
}

// A condition as a record holds it after reading: the retired systems set, word 0 and the
// OS words from Windows XP on as given, every other word 0.
OSCondition WithWords(std::initializer_list<std::pair<uint16_t, uint16_t>> codeWords,
                      uint16_t word0 = 0) {
    OSCondition c = Cleared();
    c[0] = word0;
    c[1] = c[2] = c[3] = 0xFFFF;
    // A whole word is replaced, which fits systems that have one to themselves: code 7 maps to
    // word 4 and code 11 to word 8. Codes 1 to 4 share word 1, one nibble each, and would
    // overwrite each other here.
    for (auto [code, word] : codeWords)
        c[COSConditionManager::OSCodeToWordIndex(code)] = word;
    return c;
}

std::vector<std::string> Describe(const OSCondition& c) {
    std::vector<std::string> lines;
    const int n = manager.DescribeCondition(c, lines);
    EXPECT_EQ(size_t(n), lines.size());
    return lines;
}

using Lines = std::vector<std::string>;



TEST(OSCondition, NewConditionIsEveryOSWithEveryServicePackAndTheFuture) {
    const OSCondition c = Prepared();
    ASSERT_EQ(c.size(), 16u);
    EXPECT_EQ(c[0], 0x8000);
    for (size_t i = 1; i < c.size(); ++i)
        EXPECT_EQ(c[i], 0xFFFF) << i;
    EXPECT_TRUE(COSConditionManager::IsAllOS(c));
    EXPECT_EQ(Describe(c), Lines{"All"});
}

TEST(OSCondition, WholeConditionTestsAndPseudoCodes) {
    struct Row {
        const char* why;
        OSCondition condition;
        bool all, none, any;
        Lines lines;
    };
    // WithWords puts 0xFFFF in words 1 to 3, yet the condition counts as no OS when nothing else
    // is set, so the retired systems do not take part in that test. An array of one word fails all
    // three tests and is described as Unknown, not as None.
    const Row rows[] = {
        {"new condition", Prepared(), true, false, true, {"All"}},
        {"only the future bit", WithWords({}, 0x8000), false, false, true, {"Any Future OS"}},
        {"nothing at all", WithWords({}), false, true, false, {"None"}},
        {"one system", WithWords({{OSCODE_WIN10, 0xFFFF}}), false, false, true, {"Windows 10"}},
        {"too short to test", OSCondition{0x0000}, false, false, false, {"Unknown"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(COSConditionManager::IsAllOS(row.condition), row.all);
        EXPECT_EQ(COSConditionManager::IsNoOS(row.condition), row.none);
        EXPECT_EQ(COSConditionManager::IsAnyOSSet(row.condition), row.any);
        // The pseudo codes must agree with the static tests. HasAnyCondition with the all-systems
        // code asks whether anything is set, hence the comparison with any; with the no-OS code it
        // stays false even for an empty selection.
        EXPECT_EQ(manager.HasCondition(row.condition, OSCODE_ALL_OS, 0), row.all);
        EXPECT_EQ(manager.HasCondition(row.condition, OSCODE_NO_OS, 0), row.none);
        EXPECT_EQ(manager.HasAnyCondition(row.condition, OSCODE_ALL_OS, 0), row.any);
        EXPECT_FALSE(manager.HasAnyCondition(row.condition, OSCODE_NO_OS, 0));
        EXPECT_EQ(Describe(row.condition), row.lines);
    }
    EXPECT_FALSE(manager.HasCondition(OSCondition{}, OSCODE_ANY_FUTURE_OS, 0));
}

TEST(OSCondition, AddAndRemoveTakeTheFutureRangeAsOneUnit) {
    struct Row {
        const char* why;
        bool add;
        uint16_t code, bits;
        size_t word;
        uint16_t expected;
    };
    // Touching one bit of a system's future range acts on the whole range. For Windows XP that is
    // 0xFFFC, so adding 0x0004 gives 0xFFFC and removing 0x0010 from 0xFFFF leaves 0x0003. Vista's
    // range is bit 15 alone, so 0x0004 stays 0x0004. Codes 1 to 4 are nibbles of word 1, code 1
    // the lowest, so 0x8000 for code 1 shrinks to 0x0008.
    const Row rows[] = {
        {"a bit inside the XP future range adds all of it", true, 7, 0x0004, 4, 0xFFFC},
        {"Vista's future mask is only bit 15", true, 9, 0x0004, 6, 0x0004},
        {"Vista's top bit adds the top bit", true, 9, 0x8000, 6, 0x8000},
        {"codes 1 to 5 take their future range with any pack", true, 5, 0x0002, 2, 0xFF82},
        {"general future value lands in the nibble", true, 1, 0x8000, 1, 0x0008},
        {"first release of code 3 brings its future range", true, 3, 0x0001, 1, 0x0F00},
        {"value outside the nibble does nothing", true, 2, 0x0003, 1, 0x0000},
        {"all service packs of code 4", true, 4, 0xFFFF, 1, 0xF000},
        {"word beyond the array does nothing", true, 19, 0x0001, 0, 0x0000},
        {"removing one future bit removes the XP range", false, 7, 0x0010, 4, 0x0003},
        {"removing the Windows 7 top bit", false, 11, 0x8000, 8, 0x7FFF},
        {"removing a pack outside the future mask", false, 11, 0x0001, 8, 0xFFFE},
        {"removing outside the nibble does nothing", false, 2, 0x0300, 1, 0xFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        OSCondition c = row.add ? Cleared() : Prepared();
        const OSCondition before = c;
        if (row.add)
            manager.AddCondition(c, row.code, row.bits);
        else
            manager.RemoveCondition(c, row.code, row.bits);
        OSCondition expected = before;
        expected[row.word] = row.expected;
        // Word 0 marks a row that must have no effect, so the value written above is taken back
        // and the whole array is compared with its earlier state.
        if (row.word == 0)
            expected[0] = before[0];
        EXPECT_EQ(c, expected);
    }
}

TEST(OSCondition, CodesWithBitFifteenAlsoSwitchTheFutureOS) {
    OSCondition c = Cleared();
    // Bit 15 of the code selects the future OS in word 0, and the other bits name the system as
    // usual. Here 0x8000 goes into word 0 and 0x0001 into word 8, and one removal with the same
    // code undoes both.
    manager.AddCondition(c, OSCODE_ANY_FUTURE_OS | OSCODE_WIN7, 0x0001);
    EXPECT_EQ(c[0], 0x8000);
    EXPECT_EQ(c[8], 0x0001);
    EXPECT_TRUE(manager.HasCondition(c, OSCODE_ANY_FUTURE_OS, 0));
    manager.RemoveCondition(c, OSCODE_ANY_FUTURE_OS | OSCODE_WIN7, 0x0001);
    EXPECT_EQ(c, Cleared());

    OSCondition empty;
    manager.AddCondition(empty, OSCODE_NO_OS, 0);
    EXPECT_EQ(empty, Cleared()) << "an empty array is prepared before the change";
    manager.AddCondition(empty, OSCODE_ALL_OS, 0);
    EXPECT_EQ(empty, Prepared());
    manager.RemoveCondition(empty, OSCODE_ANY_OS, 0);
    EXPECT_EQ(empty, Cleared());
}

TEST(OSCondition, TestsOnOneSystem) {
    // 0x0005 is bits 0 and 2. HasCondition wants all the asked bits, so 0x0007 fails on bit 1,
    // whereas HasAnyCondition is content with one of them. HasOS is false here although some bits
    // are set.
    const OSCondition c = WithWords({{OSCODE_VISTA, 0x0005}});
    EXPECT_TRUE(manager.HasCondition(c, OSCODE_VISTA, 0x0005));
    EXPECT_FALSE(manager.HasCondition(c, OSCODE_VISTA, 0x0007));
    EXPECT_TRUE(manager.HasAnyCondition(c, OSCODE_VISTA, 0x0007));
    EXPECT_TRUE(manager.HasCondition(c, OSCODE_VISTA, 0)) << "no bits: the word exists";
    EXPECT_FALSE(manager.HasOS(c, OSCODE_VISTA));
    EXPECT_TRUE(manager.HasOS(c, 1)) << "retired systems are always set";
    EXPECT_FALSE(manager.HasCondition(c, 2, 0x0003)) << "outside the nibble";
    // Windows 7 sits in word 8, which a two-word array lacks, so even a query without bits fails,
    // whatever the future bit says.
    EXPECT_FALSE(manager.HasCondition(OSCondition{0x8000, 0xFFFF}, OSCODE_WIN7, 0));
}

TEST(OSCondition, PreparingNormalisesRetiredSystemsAndWindowsXP) {
    struct Row {
        const char* why;
        OSCondition input;
        OSCondition expected;
    };
    // Word 0 decides what missing words become: 0xFFFF with the future bit 0x8000, otherwise 0.
    // The XP future range 0xFFFC is kept when complete; 0x0F01 holds just part of it and is
    // reduced to 0x0001.
    const Row rows[] = {
        {"retired words become 0xFFFF, missing words follow the future bit",
         {0x0000, 0x0000, 0x1234, 0x0000, 0x0003},
         {0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0x0003, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"missing words are 0xFFFF under the future bit",
         {0x8000, 0x0000},
         {0x8000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
          0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
        {"a partly set XP future range is dropped",
         {0x0000, 0, 0, 0, 0x0F01},
         {0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0x0001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"XP with both packs and the range becomes 0xFFFF",
         {0x0000, 0, 0, 0, 0xFFFC | 0x0003},
         {0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        OSCondition c = row.input;
        manager.PrepareCondition(c, OS_CONDITION_WORDS);
        EXPECT_EQ(c, row.expected);
    }
    OSCondition longer(20, 0x0000);
    manager.PrepareCondition(longer, OS_CONDITION_WORDS);
    EXPECT_EQ(longer.size(), 16u) << "a longer array is cut";
}

TEST(OSCondition, ConditionsOfOlderProjectFilesAreConverted) {
    struct Row {
        const char* why;
        const char* version;
        OSCondition input;
        size_t word;
        uint16_t expected;
    };
    // Words of an older 14-word layout: word 0, Windows 2000, then Windows XP to Server 2016.
    const OSCondition fourteen = {0x0000, 0x1111, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006,
                                  0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C};
    const Row rows[] = {
        {"old XP SP 2", "8.0.0.0", WithWords({{OSCODE_WINXP, 0x0004}}), 4, 0x0001},
        {"old XP SP 3", "9.0.0.0", WithWords({{OSCODE_WINXP, 0x0008}}), 4, 0x0002},
        {"old XP future range", "8.0.0.0", WithWords({{OSCODE_WINXP, 0xFF10}}), 4, 0xFFFC},
        {"old XP without known bits", "8.0.0.0", WithWords({{OSCODE_WINXP, 0x0003}}), 4, 0x0000},
        {"old Windows 7 everything", "8.5", WithWords({{OSCODE_WIN7, 0xFFF3}}), 8, 0xFFFF},
        {"old Server 2008 R2 SP 1 only", "8.5", WithWords({{OSCODE_WIN2008R2, 0x0002}}), 9, 0x0002},
        {"old Windows 8 no SP", "8.5", WithWords({{OSCODE_WIN8, 0x0001}}), 10, 0x0001},
        {"old Windows 8 future", "8.5", WithWords({{OSCODE_WIN8, 0xFFF2}}), 10, 0xFFFE},
        {"old Server 2012 with nothing known stays", "8.5", WithWords({{OSCODE_WIN2012, 0x0004}}), 11,
         0x0004},
        {"Vista is not re-mapped", "8.0.0.0", WithWords({{OSCODE_VISTA, 0x0004}}), 6, 0x0004},
        {"current versions are not converted", "9.1.1.0", WithWords({{OSCODE_WINXP, 0x0002}}), 4,
         0x0002},
        {"a project without version is not converted", "", WithWords({{OSCODE_WINXP, 0x0002}}), 4,
         0x0002},
        {"14 words of 9.1.5.0 move up by two", "9.1.5.0", fourteen, 5, 0x0002},
        {"14 words of 9.1.5.0: last word", "9.1.5.0", fourteen, 15, 0x000C},
        {"14 words of 9.1.5.0: Windows 2000 word", "9.1.5.0", fourteen, 3, 0xFFFF},
        {"14 words of 9.2.0.0 move up too", "9.2.0.0", fourteen, 15, 0x000C},
        {"14 words of 9.3 are only filled", "9.3.0.0", fourteen, 15, 0x0000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        OSCondition c = row.input;
        manager.PrepareCondition(c, OS_CONDITION_WORDS, row.version);
        ASSERT_EQ(c.size(), 16u);
        EXPECT_EQ(c[row.word], row.expected);
        EXPECT_EQ(c[1], 0xFFFF);
        EXPECT_EQ(c[2], 0xFFFF);
        EXPECT_EQ(c[3], 0xFFFF);
    }
    OSCondition c = fourteen;
    manager.PrepareCondition(c, OS_CONDITION_WORDS, "9.1.5.0");
    // The rows above sample single words; this compares all twelve that move, old words 2 to 13
    // against new words 4 to 15.
    EXPECT_EQ(OSCondition(c.begin() + 4, c.end()), OSCondition(fourteen.begin() + 2, fourteen.end()));
}

TEST(OSCondition, ArchiveReloadNeverConvertsAgain) {
    OSCondition c = WithWords({{OSCODE_WINXP, 0x0004}, {OSCODE_WIN7, 0x0002}});
    manager.PrepareCondition(c, OS_CONDITION_WORDS, "8.0.0.0");
    ASSERT_EQ(c[4], 0x0001);
    ASSERT_EQ(c[8], 0x0002);

    // The conversion is not idempotent: a second run would change the words again.
    OSCondition twice = c;
    // The words are taken for the old layout again, where bits 0 and 1 of Windows XP mean nothing,
    // as the 0x0003 row of the conversion test shows. The converted 0x0001 thus falls to 0 and the
    // service pack is lost.
    manager.PrepareCondition(twice, OS_CONDITION_WORDS, "8.0.0.0");
    ASSERT_NE(twice, c);

    // An undo snapshot or build copy goes through the archive form and comes back unchanged.
    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    manager.SerializeCondition(out, c);
    // A 2-byte count and 16 words of 2 bytes make 34 bytes. No file version is stored or passed,
    // so loading has no ground for converting.
    EXPECT_EQ(buffer.size(), 2u + 16u * 2u);
    CArchive in(buffer, CArchive::load);
    OSCondition back;
    manager.SerializeCondition(in, back);
    EXPECT_EQ(back, c);
}

TEST(OSCondition, TruncatedArchiveIsRefused) {
    // The count says 16 words (0x10) but the data ends after one, so loading has to throw instead
    // of returning a short condition.
    std::vector<uint8_t> buffer = {0x10, 0x00, 0x01, 0x00};
    CArchive in(buffer, CArchive::load);
    OSCondition back;
    EXPECT_THROW(manager.SerializeCondition(in, back), CArchiveException);
}

TEST(OSCondition, DescriptionLines) {
    struct Row {
        const char* why;
        OSCondition condition;
        Lines lines;
    };
    // What a bit stands for depends on the system: bit 1 is SP1 for Vista, SP2 for Server 2008 and
    // SP3 for Windows XP. A full word gives the bare name. Otherwise service packs that reach the
    // future range without a gap are folded into one "(or newer)" line: XP 0xFFFE joins SP3 to the
    // range, while 0xFFFD has a gap at SP3, so SP2 gets its own line and the range starts at SP4.
    const Row rows[] = {
        {"Windows 7 with every pack and the future", WithWords({{OSCODE_WIN7, 0xFFFF}}),
         {"Windows 7"}},
        {"Vista no SP and the range from SP 1", WithWords({{OSCODE_VISTA, 0x8007}}),
         {"Windows Vista (No SP)", "Windows Vista SP1 (or newer)"}},
        {"Vista no SP and the tree's future bits", WithWords({{OSCODE_VISTA, 0xFFF9}}),
         {"Windows Vista (No SP)", "Windows Vista SP3 (or newer)"}},
        {"XP SP 2 and the future", WithWords({{OSCODE_WINXP, 0xFFFD}}),
         {"Windows XP SP2", "Windows XP SP4 (or newer)"}},
        {"XP SP 3 and the future", WithWords({{OSCODE_WINXP, 0xFFFE}}), {"Windows XP SP3 (or newer)"}},
        {"XP future only", WithWords({{OSCODE_WINXP, 0xFFFC}}), {"Windows XP SP4 (or newer)"}},
        {"XP both packs without future", WithWords({{OSCODE_WINXP, 0x0003}}),
         {"Windows XP SP2", "Windows XP SP3"}},
        {"Server 2008 SP 2 and the future", WithWords({{OSCODE_WIN2008, 0xFFFE}}),
         {"Windows Server 2008 SP2 (or newer)"}},
        {"Server 2008 future only", WithWords({{OSCODE_WIN2008, 0xFFFC}}),
         {"Windows Server 2008 SP3 (or newer)"}},
        {"Server 2008 without future", WithWords({{OSCODE_WIN2008, 0x0003}}),
         {"Windows Server 2008 (No SP)", "Windows Server 2008 SP2"}},
        {"Server 2003 packs without future", WithWords({{OSCODE_WIN2003, 0x0006}}),
         {"Windows Server 2003 SP1", "Windows Server 2003 SP2"}},
        {"Windows 10 future only", WithWords({{OSCODE_WIN10, 0xFFFE}}),
         {"Windows 10 SP1 (or newer)"}},
        {"several systems in code order, then the future",
         WithWords({{OSCODE_WIN2016, 0xFFFF}, {OSCODE_WIN81, 0x0001}}, 0x8000),
         {"Windows 8.1 (No SP)", "Windows Server 2016", "Any Future OS"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(Describe(row.condition), row.lines);
    }
}

TEST(OSCondition, DisplayNames) {
    // Code 0 has a name of its own, while codes without one, such as 3, 29 and -1, give an empty
    // text.
    EXPECT_EQ(manager.GetOSName(0), "Unknown");
    EXPECT_EQ(manager.GetOSName(3), "");
    EXPECT_EQ(manager.GetOSName(29), "");
    EXPECT_EQ(manager.GetOSName(-1), "");
    EXPECT_EQ(manager.GetOSName(18), "Windows Server 2016");
    EXPECT_EQ(manager.GetOSName(25), "SE");
}

TEST(OSCondition, XMLFormAndConversionOnRead) {
    CQNXMLDocument doc("<Rec/>");
    doc.FindElement("Rec");
    const OSCondition written = WithWords({{OSCODE_WIN10, 0xFFFE}}, 0x8000);
    ASSERT_TRUE(manager.WriteConditionXML(doc, written));
    const std::string text = doc.GetDoc();
    // Words are written in decimal: 32768 is 0x8000, the future bit, and 65535 is 0xFFFF. The 60
    // characters end inside the third OS element; the next check covers the last two words, 65534
    // (0xFFFE) for Windows 10 and 0 for Server 2016.
    EXPECT_EQ(text.substr(0, 60), "<Rec>\r\n<OSCond>\r\n<OS>32768</OS>\r\n<OS>65535</OS>\r\n<OS>65535</");
    EXPECT_NE(text.find("<OS>65534</OS>\r\n<OS>0</OS>\r\n</OSCond>"), std::string::npos);

    CQNXMLDocument back(text);
    back.FindElement("Rec");
    OSCondition read;
    ASSERT_TRUE(manager.ReadConditionXML(back, read, "9.5.0.0"));
    EXPECT_EQ(read, written);

    // An older project: the XP word is converted only when the file's version says so.
    const std::string old = "<Rec><OSCond><OS>0</OS><OS>0</OS><OS>0</OS><OS>0</OS><OS>4</OS>"
                            "</OSCond></Rec>";
    struct Row {
        const char* version;
        uint16_t xp;
    };
    for (const Row& row : {Row{"8.0.0.0", 0x0001}, Row{"", 0x0000}}) {
        CQNXMLDocument oldDoc(old);
        oldDoc.FindElement("Rec");
        OSCondition c;
        ASSERT_TRUE(manager.ReadConditionXML(oldDoc, c, row.version));
        ASSERT_EQ(c.size(), 16u);
        EXPECT_EQ(c[4], row.xp) << row.version;
    }

    CQNXMLDocument none("<Rec><Other/></Rec>");
    none.FindElement("Rec");
    // Filled beforehand, so that a reader which cleared the condition before looking for OSCond
    // would be noticed.
    OSCondition kept = Prepared();
    EXPECT_FALSE(manager.ReadConditionXML(none, kept, ""));
    EXPECT_EQ(kept, Prepared());
}

// Records of one project mostly hold the same words, and a thread reuses what the last equal
// array became; arrays that differ in a word, in the count asked for or in the file's version
// must each come out as they would on their own, in any order.
TEST(OSCondition, PreparingTheSameOrOtherArraysInTurnGivesEachItsOwnResult) {
    struct Case {
        OSCondition words;
        size_t count;
        std::string version;
    };
    const OSCondition older = {0, 0, 0, 0, 4};
    const OSCondition other = {0, 0, 0, 0, 8};
    const std::vector<Case> cases = {
        {older, OS_CONDITION_WORDS, "8.0.0.0"}, {older, OS_CONDITION_WORDS, ""},
        {older, OS_CONDITION_WORDS, "9.1.5.0"}, {other, OS_CONDITION_WORDS, "8.0.0.0"},
        {older, 8, "8.0.0.0"},                  {{}, OS_CONDITION_WORDS, ""},
    };
    // Each case prepared on a thread of its own, which has prepared nothing before.
    std::vector<OSCondition> alone;
    for (const Case& c : cases) {
        OSCondition result = c.words;
        // Joining at once lets the thread write to result by reference and the next line read it.
        std::thread([&] { manager.PrepareCondition(result, c.count, c.version); }).join();
        alone.push_back(result);
    }
    EXPECT_NE(alone[0], alone[1]) << "the version changes the result";
    // The sequence has immediate repeats (0, 0 and 5, 5), a change of version and back (0, 1, 0)
    // and returns after other arrays, so a remembered result given to the wrong input would show.
    for (const size_t i : {0, 0, 1, 0, 2, 3, 0, 4, 0, 5, 5, 1}) {
        OSCondition result = cases[i].words;
        manager.PrepareCondition(result, cases[i].count, cases[i].version);
        EXPECT_EQ(result, alone[i]) << "case " << i;
    }
}

// A condition written as the last one read takes that one's words; the words, what counts as
// read and where the cursor stands must be those of a reader that never saw the other one.
TEST(OSCondition, ReadingConditionsInTurnGivesEachWhatItGivesAlone) {
    struct Case {
        std::string markup;
        std::string version;
    };
    const std::string older = "<OSCond><OS>0</OS><OS>0</OS><OS>0</OS><OS>0</OS><OS>4</OS></OSCond>";
    const std::string unknownChild = "<OSCond><OS>0</OS><Foo/><OS>32768</OS></OSCond>";
    // The markups vary the plain record: another version, an element in front, an unknown child,
    // an equal OSCond nested deeper, a character reference (the digit 4) and a comment inside the
    // values, and an element left open.
    const std::vector<Case> cases = {
        {"<Rec>" + older + "</Rec>", "8.0.0.0"},
        {"<Rec>" + older + "</Rec>", ""},
        {"<Rec><A/>" + older + "</Rec>", "8.0.0.0"},
        {"<Rec>" + unknownChild + "</Rec>", ""},
        {"<Rec><B>" + unknownChild + "</B>" + unknownChild + "</Rec>", ""},
        {"<Rec><OSCond><OS>&#52;</OS><OS>0<!-- x --></OS></OSCond></Rec>", ""},
        {"<Rec>" + older + "<Open></Rec>", "8.0.0.0"},
    };
    struct Result {
        OSCondition words;
        std::vector<std::string> unread;
        std::string childName;
        bool operator==(const Result&) const = default;
    };
    const auto read = [](const Case& c) {
        CQNXMLDocument doc(c.markup);
        doc.TrackVisits();
        doc.FindElement("Rec");
        Result result;
        EXPECT_TRUE(manager.ReadConditionXML(doc, result.words, c.version)) << c.markup;
        for (const uint32_t pos : doc.UnvisitedElements())
            result.unread.push_back(doc.GetElementPath(pos));
        // The child's name after reading shows where the cursor stands, which the words alone
        // would not reveal.
        result.childName = doc.GetChildElementName();
        return result;
    };
    std::vector<Result> alone;
    for (const Case& c : cases) {
        Result result;
        std::thread([&] { result = read(c); }).join();
        alone.push_back(result);
    }
    EXPECT_NE(alone[0].words, alone[1].words) << "the version changes the words";
    // The OS elements count as read while the unknown Foo is reported. Reusing the words of an
    // equal condition must leave this same trace.
    EXPECT_EQ(alone[3].unread, std::vector<std::string>{"/Rec/OSCond/Foo"});
    // Repeats such as 0, 0 and 3, 3 offer a chance for reuse, while 1 after 0 is the same markup
    // under another version and must not get the earlier words.
    for (const size_t i : {0, 0, 1, 1, 0, 2, 2, 3, 3, 4, 3, 5, 5, 6, 0, 6}) {
        EXPECT_EQ(read(cases[i]), alone[i]) << "case " << i << ": " << cases[i].markup;
    }
}

} // namespace
