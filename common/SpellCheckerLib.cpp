/*
 * Checks texts for unknown words with Hunspell dictionaries and plain word lists. The PS methods
 * pass on to a CChecker, which exists only between PSCreateSpellChecker and PSDestroySpellChecker;
 * without one the other PS methods do nothing and return 0. Inside, NextUnknown walks the text and
 * asks IsKnown about the words, and Check turns its finds into questions and replacements. Texts
 * and words are handled as one byte per character and converted where a dictionary is in UTF-8.
 * SetSystemSpellFolder has to run before the library object is built, because the constructor
 * looks for the program dictionary.
 */
#include "common/SpellCheckerLib.h"

#include "common/QNXMLDocument.h"
#include "common/TextFormatting.h"
#include "platform/AtomicWrite.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/HostPath.h"
#include "platform/PathKind.h"
#include "platform/TextCase.h"

#include <hunspell.hxx>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace {

// A function-local static exists from the first call on, whatever the order in which other statics
// are built; the reference lets SetSystemSpellFolder change it in place.
std::string& SystemSpellFolder() {
    static std::string folder = "/usr/share/hunspell";
    return folder;
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::string reason;
    return ReadRegularFile(path, bytes, reason);
}

void StripUtf8Mark(std::string& text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
}

// A line that holds only the word count of a dictionary.
bool IsWordCount(const std::string& line) {
    return !line.empty() && IsDigitText(line, false);
}

std::string TrimmedLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : line.substr(start);
}

// The ".aff" file of a Hunspell ".dic" file, or empty when the path does not name a ".dic" file
// with one beside it.
std::string AffixFileOf(const std::string& dicPath) {
    // The text after the last dot must be "dic" in any case; "/d/en_US.DIC" then has the stem
    // "/d/en_US". The three spellings are tried in turn since a file system may tell case apart.
    const size_t dot = dicPath.rfind('.');
    if (dot == std::string::npos || !AsciiEqualNoCase(std::string_view(dicPath).substr(dot), ".dic"))
        return std::string();
    const std::string stem = dicPath.substr(0, dot);
    for (const char* ext : {".aff", ".AFF", ".Aff"})
        if (IsRegularFile(stem + ext))
            return stem + ext;
    return std::string();
}

// A Hunspell dictionary file begins with the number of its words.
bool BeginsWithWordCount(const std::string& dicPath) {
    // The count is a few digits: the first line's start is enough to tell.
    constexpr size_t kFirstLineBytes = 64;
    const FdCloser file(OpenForReading(dicPath));
    std::string first(kFirstLineBytes, '\0');
    const ssize_t read = file.fd < 0 ? -1 : ReadFull(file.fd, reinterpret_cast<uint8_t*>(first.data()), first.size());
    if (read <= 0)
        return false;
    first.resize(size_t(read));
    first = first.substr(0, first.find('\n'));
    StripUtf8Mark(first);
    return IsWordCount(TrimmedLine(first));
}

// A byte-wise test on Latin-1 text: letters, digits and the signs ª, µ and º. The apostrophe is
// left out because NextUnknown takes it only between word characters.
bool IsWordChar(char c) {
    return IsLatin1Letter(c) || (c >= '0' && c <= '9') || c == '\xAA' || c == '\xB5' || c == '\xBA';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\xA0';
}

// Where a session variable or constant that starts at the mark at AT ("%ProductName%",
// "#PROJECTFILEDIR#") ends, just past its closing mark; AT when there is none there. Such names
// are the project's, never words of a language.
size_t EndOfVariable(const std::string& text, size_t at) {
    if (at >= text.size() || (text[at] != '%' && text[at] != '#'))
        return at;
    // At least one name character must stand between two equal marks: "%A%" from 0 ends at 3,
    // while "%%", "% off" and "%A#" give AT back.
    size_t end = at + 1;
    while (end < text.size() && (IsWordChar(text[end]) || text[end] == '_'))
        ++end;
    return end > at + 1 && end < text.size() && text[end] == text[at] ? end + 1 : at;
}

