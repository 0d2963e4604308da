/*
 * Supplies the data exchange shared by the pages for single screen types. A derived page binds its
 * controls to options, screen texts and message IDs and adds enable rules; the lists made this way
 * are worked through at each exchange. Option and text values rest in the list entries between the
 * controls and the screen, so the screen is visited both before and after the controls.
 */
#include "screenedit/ui/ScreenTypePage.h"

#include "model/document/DesignDoc.h"
#include "screens/VRKScreenBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

CScreenTypePage::CScreenTypePage(const std::string& title, std::string helpTopic)
    : CPropertyPage(title), m_strHelpTopic(std::move(helpTopic)) {
    auto* layout = new QVBoxLayout(this);
    m_content = new QGridLayout;
    layout->addLayout(m_content, 1);
    const SPageLanguageRow language = MakePageLanguageRow(*this);
    m_language = language.picker;
    layout->addLayout(language.row);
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

// The entry has one button and no group, and DoDataExchange takes a single button for a check box.
// The initial value stays in use as long as the read function gives none.
void CScreenTypePage::BindCheck(QCheckBox* box, ReadOption read, WriteOption write, int initial) {
    m_options.push_back({{box}, nullptr, std::move(read), std::move(write), initial});
}

// The option's value is the position of the checked button in the list, so the order matters. At
// least two buttons are needed, as a single one would be exchanged as a check box.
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
    // The governor alone is enough for a check box. A radio button sends no clicked signal when a
    // neighbour takes its check away, so a rule on one has to name the other buttons as triggers
    // too.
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
        // A checked governor enables its dependants, or disables them when the rule is inverted.
        // If a widget stands in several rules, the last one added decides.
        const bool enabled = rule.governor->isChecked() != rule.inverted;
        for (QWidget* widget : rule.dependants)
            widget->setEnabled(enabled);
    }
}

bool CScreenTypePage::OnInitDialog() {
    // The exchange of the page's texts works with this picker, so it is attached before the base
    // class starts the page.
    AttachPageLanguage(*m_language);
    CPropertyPage::OnInitDialog();
    // Setting a button from code sends no clicked signal, so the rules have to be applied once by
    // hand after loading.
    ApplyEnableRules();
    return true;
}

bool CScreenTypePage::OnSetActive() {
    SelectEditingLanguage(*m_language);
    return CPropertyPage::OnSetActive();
}

void CScreenTypePage::DoDataExchange(CDataExchange& dx) {
    const bool save = dx.m_bSaveAndValidate;
    // When loading, this fetches the values that the controls show next. When saving, it writes
    // values that the last call replaces with those just read from the controls.
    ExchangeScreen(save);
    for (SScreenText& text : m_screenTexts)
        DDX_Text(dx, text.edit, text.value);
    for (SOption& option : m_options) {
        if (option.buttons.size() == 1)
            DDX_Check(dx, static_cast<QCheckBox*>(option.buttons.front()), option.value);
        else
            ExchangeRadio(option, save);
    }
    ExchangePageTexts(*m_language, m_pScreen, m_messages, save);
    // Once more, so that what the controls hold reaches the screen.
    ExchangeScreen(save);
}

void CScreenTypePage::ExchangeRadio(SOption& option, bool save) {
    if (save) {
        // Stays -1 if no button is checked; with the second of three checked the value becomes 1.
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

void CScreenTypePage::ShowHelp() {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    // A page without a topic, or a program without an open document, shows no help and gives no
    // message.
    if (!m_strHelpTopic.empty() && document)
        document->m_HelpTopics.ShowTopic(m_strHelpTopic);
}

