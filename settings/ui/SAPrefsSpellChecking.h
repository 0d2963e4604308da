// The Spell Checker page: the checker's options, the custom dictionary (a Hunspell word list)
// and the list of main dictionaries (the ".dic" of Hunspell ".aff"/".dic" pairs), which check
// the texts of no stated language: a project language's texts take that language's own. The page
// holds its own copy of the dictionary list; its OK handling rewrites that copy from the list
// box, so the caller's list changes only after OK.
#pragma once

#include "settings/ui/SAPrefsDialog.h"

#include <functional>
#include <string>
#include <vector>

class CQNXTEditListBox;
class QCheckBox;
class QLineEdit;
class QToolButton;

class CSAPrefsSpellChecking : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsSpellChecking(QWidget* parent = nullptr);

    int AlwaysSuggestCorrections = 0;
    int SuggestFromMainDictionariesOnly = 0;
    int IgnoreWordsInUppercase = 0;
    int IgnoreWordsWithNumbers = 0;
    int IgnoreInternetAddresses = 0;
    int CapitalizeSentences = 0;
    std::string LastCustDict;
    // The main dictionaries, in order.
    std::vector<std::string> Dictionaries;

    bool OnInitDialog() override;
    // The dictionary list's non-empty items, as they stand, become Dictionaries.
    void OnOK() override;
    // Asks for an existing custom dictionary; the controls keep what was ticked.
    void OnBrowse();

    QCheckBox* m_options[6];
    QLineEdit* m_customDictionary;
    QToolButton* m_browse;
    CQNXTEditListBox* m_dictionaries;

    // Asks for an existing file (title, Qt filter, start path); empty when cancelled.
    std::function<std::string(const std::string&, const std::string&, const std::string&)> m_chooseFile;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