// A whitespace-delimited token that is an internet or file address.
bool LooksLikeAddress(std::string_view token) {
    return token.find("://") != std::string_view::npos || token.find('@') != std::string_view::npos ||
           AsciiStartsWithNoCase(token, "www.") || token.find('\\') != std::string_view::npos ||
           token.find('/') != std::string_view::npos;
}

bool IsLowerLatin1(char c) { return IsLatin1Letter(c) && Latin1Upper(c) != c; }

std::string Capitalized(std::string word) {
    if (!word.empty())
        word[0] = Latin1Upper(word[0]);
    return word;
}

// Counts the insertions, deletions and replacements that turn a into b, keeping a single row of
// the table. From "cat" to "cut" the row runs 0 1 2 3, then 1 0 1 2, 2 1 1 2 and 3 2 2 1, and its
// last number is the result, 1.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

constexpr size_t kMaxSuggestions = 10;

} // namespace

std::string SetSystemSpellFolder(const std::string& folder) {
    return std::exchange(SystemSpellFolder(), folder);
}

std::string GetProgramSpellDictionary() {
    return SystemSpellFolder() + "/en_US.dic";
}

std::string GetLanguageSpellDictionary(int primaryLanguage) {
    // Windows primary language ids, the language's ISO 639 code and its main country.
    struct Language {
        int primary;
        const char* code;
        const char* country;
    };
    static const Language kLanguages[] = {
        {1, "ar", "SA"},  {2, "bg", "BG"},  {3, "ca", "ES"},  {5, "cs", "CZ"},  {6, "da", "DK"},
        {7, "de", "DE"},  {8, "el", "GR"},  {9, "en", "US"},  {10, "es", "ES"}, {11, "fi", "FI"},
        {12, "fr", "FR"}, {13, "he", "IL"}, {14, "hu", "HU"}, {15, "is", "IS"}, {16, "it", "IT"},
        {19, "nl", "NL"}, {20, "nb", "NO"}, {21, "pl", "PL"}, {22, "pt", "PT"}, {24, "ro", "RO"},
        {25, "ru", "RU"}, {26, "hr", "HR"}, {27, "sk", "SK"}, {29, "sv", "SE"}, {31, "tr", "TR"},
        {34, "uk", "UA"}, {36, "sl", "SI"}, {37, "et", "EE"}, {38, "lv", "LV"}, {39, "lt", "LT"},
    };
    const Language* language = nullptr;
    for (const Language& l : kLanguages)
        if (l.primary == primaryLanguage)
            language = &l;
    if (!language)
        return std::string();
    const std::string folder = SystemSpellFolder() + "/";
    const std::string code = language->code;
    // For 22 this tries pt_PT.dic, then pt.dic, and only then the other countries below. A
    // dictionary without its affix file is passed over, since LoadDictionary would refuse it.
    for (const std::string& name : {code + "_" + language->country, code})
        if (IsRegularFile(folder + name + ".dic") && !AffixFileOf(folder + name + ".dic").empty())
            return folder + name + ".dic";
    // Another country's dictionary of the language, the first by name.
    std::vector<std::string> others;
    for (const CFindData& entry : FindFiles(folder + code + "_*.dic")) {
        const std::string& name = entry.name;
        // The length test asks for at least one character between "pt_" and ".dic": "pt_.dic" has
        // 7, and 7 > 2 + 5 fails.
        if (entry.unheldCharacter == 0 && name.size() > code.size() + 5 &&
            name.compare(0, code.size() + 1, code + "_") == 0 && name.compare(name.size() - 4, 4, ".dic") == 0 &&
            IsRegularFile(folder + name) && !AffixFileOf(folder + name).empty())
            others.push_back(folder + name);
    }
    std::sort(others.begin(), others.end());
    return others.empty() ? std::string() : others.front();
}

// One checker: its dictionaries, options and the words of the current session.
class CSpellCheckerLib::CChecker {
public:
    struct MainDictionary {
        std::string path;
        std::unique_ptr<Hunspell> engine;
        bool utf8 = false;
    };
    struct CustomDictionary {
        std::string path;
        std::vector<std::string> words;
    };
    // A word of a text and why it is unknown.
    struct Unknown {
        size_t offset = 0;
        size_t length = 0;
        // The word starts a sentence in lower case; whether a dictionary knows it has not been
        // asked.
        bool needsCapital = false;
    };

