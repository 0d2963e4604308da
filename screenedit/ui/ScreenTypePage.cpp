#include "screenedit/ui/ScreenTypePage.h"

#include "model/base/VRKLanguageMap.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/qt/QtText.h"
#include "screens/VRKScreenBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

CScreenTypePage::CScreenTypePage(const std::string& title, std::string helpTopic)
    : CPropertyPage(title), m_strHelpTopic(std::move(helpTopic)) {
    auto* layout = new QVBoxLayout(this);
    m_content = new QGridLayout;
    layout->addLayout(m_content, 1);
    m_language = new CLanguageSelectorComboBox(this);
    auto* languageRow = new QHBoxLayout;
    languageRow->addStretch(1);
    languageRow->addWidget(new QLabel(QStringLiteral("Language:"), this));
    languageRow->addWidget(m_language);
    layout->addLayout(languageRow);

    // Before the list drops down the texts go into the language still shown; a new choice
    // loads the texts of the language chosen.
    connect(m_language, &CLanguageSelectorComboBox::languageDropDown, this, [this] { UpdateData(true); });
    connect(m_language, &CLanguageSelectorComboBox::languageChanged, this, [this] { UpdateData(false); });
}

CVRKCtrlBase* CScreenTypePage::FindScreenControl(CVRKScreenBase& screen, int control) {
    return screen.FindControl(control);
}

CScreenTypePage::ReadOption CScreenTypePage::ReadVisible(int control) {
    return ReadProperty<CVRKCtrlBase>(control, &CVRKCtrlBase::IsVisible);
}

CScreenTypePage::WriteOption CScreenTypePage::WriteVisible(int control) {
    return WriteProperty<CVRKCtrlBase>(control, &CVRKCtrlBase::SetVisible);
}

CScreenTypePage::ReadOption CScreenTypePage::ReadEnabled(int control) {
    return ReadProperty<CVRKCtrlBase>(control, &CVRKCtrlBase::IsEnabled);
}

CScreenTypePage::WriteOption CScreenTypePage::WriteEnabled(int control) {
    return WriteProperty<CVRKCtrlBase>(control, &CVRKCtrlBase::SetEnabled);
}

void CScreenTypePage::BindMessage(QLineEdit* edit, std::string messageID) {
    m_messages.push_back({edit, std::move(messageID)});
}

void CScreenTypePage::BindMessage(QPlainTextEdit* edit, std::string messageID) {
    m_messages.push_back({edit, std::move(messageID)});
}

void CScreenTypePage::BindScreenText(QLineEdit* edit, std::function<std::string(CVRKScreenBase&)> read,
                                     std::function<void(CVRKScreenBase&, const std::string&)> write) {
    m_screenTexts.push_back({edit, std::move(read), std::move(write), std::string()});
}

void CScreenTypePage::BindCheck(QCheckBox* box, ReadOption read, WriteOption write, int initial) {
    m_options.push_back({{box}, nullptr, std::move(read), std::move(write), initial});
}

void CScreenTypePage::BindRadio(std::vector<QAbstractButton*> buttons, ReadOption read, WriteOption write,
                                int initial) {
    auto* group = new QButtonGroup(this);
    for (QAbstractButton* button : buttons)
        group->addButton(button);
    m_options.push_back({std::move(buttons), group, std::move(read), std::move(write), initial});
}

void CScreenTypePage::AddEnableRule(QAbstractButton* governor, std::vector<QWidget*> dependants, bool inverted,
                                    std::vector<QAbstractButton*> triggers) {
    m_rules.push_back({governor, std::move(dependants), inverted});
    if (triggers.empty())
        triggers.push_back(governor);
    for (QAbstractButton* trigger : triggers)
        connect(trigger, &QAbstractButton::clicked, this, [this] {
            UpdateData(true);
            ApplyEnableRules();
        });
}

void CScreenTypePage::ApplyEnableRules() {
    for (const SEnableRule& rule : m_rules) {
        const bool enabled = rule.governor->isChecked() != rule.inverted;
        for (QWidget* widget : rule.dependants)
            widget->setEnabled(enabled);
    }
}

bool CScreenTypePage::OnInitDialog() {
    if (CDesignDoc* document = CDesignDoc::GetCurrent()) {
        const QSignalBlocker block(m_language);
        m_language->Attach(*document);
    }
    CPropertyPage::OnInitDialog();
    ApplyEnableRules();
    return true;
}

bool CScreenTypePage::OnSetActive() {
    if (CDesignDoc* document = CDesignDoc::GetCurrent()) {
        const CVRKLanguageMap& current = document->m_CurrentLanguage;
        if (current.m_nPrimary != -1) {
            const QSignalBlocker block(m_language);
            m_language->SelectLanguage(current.m_nPrimary, current.m_secondary);
        }
    }
    return CPropertyPage::OnSetActive();
}

void CScreenTypePage::DoDataExchange(CDataExchange& dx) {
    const bool save = dx.m_bSaveAndValidate;
    ExchangeScreen(save);
    for (SScreenText& text : m_screenTexts)
        DDX_Text(dx, text.edit, text.value);
    for (SOption& option : m_options) {
        if (option.buttons.size() == 1)
            DDX_Check(dx, static_cast<QCheckBox*>(option.buttons.front()), option.value);
        else
            ExchangeRadio(option, save);
    }
    ExchangeMessages(save);
    // Once more, so that what the controls hold reaches the screen.
    ExchangeScreen(save);
}

void CScreenTypePage::ExchangeRadio(SOption& option, bool save) {
    if (save) {
        option.value = -1;
        for (size_t i = 0; i < option.buttons.size(); ++i)
            if (option.buttons[i]->isChecked())
                option.value = int(i);
        return;
    }
    // An exclusive group cannot have every button unchecked, which a value of none asks for.
    option.group->setExclusive(false);
    for (size_t i = 0; i < option.buttons.size(); ++i)
        option.buttons[i]->setChecked(int(i) == option.value);
    option.group->setExclusive(true);
}

void CScreenTypePage::ExchangeScreen(bool save) {
    if (!m_pScreen)
        return;
    for (SOption& option : m_options) {
        if (save)
            option.write(*m_pScreen, option.value);
        else if (const std::optional<int> value = option.read(*m_pScreen))
            option.value = *value;
    }
    for (SScreenText& text : m_screenTexts) {
        if (save)
            text.write(*m_pScreen, text.value);
        else
            text.value = text.read(*m_pScreen);
    }
}

void CScreenTypePage::ExchangeMessages(bool save) {
    const CVRKLanguageMap* language = m_language->GetSelectedLanguage();
    if (!language || !m_pScreen)
        return;
    CStaticLanguageManager& texts = m_pScreen->GetLanguageManager();
    texts.SelectLanguage(language->m_nPrimary, language->m_secondary);
    for (const SMessage& message : m_messages) {
        auto* line = qobject_cast<QLineEdit*>(message.edit);
        auto* plain = qobject_cast<QPlainTextEdit*>(message.edit);
        if (save)
            texts.SetMessage(message.id, FromQt(line ? line->text() : plain->toPlainText()));
        else if (line)
            line->setText(ToQt(texts.GetMessage(message.id)));
        else
            plain->setPlainText(ToQt(texts.GetMessage(message.id)));
    }
}

void CScreenTypePage::ShowHelp() {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (!m_strHelpTopic.empty() && document)
        document->m_HelpTopics.ShowTopic(m_strHelpTopic);
}

void CScreenTypePage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1)
        ShowHelp();
    CPropertyPage::keyPressEvent(event);
}
