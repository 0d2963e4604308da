// Spell checking of the program's texts over Hunspell. Each text control that checks spelling
// owns one CSpellCheckerLib and one checker in it; the dictionaries and the six options come
// from the designer's preferences and go back there when the control closes.
//
// Main dictionaries are Hunspell dictionaries, named by their ".dic" file with the ".aff" file
// of the same name beside it; every open main dictionary must use the same character encoding.
// Custom dictionaries are word lists (one word a line, UTF-8, an optional first line with the
// number of words, as Hunspell's own word lists have); words the user adds go to the active one.
// Text in memory is 8-bit (bytes 0-255 are U+0000-U+00FF) and is converted to each dictionary's
// encoding for the lookup.
//
// The operations keep the names and result codes that the program's controls are written
// against: 0 is success and a path operation fails with one of the codes below.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Result codes of the dictionary operations.
enum : int {
    PS_FILE_DOES_NOT_EXIST = 301,
    PS_NOT_A_DICTIONARY = 302,
    PS_NO_DICTIONARY_AT_INDEX = 304,
    PS_INCOMPATIBLE_ENCODING = 327,
};

class CSpellCheckerLib;

// What the user decided about one unknown word of an interactive check.
struct CSpellDecision {
    enum Action { Ignore, IgnoreAll, Change, ChangeAll, Add, Cancel };
    Action action = Cancel;
    // The word to put in place of the unknown one (Change, ChangeAll).
    std::string replacement;
};

// Asks the user about each unknown word of an interactive check: the spelling dialog in the
// program, a scripted answerer in tests.
class CSpellQuestion {
public:
    virtual ~CSpellQuestion() = default;
    // TEXT is the text as corrected so far; the unknown word is LENGTH bytes at OFFSET.
    // SUGGESTIONS is empty when the options ask for no suggestions before the user wants them
    // (CHECKER then gives them through Suggest).
    virtual CSpellDecision Ask(const std::string& text, size_t offset, size_t length,
                               const std::vector<std::string>& suggestions, CSpellCheckerLib& checker) = 0;
};

// A text that a checker checks in place (the linked text control).
class CSpellLinkedText {
public:
    virtual ~CSpellLinkedText() = default;
    virtual std::string GetSpellText() const = 0;
    virtual void SetSpellText(const std::string& text) = 0;
};

// The program's own main dictionary: Debian's American English Hunspell dictionary, under the
// system dictionary folder.
std::string GetProgramSpellDictionary();
// The system's Hunspell dictionary of a language given by its Windows primary language id
// (9 English, 12 French, 7 German, ...): the dictionary of the language's main country
// ("fr_FR.dic"), else the language's own ("fr.dic"), else the first of another country
// ("fr_CA.dic"); empty when none is installed or the id is not one we know.
std::string GetLanguageSpellDictionary(int primaryLanguage);
// The folder of the system's Hunspell dictionaries ("/usr/share/hunspell"); tests point it at
// a folder of their own. Returns the folder it replaces.
std::string SetSystemSpellFolder(const std::string& folder);

class CSpellCheckerLib {
public:
    // Spell checking is there when the program's own dictionary is installed; without it the
    // controls offer no spelling commands.
    CSpellCheckerLib();
    // Destroys the checker.
    ~CSpellCheckerLib();
    CSpellCheckerLib(const CSpellCheckerLib&) = delete;
    CSpellCheckerLib& operator=(const CSpellCheckerLib&) = delete;

    bool m_bLoaded = false;

    // Every operation below does nothing and returns 0 while the checker is not there (not
    // loaded, or not created yet).
    int PSCreateSpellChecker();
    int PSDestroySpellChecker();

    // The text that PSCheckTextControl checks and that correction while typing watches.
    int PSSetLinkedTextControlHandle(CSpellLinkedText* text);
    int PSSetAutoCorrectTextAsYouType(bool on);
    int PSInitializeAutoCorrection(int mode);
    bool GetAutoCorrectTextAsYouType() const;

    // Interactive check of the linked text, asking QUESTION about each unknown word; the
    // corrections are written into the linked text at the end. RESULT is 0 when the check ran
    // to its end, 1 when the user cancelled (the text is then left as it was).
    int PSCheckTextControl(int mode, int* result, CSpellQuestion& question);
    // Interactive check of TEXT; CORRECTED receives the whole corrected text, however much
    // longer it grew. Returns 0; RESULT as above (CORRECTED is then TEXT).
    int PSCheckText(const std::string& text, int* result, std::string& corrected, CSpellQuestion& question);

    int PSOpenDictionary(const std::string& path);
    int PSGetDictionaryCount(int* count);
    // 1-based; PS_NO_DICTIONARY_AT_INDEX when there is none.
    int PSGetDictionaryPath(int index, std::string& path);
    int PSCloseDictionary(const std::string& path);

    int PSOpenCustomDictionary(const std::string& path);
    int PSGetCustomDictionaryCount(int* count);
    int PSGetCustomDictionaryPath(int index, std::string& path);
    // Makes an open custom dictionary the one that added words go to; a path that is not open
    // leaves the active one as it is (PS_FILE_DOES_NOT_EXIST).
    int PSSetActiveCustomDictionaryPath(const std::string& path);
    int PSGetActiveCustomDictionaryPath(std::string& path);
    int PSCloseCustomDictionary(const std::string& path);

    int PSSetAlwaysSuggest(bool on);
    int PSGetAlwaysSuggest(int* on);
    int PSSetSuggestFromMainDictionariesOnly(bool on);
    int PSGetSuggestFromMainDictionariesOnly(int* on);
    int PSSetIgnoreWordsInUppercase(bool on);
    int PSGetIgnoreWordsInUppercase(int* on);
    int PSSetIgnoreWordsWithNumbers(bool on);
    int PSGetIgnoreWordsWithNumbers(int* on);
    int PSSetIgnoreInternetAndFileAddresses(bool on);
    int PSGetIgnoreInternetAndFileAddresses(int* on);
    int PSSetCapitalizeSentence(bool on);
    int PSGetCapitalizeSentence(int* on);

    // Checks the texts of one language: the Hunspell dictionary DICTIONARY holds their words in
    // place of the main dictionaries, which stay open and listed. An empty path stands for a
    // language without an installed dictionary: no word of its texts is held unknown. The
    // result is that of PSOpenDictionary; a dictionary that fails leaves the language without.
    int SetTextLanguageDictionary(const std::string& dictionary);
    // Whether the words of the texts are held against a dictionary: false for a language
    // without one.
    bool ChecksWords() const;

    // The unknown words of a text as (offset, length) pairs, under the options and the words
    // ignored so far: what correction while typing marks.
    std::vector<std::pair<size_t, size_t>> FindUnknownWords(const std::string& text);
    // Suggestions for a word: the main dictionaries' first, then (unless suggestions come from
    // the main dictionaries only) close words of the custom dictionaries; at most ten.
    std::vector<std::string> Suggest(const std::string& word);

private:
    class CChecker;
    std::unique_ptr<CChecker> m_hChecker;
};