    std::vector<MainDictionary> mains;
    std::vector<CustomDictionary> customs;
    // Path of an open entry in customs, or empty when none is active; AddWord writes there.
    std::string activeCustom;
    CSpellLinkedText* linked = nullptr;
    bool autoCorrect = false;
    bool alwaysSuggest = true;
    bool suggestFromMainOnly = false;
    bool ignoreUppercase = true;
    bool ignoreNumbers = true;
    bool ignoreAddresses = true;
    bool capitalizeSentences = true;
    // Compared exactly, case included. AddWord puts words here too, and PSInitializeAutoCorrection
    // empties the set.
    std::set<std::string> ignoredWords;

    // The texts' own language, when one is set: its dictionary (none for a language without one).
    bool languageSet = false;
    // Empty while languageSet is true means a language that has no dictionary, and then nothing is
    // checked; the mains stay open but unused.
    std::vector<MainDictionary> language;

    // The dictionaries that words are held against.
    const std::vector<MainDictionary>& WordDictionaries() const { return languageSet ? language : mains; }

    // Fills loaded only when the checks pass. The affix file and the leading word count are tested
    // first, so that Hunspell is not started on a file that is no dictionary.
    static int LoadDictionary(const std::string& path, MainDictionary& loaded) {
        if (!IsRegularFile(path))
            return PS_FILE_DOES_NOT_EXIST;
        const std::string aff = AffixFileOf(path);
        if (aff.empty() || !BeginsWithWordCount(path))
            return PS_NOT_A_DICTIONARY;
        loaded.path = path;
        loaded.engine = std::make_unique<Hunspell>(CHostPath(aff).c_str(), CHostPath(path).c_str());
        loaded.utf8 = AsciiEqualNoCase(loaded.engine->get_dict_encoding(), "UTF-8");
        return 0;
    }

    int OpenMain(const std::string& path) {
        for (const MainDictionary& d : mains)
            if (d.path == path)
                return 0;
        MainDictionary loaded;
        if (const int result = LoadDictionary(path, loaded); result != 0)
            return result;
        // The first main dictionary fixes the encoding; a later one that differs is turned away
        // and the list stays as it was.
        if (!mains.empty() && loaded.engine->get_dict_encoding() != mains.front().engine->get_dict_encoding())
            return PS_INCOMPATIBLE_ENCODING;
        mains.push_back(std::move(loaded));
        return 0;
    }

    int SetLanguage(const std::string& path) {
        languageSet = true;
        // The same path again keeps the loaded engine and spares a reload. Otherwise the old
        // language goes first, so a failed load ends in the state of a language without a
        // dictionary, not with the previous one still in use.
        if (!language.empty() && language.front().path == path)
            return 0;
        language.clear();
        if (path.empty())
            return 0;
        MainDictionary loaded;
        const int result = LoadDictionary(path, loaded);
        if (result == 0)
            language.push_back(std::move(loaded));
        return result;
    }

    int OpenCustom(const std::string& path) {
        for (const CustomDictionary& d : customs)
            if (d.path == path)
                return 0;
        std::string bytes;
        if (!IsRegularFile(path) || !ReadFile(path, bytes))
            return PS_FILE_DOES_NOT_EXIST;
        if (bytes.find('\0') != std::string::npos)
            return PS_NOT_A_DICTIONARY;
        StripUtf8Mark(bytes);
        CustomDictionary dict{path, {}};
        std::istringstream lines(bytes);
        std::string line;
        bool first = true;
        while (std::getline(lines, line)) {
            line = TrimmedLine(line);
            // Only the first line can be a count; a number further down is taken as a word. The
            // test comes before the flags are cut, so "12/A" as the first line gives the word
            // "12".
            const bool count = first && IsWordCount(line);
            first = false;
            // A word list line may carry affix flags after a slash.
            line = line.substr(0, line.find('/'));
            // The file is read as UTF-8 but texts are compared one byte per character, hence the
            // conversion. A line "house/S" is stored as "house".
            if (!line.empty() && !count)
                dict.words.push_back(UTF8ToANSI(line));
        }
        customs.push_back(std::move(dict));
        return 0;
    }

