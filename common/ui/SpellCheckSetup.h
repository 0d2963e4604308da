// The spell-check life of a text control: when it is set up, it opens the dictionaries and
// applies the options that the designer's preferences name; when it closes, it writes the
// dictionaries then open and the options back. Every step reads the preferences file again,
// so the last control closed decides what the preferences hold. The preferences are the open
// project document's, or a record read for the step when no document exists.
#pragma once

#include <memory>
#include <string>

class CSpellCheckerLib;

// A text field's checker: made, and when the library loaded, created and set up.
std::unique_ptr<CSpellCheckerLib> MakeFieldSpellChecker();

// The whole set-up of a checker that was created: main dictionaries, custom dictionaries, options.
void SetUpSpellChecker(CSpellCheckerLib& checker);
// Opens each main dictionary of the preferences, showing a message (with the path as caption)
// for each that fails; with none open afterwards, the program's own dictionary is opened
// without a message.
void OpenMainDictionaries(CSpellCheckerLib& checker);
// Opens the custom dictionaries of the preferences. With none listed, the user's "Custom.dic"
// (copied from the program's when missing) becomes the only one and the active one.
void OpenCustomDictionaries(CSpellCheckerLib& checker);
void ApplySpellOptions(CSpellCheckerLib& checker);
// Writes the open dictionaries, the active custom dictionary and the options back into the
// preferences file.
void WriteBackSpellChecker(CSpellCheckerLib& checker);

// The language of the texts a control edits: Windows primary language id (-1: none given, the
// preferences' main dictionaries check them) and the language's name.
struct CSpellLanguage {
    int primary = -1;
    std::string name;
};
// Checks the texts with the language's own installed dictionary; a language without one has
// none of its words marked. Nothing for a control that was given no language.
void ApplySpellLanguage(CSpellCheckerLib& checker, const CSpellLanguage& language);
// Check Spelling of a text whose language has no installed dictionary says so, and nothing else.
void ShowNoDictionaryForLanguage(const CSpellLanguage& language);

// The messages of the controls.
inline constexpr const char* kSpellCheckComplete = "The spelling check is complete.";
inline constexpr const char* kSpellCheckCaption = "Varkona 9";
