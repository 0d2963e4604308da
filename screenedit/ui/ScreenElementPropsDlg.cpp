/*
 * Forms the common base of the dialogs that edit one element: it lays out the groups, the language
 * picker and the buttons, and moves texts between boxes and screen. A derived dialog adds its
 * boxes with AddTextBox and its controls through Settings(), then overrides ExchangeSettings. Each
 * exchange handles the settings first, then selects the picker's language in the screen's tables
 * and reads or writes one message per box.
 */
#include "screenedit/ui/ScreenElementPropsDlg.h"

#include "common/ui/VRKEdit.h"
#include "model/base/VRKLanguageMap.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/PageLanguage.h"
#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenBase.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CScreenElementPropsDlg::CScreenElementPropsDlg(const char* caption, const char* helpTopic, QWidget* parent)
    : CDialog(parent), m_helpTopic(helpTopic) {
    setWindowTitle(QString::fromLatin1(caption));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* texts = new QGroupBox(QStringLiteral("Text"), this);
    m_texts = new QFormLayout(texts);
    layout->addWidget(texts);
    auto* settings = new QGroupBox(QStringLiteral("Settings"), this);
    m_settings = new QFormLayout(settings);
    layout->addWidget(settings);
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Language:"), this));
    m_language = new CLanguageSelectorComboBox(this);
    bottom->addWidget(m_language);
    bottom->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { ShowHelp(); });

    // The picker makes its language the document's current one as it is read: the texts go
    // into the language shown before the list drops down, and a new choice loads its texts.
    connect(m_language, &CLanguageSelectorComboBox::languageDropDown, this, [this] { UpdateData(true); });
    connect(m_language, &CLanguageSelectorComboBox::languageChanged, this, [this] { UpdateData(false); });
}

// The order of the calls gives each box its index for TextBox, EnableTextBox and MessageID.
CVRKEdit* CScreenElementPropsDlg::AddTextBox(const char* label, const char* format) {
    auto* box = new CVRKEdit(this);
    m_texts->addRow(QString::fromLatin1(label), box);
    m_boxes.push_back({box, format});
    return box;
}

void CScreenElementPropsDlg::EnableTextBox(size_t index, bool enabled) {
    QWidget* box = m_boxes.at(index).box;
    box->setEnabled(enabled);
    if (QWidget* label = m_texts->labelForField(box))
        label->setEnabled(enabled);
}

// Slots count from 0 but message IDs from 1: number 4 with a format ending in "%.2d" gives an ID
// ending in 05. An index without a box throws.
std::string CScreenElementPropsDlg::MessageID(size_t index) const {
    return FormatIndexed(m_boxes.at(index).format.c_str(), m_nNumber + 1);
}

bool CScreenElementPropsDlg::OnInitDialog() {
    if (CDesignDoc* document = CDesignDoc::GetCurrent()) {
        // Attaching fills the picker; with its signals blocked, this cannot start an exchange
        // through languageChanged.
        const QSignalBlocker block(m_language);
        m_language->Attach(*document);
    }
    return CDialog::OnInitDialog();
}

void CScreenElementPropsDlg::DoDataExchange(CDataExchange& dx) {
    ExchangeSettings(dx);
    ExchangeLanguageTexts(dx.m_bSaveAndValidate);
}

CStaticLanguageManager* CScreenElementPropsDlg::SelectPickerLanguage() {
    const CVRKLanguageMap* language = m_language->GetSelectedLanguage();
    if (!language || !m_pScreen)
        return nullptr;
    CStaticLanguageManager& texts = m_pScreen->GetLanguageManager();
    // The screen's tables have one selected language at a time, so it is set anew before every
    // exchange; otherwise texts could land in a language selected elsewhere.
    texts.SelectLanguage(language->m_nPrimary, language->m_secondary);
    return &texts;
}

void CScreenElementPropsDlg::ExchangeLanguageTexts(bool save) {
    CStaticLanguageManager* texts = SelectPickerLanguage();
    if (!texts)
        return;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (save) {
            texts->SetMessage(MessageID(i), FromQt(m_boxes[i].box->text()));
            continue;
        }
        // The selected language cannot be null here, since SelectPickerLanguage has just returned
        // tables for it. Spell checking follows it before the new text arrives.
        SetSpellLanguage(m_boxes[i].box, *m_language->GetSelectedLanguage());
        m_boxes[i].box->setText(ToQt(texts->GetMessage(MessageID(i))));
    }
}

void CScreenElementPropsDlg::ShowHelp() {
    if (CDesignDoc* document = CDesignDoc::GetCurrent())
        document->m_HelpTopics.ShowTopic(m_helpTopic);
}