    // A listed word also stands for its capitalized and all-capital forms, but not the reverse:
    // "berlin" covers "Berlin" and "BERLIN", while "Berlin" does not cover "berlin".
    bool InCustomDictionaries(const std::string& word) const {
        for (const CustomDictionary& d : customs)
            for (const std::string& w : d.words)
                if (w == word || Capitalized(w) == word || Latin1UpperCase(w) == word)
                    return true;
        return false;
    }

    // The tests go from the options and session words to the Hunspell engines, which come last as
    // the costliest. The first test that accepts the word ends the search, and one engine that
    // accepts it is enough.
    bool IsKnown(const std::string& word) const {
        const bool hasLetter = std::any_of(word.begin(), word.end(), IsLatin1Letter);
        if (ignoreUppercase && hasLetter && std::none_of(word.begin(), word.end(), IsLowerLatin1))
            return true;
        if (ignoreNumbers && std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
        if (ignoredWords.count(word) || InCustomDictionaries(word))
            return true;
        // With no dictionary there is nothing to hold a word against.
        const std::vector<MainDictionary>& dictionaries = WordDictionaries();
        if (dictionaries.empty())
            return true;
        return std::any_of(dictionaries.begin(), dictionaries.end(), [&](const MainDictionary& d) {
            return d.engine->spell(d.utf8 ? ANSIToUTF8(word) : word);
        });
    }

    // The next unknown word at or after FROM.
    bool NextUnknown(const std::string& text, size_t from, Unknown& found) const {
        // A language without a dictionary: no rule of another language's applies to its words.
        if (languageSet && language.empty())
            return false;
        // Each branch below moves i forward, past a variable, a single byte, an address or a known
        // word, so the walk comes to an end.
        size_t i = from;
        while (i < text.size()) {
            if (const size_t past = EndOfVariable(text, i); past != i) {
                i = past;
                continue;
            }
            if (!IsWordChar(text[i])) {
                ++i;
                continue;
            }
            if (ignoreAddresses) {
                // The token is widened back to the last space as well, because i may stand in its
                // middle when FROM follows a word just handled.
                size_t tokenStart = i;
                while (tokenStart > 0 && !IsSpace(text[tokenStart - 1]))
                    --tokenStart;
                size_t tokenEnd = i;
                while (tokenEnd < text.size() && !IsSpace(text[tokenEnd]))
                    ++tokenEnd;
                if (LooksLikeAddress(std::string_view(text).substr(tokenStart, tokenEnd - tokenStart))) {
                    i = tokenEnd;
                    continue;
                }
            }
            // An apostrophe belongs to the word only with a word character after it: "don't" is
            // one word, but "dogs'" ends at the "s".
            size_t end = i;
            while (end < text.size() &&
                   (IsWordChar(text[end]) ||
                    (text[end] == '\'' && end + 1 < text.size() && IsWordChar(text[end + 1]))))
                ++end;
            const std::string word = text.substr(i, end - i);
            // This comes before IsKnown, so a lower-case sentence start is reported even when a
            // dictionary has the word.
            if (capitalizeSentences && IsLowerLatin1(word[0]) && StartsSentence(text, i)) {
                found = {i, end - i, true};
                return true;
            }
            if (!IsKnown(word)) {
                found = {i, end - i, false};
                return true;
            }
            i = end;
        }
        return false;
    }

    // Steps back over the spaces before the word and looks at what stands there. In "Done. next"
    // the word at 6 leads back to i = 5 with "." before it, which gives true.
    static bool StartsSentence(const std::string& text, size_t offset) {
        size_t i = offset;
        while (i > 0 && IsSpace(text[i - 1]))
            --i;
        if (i == 0)
            return true;
        // A full stop right before the word ("e.g") is no sentence end.
        return i < offset && (text[i - 1] == '.' || text[i - 1] == '!' || text[i - 1] == '?');
    }

    std::vector<std::string> Suggest(const std::string& word) const {
        std::vector<std::string> out;
        auto add = [&](const std::string& s) {
            // Drops empty texts, the word itself, duplicates and whatever comes after the tenth,
            // so the Hunspell dictionaries, asked first, may leave the word lists no room.
            if (!s.empty() && s != word && out.size() < kMaxSuggestions &&
                std::find(out.begin(), out.end(), s) == out.end())
                out.push_back(s);
        };
        for (const MainDictionary& d : WordDictionaries())
            for (const std::string& s : d.engine->suggest(d.utf8 ? ANSIToUTF8(word) : word)) {
                int unconvertible = 0;
                const std::string text = d.utf8 ? UTF8ToANSI(s, &unconvertible) : s;
                if (unconvertible == 0)
                    add(text);
            }
        if (!suggestFromMainOnly) {
            const std::string lower = Latin1LowerCase(word);
            for (const CustomDictionary& d : customs)
                for (const std::string& w : d.words) {
                    const std::string l = Latin1LowerCase(w);
                    // Words whose lengths differ by more than 2 need more than 2 edits, so this
                    // cheap test spares the distance. Adding 2 on either side avoids an unsigned
                    // subtraction below zero.
                    if (l.size() + 2 >= lower.size() && lower.size() + 2 >= l.size() && EditDistance(l, lower) <= 2)
                        add(w);
                }
        }
        return out;
    }

    // Adds a word to the active custom dictionary, in memory and in its file.
    void AddWord(const std::string& word) {
        // This comes first so that the word passes for the session even with no active dictionary
        // or when the file cannot be written.
        ignoredWords.insert(word);
        for (CustomDictionary& d : customs) {
            if (d.path != activeCustom)
                continue;
            std::string bytes;
            if (!ReadFile(d.path, bytes))
                return;
            if (!bytes.empty() && bytes.back() != '\n')
                bytes += '\n';
            bytes += ANSIToUTF8(word) + "\n";
            // The list in memory grows only after the file is written, so a failed write does not
            // leave it with a word the file lacks.
            if (vrk::WriteFileAtomic(d.path, bytes) == 0)
                d.words.push_back(word);
            return;
        }
    }

    // The interactive check; false when the user cancelled.
    bool Check(std::string& text, CSpellQuestion& question, CSpellCheckerLib& lib) {
        // Answers to ChangeAll hold for this call only and by the exact word: "Teh" is still asked
        // about after "teh".
        std::map<std::string, std::string> changeAll;
        size_t pos = 0;
        Unknown unknown;
        while (NextUnknown(text, pos, unknown)) {
            const std::string word = text.substr(unknown.offset, unknown.length);
            auto all = changeAll.find(word);
            if (all != changeAll.end()) {
                text.replace(unknown.offset, unknown.length, all->second);
                // Going on behind the replacement means it is not checked itself, and one that
                // contains the old word cannot loop. When "alot" at offset 5 becomes "a lot", the
                // walk goes on at 5 + 5 = 10.
                pos = unknown.offset + all->second.size();
                continue;
            }
            std::vector<std::string> suggestions;
            if (unknown.needsCapital)
                suggestions.push_back(Capitalized(word));
            else if (alwaysSuggest)
                suggestions = Suggest(word);
            // Ask receives lib and may change options or dictionaries through it; NextUnknown
            // reads them anew for the next word. It must not destroy or recreate the checker,
            // whose method is still running.
            const CSpellDecision decision = question.Ask(text, unknown.offset, unknown.length, suggestions, lib);
            switch (decision.action) {
            // Changes made so far stay in text; both callers work on a copy and drop it on false.
            case CSpellDecision::Cancel:
                return false;
            case CSpellDecision::IgnoreAll:
                ignoredWords.insert(word);
                [[fallthrough]];
            case CSpellDecision::Ignore:
                pos = unknown.offset + unknown.length;
                break;
            case CSpellDecision::Add:
                AddWord(word);
                pos = unknown.offset + unknown.length;
                break;
            case CSpellDecision::ChangeAll:
                changeAll[word] = decision.replacement;
                [[fallthrough]];
            case CSpellDecision::Change:
                text.replace(unknown.offset, unknown.length, decision.replacement);
                pos = unknown.offset + decision.replacement.size();
                break;
            }
        }
        return true;
    }
};

// Only the file's presence at this moment counts; a folder set later does not change m_bLoaded.
CSpellCheckerLib::CSpellCheckerLib() : m_bLoaded(IsRegularFile(GetProgramSpellDictionary())) {}

CSpellCheckerLib::~CSpellCheckerLib() {
    PSDestroySpellChecker();
}

// Returns 0 even when the program dictionary was missing and no checker is made. A second call
// replaces the checker, so dictionaries, options and session words start afresh.
int CSpellCheckerLib::PSCreateSpellChecker() {
    if (m_bLoaded)
        m_hChecker = std::make_unique<CChecker>();
    return 0;
}

int CSpellCheckerLib::PSDestroySpellChecker() {
    m_hChecker.reset();
    return 0;
}

int CSpellCheckerLib::PSSetLinkedTextControlHandle(CSpellLinkedText* text) {
    if (m_hChecker)
        m_hChecker->linked = text;
    return 0;
}

int CSpellCheckerLib::PSSetAutoCorrectTextAsYouType(bool on) {
    if (m_hChecker)
        m_hChecker->autoCorrect = on;
    return 0;
}

int CSpellCheckerLib::PSInitializeAutoCorrection(int) {
    if (m_hChecker)
        m_hChecker->ignoredWords.clear();
    return 0;
}

bool CSpellCheckerLib::GetAutoCorrectTextAsYouType() const {
    return m_hChecker && m_hChecker->autoCorrect;
}

// With no checker or no linked text, result is left alone, so a caller must set it beforehand.
// Otherwise it becomes 0 when the check ran to its end and 1 when the user cancelled, and a
// cancelled check does not write to the control.
int CSpellCheckerLib::PSCheckTextControl(int, int* result, CSpellQuestion& question) {
    if (!m_hChecker || !m_hChecker->linked)
        return 0;
    std::string text = m_hChecker->linked->GetSpellText();
    const bool completed = m_hChecker->Check(text, question, *this);
    if (completed)
        m_hChecker->linked->SetSpellText(text);
    *result = completed ? 0 : 1;
    return 0;
}

int CSpellCheckerLib::PSCheckText(const std::string& text, int* result, std::string& corrected,
                                  CSpellQuestion& question) {
    if (!m_hChecker)
        return 0;
    std::string working = text;
    const bool completed = m_hChecker->Check(working, question, *this);
    corrected = completed ? working : text;
    *result = completed ? 0 : 1;
    return 0;
}

int CSpellCheckerLib::PSOpenDictionary(const std::string& path) {
    return m_hChecker ? m_hChecker->OpenMain(path) : 0;
}

int CSpellCheckerLib::PSGetDictionaryCount(int* count) {
    if (m_hChecker)
        *count = int(m_hChecker->mains.size());
    return 0;
}

int CSpellCheckerLib::PSGetDictionaryPath(int index, std::string& path) {
    if (!m_hChecker)
        return 0;
    // Indexes start at 1: index 1 is mains[0], and 0 or a number above the count is refused.
    // Closing a dictionary moves the later ones down by one.
    if (index < 1 || size_t(index) > m_hChecker->mains.size())
        return PS_NO_DICTIONARY_AT_INDEX;
    path = m_hChecker->mains[size_t(index) - 1].path;
    return 0;
}

int CSpellCheckerLib::PSCloseDictionary(const std::string& path) {
    if (!m_hChecker)
        return 0;
    auto& list = m_hChecker->mains;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.path == path; });
    if (it == list.end())
        return PS_FILE_DOES_NOT_EXIST;
    list.erase(it);
    return 0;
}

