/*
 * Edits the spelling options, the path of the custom word list and the list of main dictionaries.
 * The six options and the path go through the exchange; the dictionaries are loaded into their
 * list box in OnInitDialog and read back in OnOK. Both ways of browsing use ChooseExistingFile by
 * default, the list box directly and the custom path through the function object m_chooseFile.
 */
#include "settings/ui/SAPrefsSpellChecking.h"

#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "shell/ui/QNXTEditListBox.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kMainDictionaryFilter = "Hunspell Dictionary Files (*.dic);;All files (*)";
constexpr const char* kCustomDictionaryFilter = "Custom Word List Files (*.dic);;All files (*)";

// Lets the user choose one file that must already exist, with the dialog owned by the given
// widget. OnBrowse takes an empty result as no choice.
std::string ChooseExistingFile(QWidget* owner, const std::string& title, const std::string& filter,
                               const std::string& start) {
    QFileDialog dialog(owner, ToQt(title), ToQt(start), ToQt(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("dic");
    dialog.setSizeGripEnabled(true);
    PrepareFileDialog(dialog);
    return ChosenFileName(dialog);
}

// The main dictionaries' list: its browse items offer Hunspell dictionaries.
class CDictionaryListBox : public CQNXTEditListBox {
public:
    using CQNXTEditListBox::CQNXTEditListBox;
    // The item's current text is where the dialog starts, so changing an entry begins at the
    // dictionary it names.
    std::string BrowseForFile(const std::string& current) override {
        return ChooseExistingFile(this, "Open", kMainDictionaryFilter, current);
    }
};

} // namespace

CSAPrefsSpellChecking::CSAPrefsSpellChecking(QWidget* parent)
    : CSAPrefsSubDlg("Spell Checker", "PREFERENCES_SPELL_CHECKER", parent), m_customDictionary(new QLineEdit(this)),
      m_browse(new QToolButton(this)), m_dictionaries(new CDictionaryListBox(this)) {
    // OnBrowse calls this without testing it, so it must always hold a function; an empty
    // std::function throws when called.
    m_chooseFile = [this](const std::string& title, const std::string& filter, const std::string& start) {
        return ChooseExistingFile(this, title, filter, start);
    };
    const char* texts[6] = {"Always suggest corrections",
                            "Suggest from the main dictionaries only",
                            "Ignore words in uppercase",
                            "Ignore words with numbers",
                            "Ignore Internet and file addresses",
                            "Capitalize the first letter of sentences"};
    auto* layout = new QVBoxLayout(this);
    auto* options = new QGroupBox("Options", this);
    auto* optionsLayout = new QVBoxLayout(options);
    // texts[i] labels m_options[i], and DoDataExchange ties the same index to a member. A text
    // moved without its exchange line would switch a different option.
    for (int i = 0; i < 6; ++i) {
        m_options[i] = new QCheckBox(QString::fromLatin1(texts[i]), options);
        optionsLayout->addWidget(m_options[i]);
    }
    layout->addWidget(options);

    layout->addWidget(new QLabel("Custom dictionary:", this));
    auto* custom = new QHBoxLayout;
    custom->addWidget(m_customDictionary, 1);
    m_browse->setText("...");
    m_browse->setToolTip("Find a custom dictionary on your system");
    custom->addWidget(m_browse);
    layout->addLayout(custom);

    layout->addWidget(new QLabel("Dictionary Paths", this));
    layout->addWidget(m_dictionaries, 1);
    auto* perLanguage = new QLabel("The texts of each project language are checked with that language's own "
                                   "installed dictionary; a language without one is not checked word by word.",
                                   this);
    perLanguage->setWordWrap(true);
    layout->addWidget(perLanguage);

    connect(m_browse, &QToolButton::clicked, this, &CSAPrefsSpellChecking::OnBrowse);
}

bool CSAPrefsSpellChecking::OnInitDialog() {
    // The exchange does not cover this list, so it has to be filled here.
    m_dictionaries->SetItems(Dictionaries);
    return CSAPrefsSubDlg::OnInitDialog();
}

void CSAPrefsSpellChecking::OnBrowse() {
    // The refill at the end writes every exchanged control from its member, so option boxes
    // changed since the last exchange must be taken in first or they would jump back. If the
    // exchange fails, no dialog opens and the controls keep what was entered.
    if (!UpdateData(true))
        return;
    // Without an earlier path the dialog starts with the pattern "*.dic"; otherwise it starts from
    // the file now in the field.
    const std::string chosen = m_chooseFile("Open", kCustomDictionaryFilter, LastCustDict.empty() ? "*.dic" : LastCustDict);
    if (chosen.empty())
        return;
    LastCustDict = chosen;
    UpdateData(false);
}

void CSAPrefsSpellChecking::OnOK() {
    // The box replaces the member entirely, so this may run only after OnInitDialog has filled the
    // box; on a page never shown it would empty Dictionaries. Blank rows are dropped, so "a.dic",
    // "" and "b.dic" give two entries.
    Dictionaries.clear();
    for (const std::string& item : m_dictionaries->GetItems())
        if (!item.empty())
            Dictionaries.push_back(item);
}

void CSAPrefsSpellChecking::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_options[0], AlwaysSuggestCorrections);
    DDX_Check(dx, m_options[1], SuggestFromMainDictionariesOnly);
    DDX_Check(dx, m_options[2], IgnoreWordsInUppercase);
    DDX_Check(dx, m_options[3], IgnoreWordsWithNumbers);
    DDX_Check(dx, m_options[4], IgnoreInternetAddresses);
    DDX_Check(dx, m_options[5], CapitalizeSentences);
    DDX_Text(dx, m_customDictionary, LastCustDict);
}
