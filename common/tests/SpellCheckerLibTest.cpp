/*
 * Runs the spell checker on tiny Hunspell dictionaries written to a temporary folder, so that each
 * test knows every word the checker can know. The fixture points the system spell folder there
 * before it builds the checker, because the checker looks for the program's dictionary while it is
 * constructed; creating the session and opening a dictionary follow in that order. Tests then
 * either ask for the unknown words directly or run a whole correction, in which a scripted
 * question gives the user's answers. The folder setting is shared by the whole process, so each
 * test that changes it puts it back. Two tests leave it alone and need the dictionaries installed
 * on the machine.
 */
#include "common/SpellCheckerLib.h"

#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

// A small Hunspell dictionary: an affix file with the encoding and a word list with its count.
std::string WriteDictionary(const CTempFolder& folder, const std::string& name, const std::string& encoding,
                            const std::vector<std::string>& words) {
    // Opening a .dic without an .aff of the same name beside it is refused. The encoding named
    // here is also what a later dictionary must agree with.
    folder.Write(name + ".aff", "SET " + encoding + "\n");
    // The count has to be the first line, or the list is refused as no dictionary. Two words "a"
    // and "b" give "2\na\nb\n".
    std::string dic = std::to_string(words.size()) + "\n";
    for (const std::string& w : words)
        dic += w + "\n";
    // The path of the word list is handed back, since that is what the open and close calls take;
    // the affix file is found from it.
    return folder.Write(name + ".dic", dic);
}

// Answers each question from a queue (Cancel when it runs out) and records the words asked about.
class ScriptedQuestion : public CSpellQuestion {
public:
    std::deque<CSpellDecision> answers;
    std::vector<std::string> asked;
    // Runs parallel to the list of asked words: entry i holds what was offered for word i.
    std::vector<std::vector<std::string>> suggestions;

    // Offset and length must fit the text passed in the same call. Cutting the word out here makes
    // a wrong offset visible as a wrong word in the test's expectation.
    CSpellDecision Ask(const std::string& text, size_t offset, size_t length,
                       const std::vector<std::string>& offered, CSpellCheckerLib&) override {
        asked.push_back(text.substr(offset, length));
        suggestions.push_back(offered);
        // Taking the front of an empty deque is undefined, so this case leaves first. A question
        // too many therefore ends the check as cancelled and shows up in the test's result.
        if (answers.empty())
            return {};
        CSpellDecision d = answers.front();
        answers.pop_front();
        return d;
    }
};

class SpellCheckerLibTest : public ::testing::Test {
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, but TearDown still runs and
    // restores the folder.
    void SetUp() override {
        // Must come before the checker is constructed, or it would look for its dictionary in the
        // machine's own folder. The old value is kept for TearDown.
        m_previousFolder = SetSystemSpellFolder(m_folder.Path());
        // Lower-case words, so a capital in a test text has to be accepted by rule. The accented
        // letter is two bytes here, C3 A9, while test texts hold it as the single byte E9.
        m_english = WriteDictionary(m_folder, "en_US", "UTF-8",
                                    {"the", "cat", "sat", "on", "mat", "caf\xC3\xA9", "dog", "spelling"});
        m_lib = std::make_unique<CSpellCheckerLib>();
        ASSERT_TRUE(m_lib->m_bLoaded) << "the program's own dictionary is there";
        m_lib->PSCreateSpellChecker();
        ASSERT_EQ(m_lib->PSOpenDictionary(m_english), 0);
    }
    // Without this, later tests that rely on the installed dictionaries would look in a temporary
    // folder that is gone.
    void TearDown() override { SetSystemSpellFolder(m_previousFolder); }

    // Turns the checker's offset and length pairs into words, in the order found and with repeats
    // kept, so a word that is unknown twice appears twice in the expectation.
    std::vector<std::string> Unknown(const std::string& text) {
        std::vector<std::string> words;
        for (auto [offset, length] : m_lib->FindUnknownWords(text))
            words.push_back(text.substr(offset, length));
        return words;
    }

    // Declared before the checker, so it is destroyed after it: the dictionary files outlive the
    // object that opened them.
    CTempFolder m_folder;
    std::string m_previousFolder;
    std::string m_english;
    std::unique_ptr<CSpellCheckerLib> m_lib;
};