int CSpellCheckerLib::PSOpenCustomDictionary(const std::string& path) {
    return m_hChecker ? m_hChecker->OpenCustom(path) : 0;
}

int CSpellCheckerLib::PSGetCustomDictionaryCount(int* count) {
    if (m_hChecker)
        *count = int(m_hChecker->customs.size());
    return 0;
}

int CSpellCheckerLib::PSGetCustomDictionaryPath(int index, std::string& path) {
    if (!m_hChecker)
        return 0;
    if (index < 1 || size_t(index) > m_hChecker->customs.size())
        return PS_NO_DICTIONARY_AT_INDEX;
    path = m_hChecker->customs[size_t(index) - 1].path;
    return 0;
}

int CSpellCheckerLib::PSSetActiveCustomDictionaryPath(const std::string& path) {
    if (!m_hChecker)
        return 0;
    // Only a word list already opened by PSOpenCustomDictionary can become active, and the path
    // must be spelled the same.
    for (const auto& d : m_hChecker->customs)
        if (d.path == path) {
            m_hChecker->activeCustom = path;
            return 0;
        }
    return PS_FILE_DOES_NOT_EXIST;
}

int CSpellCheckerLib::PSGetActiveCustomDictionaryPath(std::string& path) {
    if (m_hChecker)
        path = m_hChecker->activeCustom;
    return 0;
}

