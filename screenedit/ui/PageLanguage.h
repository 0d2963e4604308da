// The language picker of a screen page whose texts follow the picker rather than the page: the
// labelled picker for the bottom of the page, and the exchange of the page's texts with the
// screen's message tables in the picked language. Before the picker's list drops down the page
// stores its texts into the language still shown; a new choice loads the texts of the language
// chosen.
#pragma once

#include <string>
#include <vector>

class CLanguageSelectorComboBox;
class CPropertyPage;
class CVRKLanguageMap;
class CVRKScreenBase;
class QHBoxLayout;
class QWidget;

struct SPageLanguageRow {
    CLanguageSelectorComboBox* picker;
    // The label and the picker at the right; the page puts it into its own layout.
    QHBoxLayout* row;
};
SPageLanguageRow MakePageLanguageRow(CPropertyPage& page);

// When the page is first shown: the picker offers the document's languages.
void AttachPageLanguage(CLanguageSelectorComboBox& picker);
// When the page becomes active: the picker shows the document's current editing language.
void SelectEditingLanguage(CLanguageSelectorComboBox& picker);

// A text box of the page (a line or a plain-text edit) and the message it edits.
struct SPageText {
    QWidget* edit;
    std::string messageID;
};
// Moves every text between its box and the screen's message tables in the picker's language
// (stored when SAVE, loaded otherwise); nothing without a picked language or a screen.
void ExchangePageTexts(CLanguageSelectorComboBox& picker, CVRKScreenBase* screen, const std::vector<SPageText>& texts,
                       bool save);

// The text box (a spell-checking edit or field; anything else is left alone) holds a text of
// LANGUAGE: its spelling is checked with that language's own dictionary.
void SetSpellLanguage(QWidget* edit, const CVRKLanguageMap& language);