TEST_F(SpellCheckerLibTest, OpeningDictionariesGivesTheResultCodes) {
    const std::string latin1 = WriteDictionary(m_folder, "de_DE", "ISO8859-1", {"Hund"});
    // Has a valid affix file, so the missing count is the one thing wrong with it. The next list
    // is the reverse: a good count and no affix file.
    const std::string noCount = m_folder.Write("nocount.dic", "cat\ndog\n");
    m_folder.Write("nocount.aff", "SET UTF-8\n");
    const std::string noAffix = m_folder.Write("alone.dic", "1\ncat\n");
    const std::string lex = m_folder.Write("SpellUS.lex", "binary");
    // Each row is opened while the fixture's UTF-8 English dictionary is already open, which is
    // what the encoding row and the last row depend on.
    struct Row {
        std::string path;
        int result;
        const char* why;
    } rows[] = {
        {m_folder / "missing.dic", PS_FILE_DOES_NOT_EXIST, "no such file"},
        {noAffix, PS_NOT_A_DICTIONARY, "no .aff file beside it"},
        {noCount, PS_NOT_A_DICTIONARY, "no word count on the first line"},
        {lex, PS_NOT_A_DICTIONARY, "not a .dic file"},
        {latin1, PS_INCOMPATIBLE_ENCODING, "another encoding than the open dictionary's"},
        {m_english, 0, "already open: not opened twice"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(m_lib->PSOpenDictionary(row.path), row.result) << row.why;
    // Five refusals and one repeat must leave the list as it was. The repeat reports success, so
    // the result code alone would not show a second entry.
    int count = 0;
    m_lib->PSGetDictionaryCount(&count);
    EXPECT_EQ(count, 1);

    EXPECT_EQ(m_lib->PSOpenCustomDictionary(m_folder / "missing.dic"), PS_FILE_DOES_NOT_EXIST);
    // The length 3 is given because a plain literal would end at the NUL and leave just "a", which
    // is no binary content.
    EXPECT_EQ(m_lib->PSOpenCustomDictionary(m_folder.Write("binary.dic", std::string("a\0b", 3))),
              PS_NOT_A_DICTIONARY);
}

TEST_F(SpellCheckerLibTest, ClosingMovesTheLaterDictionariesDown) {
    // The fixture's dictionary holds index 1, so this one gets index 2. Indexes count from 1
    // without gaps, and 3 is then past the end.
    const std::string second = WriteDictionary(m_folder, "en_GB", "UTF-8", {"colour"});
    ASSERT_EQ(m_lib->PSOpenDictionary(second), 0);
    std::string path;
    EXPECT_EQ(m_lib->PSGetDictionaryPath(3, path), PS_NO_DICTIONARY_AT_INDEX);
    // Closing goes by path, not by index. An index kept from before this call is stale: what was
    // at 2 is now at 1, and 2 is empty.
    ASSERT_EQ(m_lib->PSCloseDictionary(m_english), 0);
    ASSERT_EQ(m_lib->PSGetDictionaryPath(1, path), 0);
    EXPECT_EQ(path, second);
    EXPECT_EQ(m_lib->PSGetDictionaryPath(2, path), PS_NO_DICTIONARY_AT_INDEX);
}

TEST_F(SpellCheckerLibTest, OptionsDecideWhichWordsAreUnknown) {
    // The first three switches ignore a kind of word when true, so false is the stricter check.
    // The fourth works the other way: true adds a check, and a known word such as "the" is then
    // reported when it starts a sentence in lower case.
    struct Row {
        const char* text;
        bool uppercase, numbers, addresses, capitalize;
        std::vector<std::string> unknown;
        const char* why;
    } rows[] = {
        {"the cat sat", true, true, true, true, {"the"}, "a sentence starts with a capital"},
        {"The cat sat. the dog", true, true, true, true, {"the"}, "after a full stop too"},
        {"The cat sat. the dog", true, true, true, false, {}, "unless capitals are not wanted"},
        {"The caf\xE9 cat", true, true, true, true, {}, "8-bit text meets a UTF-8 dictionary"},
        {"The NASA cat", true, true, true, true, {}, "upper-case words ignored"},
        {"The NASA cat", false, true, true, true, {"NASA"}, "upper-case words checked"},
        {"The cat2 sat", true, true, true, true, {}, "words with digits ignored"},
        {"The cat2 sat", true, false, true, true, {"cat2"}, "words with digits checked"},
        {"The cat www.zork.example x@zork.example C:\\Zork\\mat /usr/zork", true, true, true, true, {},
         "addresses and paths ignored"},
        {"The cat www.zork.example", true, true, false, true, {"www", "zork", "example"}, "addresses checked"},
        {"The Cat isn't", true, true, true, true, {"isn't"}, "an apostrophe inside a word belongs to it"},
        {"The %ProductName% cat sat in #PROJECTFILEDIR#, %Zork_Dir%.", true, true, true, true, {"in"},
         "session variables and constants are the project's names"},
        {"The cat %zork sat #zork", true, true, true, true, {"zork", "zork"}, "a mark without its pair is no name"},
    };
    // One checker serves all rows, so each row sets all four options; otherwise a row would
    // inherit what the one before it left behind.
    for (const Row& row : rows) {
        m_lib->PSSetIgnoreWordsInUppercase(row.uppercase);
        m_lib->PSSetIgnoreWordsWithNumbers(row.numbers);
        m_lib->PSSetIgnoreInternetAndFileAddresses(row.addresses);
        m_lib->PSSetCapitalizeSentence(row.capitalize);
        EXPECT_EQ(Unknown(row.text), row.unknown) << row.why << ": " << row.text;
    }
}

TEST_F(SpellCheckerLibTest, ACorrectionThatLengthensTheTextIsKeptWhole) {
    ScriptedQuestion question;
    // The first change adds a letter, so "dg" moves from offset 12 to 13. Using the old offset for
    // the second change would damage the text.
    question.answers = {{CSpellDecision::Change, "spelling"}, {CSpellDecision::Change, "dog"}};
    std::string corrected;
    // Starts at a value other than the expected 0, so the check below also proves that the call
    // wrote it.
    int result = -1;
    ASSERT_EQ(m_lib->PSCheckText("The speling dg sat", &result, corrected, question), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(corrected, "The spelling dog sat");
    EXPECT_EQ(question.asked, (std::vector<std::string>{"speling", "dg"}));
    // The next line indexes the first suggestion, so an empty list has to stop the test here.
    ASSERT_FALSE(question.suggestions[0].empty());
    EXPECT_EQ(question.suggestions[0][0], "spelling");
}

TEST_F(SpellCheckerLibTest, CancelGivesBackTheOriginalText) {
    ScriptedQuestion question;
    // The cancel comes after a change was already accepted, so the working text differs from the
    // original by then. That change must be dropped too.
    question.answers = {{CSpellDecision::Change, "spelling"}, {CSpellDecision::Cancel, ""}};
    std::string corrected;
    int result = 0;
    m_lib->PSCheckText("The speling dg", &result, corrected, question);
    EXPECT_NE(result, 0);
    EXPECT_EQ(corrected, "The speling dg");
}

TEST_F(SpellCheckerLibTest, ChangeAllAndIgnoreAllAskOnce) {
    ScriptedQuestion question;
    // Four unknown words but two answers: a third question would find the queue empty, be
    // cancelled and give back the original text.
    question.answers = {{CSpellDecision::ChangeAll, "cat"}, {CSpellDecision::IgnoreAll, ""}};
    std::string corrected;
    int result = -1;
    m_lib->PSCheckText("The kat zork kat zork", &result, corrected, question);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(corrected, "The cat zork cat zork");
    EXPECT_EQ(question.asked, (std::vector<std::string>{"kat", "zork"}));
    // The ignored word is held by the checker, not by the finished check, so a direct search for
    // unknown words passes over it as well.
    EXPECT_TRUE(Unknown("The zork").empty()) << "ignored for the rest of the session";
}

TEST_F(SpellCheckerLibTest, AddedWordsGoToTheActiveCustomDictionary) {
    // The last line has no line break. An added word must still get a line of its own, and not
    // become "Varkonazorkmid".
    const std::string custom = m_folder.Write("Custom.dic", "1\nVarkona");
    ASSERT_EQ(m_lib->PSOpenCustomDictionary(custom), 0);
    // A path that names no file is refused with a code. The custom dictionary has to be open and
    // chosen as active before a word is added.
    EXPECT_EQ(m_lib->PSSetActiveCustomDictionaryPath(m_folder / "other.dic"), PS_FILE_DOES_NOT_EXIST);
    ASSERT_EQ(m_lib->PSSetActiveCustomDictionaryPath(custom), 0);
    EXPECT_TRUE(Unknown("The VARKONA Varkona cat").empty()) << "custom words in their capitalised forms";

    ScriptedQuestion question;
    question.answers = {{CSpellDecision::Add, ""}};
    std::string corrected;
    int result = -1;
    m_lib->PSCheckText("The zorkmid", &result, corrected, question);
    EXPECT_EQ(result, 0);
    // The file is read back whole: a break closes the old last line, the new word follows with its
    // own, and the first line stays as it was.
    EXPECT_EQ(ReadFileText(custom), "1\nVarkona\nzorkmid\n");

    // A second checker shares no memory with the first, so it can know the new word from the file
    // alone.
    CSpellCheckerLib fresh;
    fresh.PSCreateSpellChecker();
    fresh.PSOpenDictionary(m_english);
    fresh.PSOpenCustomDictionary(custom);
    EXPECT_TRUE(fresh.FindUnknownWords("The zorkmid").empty()) << "the word list kept it";
    EXPECT_EQ(fresh.Suggest("Varkonna"), std::vector<std::string>{"Varkona"}) << "custom words are suggested";
    // The suggestion came from the custom dictionary, so restricting the sources to the main ones
    // leaves the list empty.
    fresh.PSSetSuggestFromMainDictionariesOnly(true);
    EXPECT_TRUE(fresh.Suggest("Varkonna").empty());
}

TEST_F(SpellCheckerLibTest, ALanguagesDictionaryIsFoundByItsCountryThenItselfThenAnother) {
    WriteDictionary(m_folder, "fr", "UTF-8", {"chat"});
    WriteDictionary(m_folder, "fr_CA", "UTF-8", {"chat"});
    // Written before de_AT, so picking de_AT shows that the name decides and not the order in
    // which the files were made.
    WriteDictionary(m_folder, "de_CH", "UTF-8", {"Hund"});
    WriteDictionary(m_folder, "de_AT", "UTF-8", {"Hund"});
    m_folder.Write("it_IT.dic", "1\ngatto\n");
    // An empty path means that no dictionary was found. In the French row both fr and fr_CA exist,
    // and the plain language wins over another country.
    struct Row {
        int primary;
        std::string dictionary;
        const char* why;
    } rows[] = {
        {9, m_english, "English: its main country"},
        {12, m_folder / "fr.dic", "French: no fr_FR, the language's own"},
        {7, m_folder / "de_AT.dic", "German: no de_DE nor de, the first other country by name"},
        {16, "", "Italian: a word list without its affix file is no dictionary"},
        {10, "", "Spanish: none installed"},
        {4, "", "an id we do not know"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetLanguageSpellDictionary(row.primary), row.dictionary) << row.why;
}

TEST_F(SpellCheckerLibTest, ATextsLanguageChecksWithItsOwnDictionaryOrMarksNothingWithoutOne) {
    const std::string french = WriteDictionary(m_folder, "fr_FR", "UTF-8", {"le", "chat", "dort", "caf\xC3\xA9"});
    // The French dictionary lies in the folder but is not in use yet, so even its own words are
    // unknown.
    EXPECT_EQ(Unknown("le chat dort"), (std::vector<std::string>{"le", "chat", "dort"})) << "English words only";
    EXPECT_TRUE(m_lib->ChecksWords());

    // From here on this dictionary decides in place of the main ones: "sat", known in English,
    // becomes unknown. The main list is not touched, as its count shows.
    ASSERT_EQ(m_lib->SetTextLanguageDictionary(french), 0);
    EXPECT_TRUE(Unknown("Le chat dort.").empty());
    EXPECT_EQ(Unknown("Le chat sat."), std::vector<std::string>{"sat"}) << "English is not French";
    EXPECT_EQ(Unknown("Le caf\xE9 dort."), std::vector<std::string>{}) << "8-bit text in a UTF-8 dictionary";
    int count = 0;
    m_lib->PSGetDictionaryCount(&count);
    EXPECT_EQ(count, 1) << "the main dictionaries stay as they are";

    // A language without an installed dictionary: no word is marked, nor a sentence's start.
    ASSERT_EQ(m_lib->SetTextLanguageDictionary(""), 0);
    EXPECT_FALSE(m_lib->ChecksWords());
    EXPECT_TRUE(Unknown("der hund schlaeft. zzzq").empty());
    // Has no answers on purpose: the check must finish without asking for a single word.
    ScriptedQuestion question;
    std::string corrected;
    int result = 1;
    m_lib->PSCheckText("der hund", &result, corrected, question);
    EXPECT_TRUE(question.asked.empty());

    EXPECT_EQ(m_lib->SetTextLanguageDictionary(m_folder / "missing.dic"), PS_FILE_DOES_NOT_EXIST);
    EXPECT_FALSE(m_lib->ChecksWords()) << "a dictionary that fails leaves the language without one";
}

// The French and German dictionaries that the project's packages install.
TEST(SpellCheckerLib, TheInstalledFrenchAndGermanDictionariesCheckTheirLanguages) {
    // The two sentences of a row differ in one misspelt word, so exactly one unknown word is
    // expected. More would mean that the language's dictionary was not the one used.
    struct Row {
        int primary;
        const char* known;
        const char* unknown;
    } rows[] = {
        {12, "Le programme copie les fichiers.", "Le programe copie les fichiers."},
        {7, "Das Programm kopiert die Dateien.", "Das Programm kopirt die Dateien."},
    };
    for (const Row& row : rows) {
        const std::string dictionary = GetLanguageSpellDictionary(row.primary);
        // An ASSERT leaves the whole test, so a missing French dictionary also keeps the German
        // row from running.
        ASSERT_FALSE(dictionary.empty()) << row.primary << ": hunspell-fr and hunspell-de-de are installed";
        CSpellCheckerLib lib;
        lib.PSCreateSpellChecker();
        // The English dictionary is open as the main one, as in normal use, and the text's
        // language still has to take over from it.
        ASSERT_EQ(lib.PSOpenDictionary(GetProgramSpellDictionary()), 0);
        ASSERT_EQ(lib.SetTextLanguageDictionary(dictionary), 0) << dictionary;
        EXPECT_TRUE(lib.FindUnknownWords(row.known).empty()) << row.known;
        EXPECT_EQ(lib.FindUnknownWords(row.unknown).size(), 1u) << row.unknown;
    }
}

TEST(SpellCheckerLib, WithoutTheProgramDictionaryNothingIsAvailable) {
    CTempFolder empty;
    const std::string previous = SetSystemSpellFolder(empty.Path());
    CSpellCheckerLib lib;
    EXPECT_FALSE(lib.m_bLoaded);
    lib.PSCreateSpellChecker();
    // The same call with a missing file gives an error code on a loaded checker. Here it returns 0
    // without looking at the path.
    EXPECT_EQ(lib.PSOpenDictionary(empty / "missing.dic"), 0) << "does nothing";
    // The odd start value shows that the count is left unwritten, so a caller has to initialise
    // it.
    int count = -1;
    lib.PSGetDictionaryCount(&count);
    EXPECT_EQ(count, -1);
    // There is no fixture to do this. The checks above are EXPECTs, which carry on after a
    // failure, so this line is reached either way.
    SetSystemSpellFolder(previous);
}

TEST(SpellCheckerLib, TheSystemDictionarySuggests) {
    CSpellCheckerLib lib;
    ASSERT_TRUE(lib.m_bLoaded) << "hunspell-en-us is installed";
    lib.PSCreateSpellChecker();
    ASSERT_EQ(lib.PSOpenDictionary(GetProgramSpellDictionary()), 0);
    EXPECT_TRUE(lib.FindUnknownWords("The installer copies the files.").empty());
    const std::vector<std::string> s = lib.Suggest("instaler");
    // The order and number of suggestions depend on the installed dictionary, so the test looks
    // for the word anywhere in the list.
    EXPECT_NE(std::find(s.begin(), s.end(), "installer"), s.end());
}

} // namespace