int CSpellCheckerLib::PSCloseCustomDictionary(const std::string& path) {
    if (!m_hChecker)
        return 0;
    auto& list = m_hChecker->customs;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.path == path; });
    if (it == list.end())
        return PS_FILE_DOES_NOT_EXIST;
    list.erase(it);
    // AddWord then finds no file to write to and keeps new words for the session only, until
    // another list is made active.
    if (m_hChecker->activeCustom == path)
        m_hChecker->activeCustom.clear();
    return 0;
}

// Defines the setter and getter of one option stored in CChecker. The values vanish with the
// checker, and a new one starts from the defaults of the fields; a getter called without a checker
// leaves its output as it was.
#define VRK_SPELL_OPTION(SETTER, GETTER, FIELD)                                                    \
    int CSpellCheckerLib::SETTER(bool on) {                                                        \
        if (m_hChecker)                                                                            \
            m_hChecker->FIELD = on;                                                                \
        return 0;                                                                                  \
    }                                                                                              \
    int CSpellCheckerLib::GETTER(int* on) {                                                        \
        if (m_hChecker)                                                                            \
            *on = m_hChecker->FIELD ? 1 : 0;                                                       \
        return 0;                                                                                  \
    }

VRK_SPELL_OPTION(PSSetAlwaysSuggest, PSGetAlwaysSuggest, alwaysSuggest)
VRK_SPELL_OPTION(PSSetSuggestFromMainDictionariesOnly, PSGetSuggestFromMainDictionariesOnly, suggestFromMainOnly)
VRK_SPELL_OPTION(PSSetIgnoreWordsInUppercase, PSGetIgnoreWordsInUppercase, ignoreUppercase)
VRK_SPELL_OPTION(PSSetIgnoreWordsWithNumbers, PSGetIgnoreWordsWithNumbers, ignoreNumbers)
VRK_SPELL_OPTION(PSSetIgnoreInternetAndFileAddresses, PSGetIgnoreInternetAndFileAddresses, ignoreAddresses)
VRK_SPELL_OPTION(PSSetCapitalizeSentence, PSGetCapitalizeSentence, capitalizeSentences)

#undef VRK_SPELL_OPTION

int CSpellCheckerLib::SetTextLanguageDictionary(const std::string& dictionary) {
    return m_hChecker ? m_hChecker->SetLanguage(dictionary) : 0;
}

// Mirrors the early return in NextUnknown: false without a checker or for a text language that has
// no dictionary.
bool CSpellCheckerLib::ChecksWords() const {
    return m_hChecker && !(m_hChecker->languageSet && m_hChecker->language.empty());
}

std::vector<std::pair<size_t, size_t>> CSpellCheckerLib::FindUnknownWords(const std::string& text) {
    std::vector<std::pair<size_t, size_t>> out;
    if (!m_hChecker)
        return out;
    CChecker::Unknown unknown;
    size_t pos = 0;
    while (m_hChecker->NextUnknown(text, pos, unknown)) {
        // Words that only lack their capital are listed as well, without a sign of the difference.
        // Starting after each find keeps the pairs in text order and apart.
        out.emplace_back(unknown.offset, unknown.length);
        pos = unknown.offset + unknown.length;
    }
    return out;
}

std::vector<std::string> CSpellCheckerLib::Suggest(const std::string& word) {
    return m_hChecker ? m_hChecker->Suggest(word) : std::vector<std::string>();
}
