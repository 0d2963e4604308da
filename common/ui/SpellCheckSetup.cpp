/*
 * Moves spelling settings between the preferences and a checker. Setting up opens the main
 * dictionaries, then the custom ones, then applies the options; writing back reads the same values
 * out of the checker and saves them. These transfers go through WithPreferences, which loads the
 * preferences afresh first, so changes a step makes without saving last only until the next load.
 * A listed dictionary that cannot be opened does not stop the following ones. The dictionary for a
 * text's language is chosen separately, without the preferences.
 */
#include "common/ui/SpellCheckSetup.h"

#include "common/DirectoryManager.h"
#include "common/SpellCheckerLib.h"
#include "platform/CopyFile.h"
#include "platform/Prompt.h"
#include "platform/PathKind.h"
#include "settings/CurrentPreferences.h"
#include "settings/Preferences.h"

#include <functional>

namespace {

constexpr const char* kIncompatible =
    "Language tables of the already opened dictionaries and the dictionary that is to be opened are not compatible.";

// Runs STEP on the preferences read again from their file, then saves them.
void WithPreferences(const std::function<void(CPreferences&)>& step, bool save) {
    auto run = [&](CPreferences& prefs) {
        prefs.Load();
        step(prefs);
        if (save)
            prefs.Save();
    };
    // The current preferences object is used when there is one, so that it sees the step's
    // changes; otherwise a temporary one carries them to the file, or is discarded if nothing is
    // saved.
    if (CPreferences* current = GetCurrentPreferences()) {
        run(*current);
        return;
    }
    CPreferences prefs;
    run(prefs);
}

void ReportOpenFailure(int result, const std::string& path, const char* missing, const char* invalid) {
    // Any result other than these three leaves the text null and shows nothing.
    const char* text = result == PS_FILE_DOES_NOT_EXIST ? missing
                       : result == PS_NOT_A_DICTIONARY ? invalid
                       : result == PS_INCOMPATIBLE_ENCODING ? kIncompatible
                                                            : nullptr;
    if (text)
        ShowMessage(text, path, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void OpenMainDictionaries(CSpellCheckerLib& checker) {
    WithPreferences(
        [&](CPreferences& prefs) {
            for (const std::string& path : prefs.Dictionaries)
                ReportOpenFailure(checker.PSOpenDictionary(path), path, "Specified dictionary file does not exist.",
                                  "Specified dictionary file is not a valid Hunspell dictionary.");
            // Counted after the loop, so the program's own dictionary is opened both when the list
            // is empty and when no listed file could be opened; its result is not reported.
            int count = 0;
            checker.PSGetDictionaryCount(&count);
            if (count < 1)
                checker.PSOpenDictionary(GetProgramSpellDictionary());
        },
        false);
}

void OpenCustomDictionaries(CSpellCheckerLib& checker) {
    WithPreferences(
        [&](CPreferences& prefs) {
            if (prefs.CustDictionaries.empty()) {
                const std::string user = GetProgramFile(9);
                const std::string shipped = GetProgramFile(10);
                // The copy runs only if the user's file is missing, so an existing one is not
                // overwritten. For a user path a/b/c.dic the folder made is a/b.
                if (!IsRegularFile(user) && CreateFolderPath(user.substr(0, user.find_last_of('/'))))
                    CopyFileReplacing(shipped, user);
                // If the copy did not produce the user's file, the shipped one is used directly.
                const std::string chosen = IsRegularFile(user) ? user : shipped;
                if (IsRegularFile(chosen)) {
                    // Not saved in this step; the paths reach the preferences file when
                    // WriteBackSpellChecker reads them from the checker.
                    prefs.CustDictionaries = {chosen};
                    prefs.LastCustDict = chosen;
                }
            }
            for (const std::string& path : prefs.CustDictionaries)
                ReportOpenFailure(checker.PSOpenCustomDictionary(path), path,
                                  "Specified custom dictionary file does not exist.",
                                  "Specified custom dictionary file is not a valid word list.");
            if (!prefs.LastCustDict.empty())
                checker.PSSetActiveCustomDictionaryPath(prefs.LastCustDict);
        },
        false);
}

void ApplySpellOptions(CSpellCheckerLib& checker) {
    WithPreferences(
        [&](CPreferences& prefs) {
            checker.PSSetAlwaysSuggest(prefs.AlwaysSuggestCorrections != 0);
            checker.PSSetSuggestFromMainDictionariesOnly(prefs.SuggestFromMainDictionariesOnly != 0);
            checker.PSSetIgnoreWordsInUppercase(prefs.IgnoreWordsInUppercase != 0);
            checker.PSSetIgnoreWordsWithNumbers(prefs.IgnoreWordsWithNumbers != 0);
            checker.PSSetIgnoreInternetAndFileAddresses(prefs.IgnoreInternetAddresses != 0);
            checker.PSSetCapitalizeSentence(prefs.CapitalizeSentences != 0);
        },
        false);
}

// The result is never null, but if the library did not load it has no dictionaries or options set
// up, so callers need to check m_bLoaded.
std::unique_ptr<CSpellCheckerLib> MakeFieldSpellChecker() {
    auto checker = std::make_unique<CSpellCheckerLib>();
    if (checker->m_bLoaded) {
        checker->PSCreateSpellChecker();
        SetUpSpellChecker(*checker);
    }
    return checker;
}

void SetUpSpellChecker(CSpellCheckerLib& checker) {
    OpenMainDictionaries(checker);
    OpenCustomDictionaries(checker);
    ApplySpellOptions(checker);
}

void WriteBackSpellChecker(CSpellCheckerLib& checker) {
    // Dictionary indexes start at 1: a count of 2 asks for 1 and 2. An index without a dictionary
    // is skipped, so the list can be shorter than the count.
    auto paths = [](int count, const std::function<int(int, std::string&)>& get) {
        std::vector<std::string> out;
        for (int i = 1; i <= count; ++i) {
            std::string path;
            if (get(i, path) != PS_NO_DICTIONARY_AT_INDEX)
                out.push_back(path);
        }
        return out;
    };
    // Each of the three passes loads the file again, so each must save before the next one starts
    // or its values would be lost.
    WithPreferences(
        [&](CPreferences& prefs) {
            int count = 0;
            checker.PSGetDictionaryCount(&count);
            // The stored list is replaced by what the checker reports, not merged with it.
            prefs.Dictionaries =
                paths(count, [&](int i, std::string& path) { return checker.PSGetDictionaryPath(i, path); });
        },
        true);
    WithPreferences(
        [&](CPreferences& prefs) {
            checker.PSGetActiveCustomDictionaryPath(prefs.LastCustDict);
            int count = 0;
            checker.PSGetCustomDictionaryCount(&count);
            prefs.CustDictionaries =
                paths(count, [&](int i, std::string& path) { return checker.PSGetCustomDictionaryPath(i, path); });
        },
        true);
    WithPreferences(
        [&](CPreferences& prefs) {
            int on = 0;
            checker.PSGetAlwaysSuggest(&on);
            prefs.AlwaysSuggestCorrections = on;
            checker.PSGetSuggestFromMainDictionariesOnly(&on);
            prefs.SuggestFromMainDictionariesOnly = on;
            checker.PSGetIgnoreWordsInUppercase(&on);
            prefs.IgnoreWordsInUppercase = on;
            checker.PSGetIgnoreWordsWithNumbers(&on);
            prefs.IgnoreWordsWithNumbers = on;
            checker.PSGetIgnoreInternetAndFileAddresses(&on);
            prefs.IgnoreInternetAddresses = on;
            checker.PSGetCapitalizeSentence(&on);
            prefs.CapitalizeSentences = on;
        },
        true);
}

void ApplySpellLanguage(CSpellCheckerLib& checker, const CSpellLanguage& language) {
    // A negative primary id leaves the checker as it is, with no language dictionary chosen here.
    if (language.primary >= 0)
        checker.SetTextLanguageDictionary(GetLanguageSpellDictionary(language.primary));
}

void ShowNoDictionaryForLanguage(const CSpellLanguage& language) {
    ShowMessage("No spelling dictionary is installed for " + language.name + ".", kSpellCheckCaption,
                MB_OK | MB_ICONINFORMATION);
}
