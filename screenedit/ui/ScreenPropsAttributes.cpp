/*
 * Carries a screen's attributes between the screen and the widgets, with member variables as the
 * stage between. DoDataExchange serves both directions: loading runs from screen to members to
 * widgets, saving runs the other way. Texts that depend on the language take another route, in
 * which ExchangePageTexts pairs widgets with message IDs for the language in the picker. The
 * button area is driven by data: the constructor builds a line of widgets for each row it is given
 * and the later steps loop over those rows, so the two derived pages differ just in the rows they
 * pass.
 */
#include "screenedit/ui/ScreenPropsAttributes.h"

#include "common/ui/VRKEdit.h"
#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/PageLanguage.h"
#include "screens/VRKScreenBase.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

constexpr int kMaxScreenID = 255;

} // namespace

CScreenPropsAttributes::CScreenPropsAttributes(std::vector<SScreenButtonRow> rows) : CPropertyPage("Attributes") {
    auto* layout = new QGridLayout(this);

    auto* screenGroup = new QGroupBox(QStringLiteral("Screen"), this);
    auto* screenGrid = new QGridLayout(screenGroup);
    m_screenID = new CVRKEdit(screenGroup);
    m_title = new CVRKEdit(screenGroup);
    screenGrid->addWidget(new QLabel(QStringLiteral("Screen ID:"), screenGroup), 0, 0);
    screenGrid->addWidget(m_screenID, 0, 1);
    screenGrid->addWidget(new QLabel(QStringLiteral("Window title:"), screenGroup), 1, 0);
    screenGrid->addWidget(m_title, 1, 1);
    layout->addWidget(screenGroup, 0, 0);

    auto* bannerGroup = new QGroupBox(QStringLiteral("Banner"), this);
    auto* bannerGrid = new QGridLayout(bannerGroup);
    const char* bannerTexts[] = {"Top", "Side", "None"};
    for (int i = 0; i < 3; ++i) {
        m_banner[i] = new QRadioButton(QString::fromLatin1(bannerTexts[i]), bannerGroup);
        bannerGrid->addWidget(m_banner[i], 0, i);
        // Qt emits clicked for user actions, not when code checks a button, so loading the page
        // does not run this handler. OnInitDialog therefore makes the first call itself.
        connect(m_banner[i], &QRadioButton::clicked, this, [this] { UpdateBannerControls(); });
    }
    m_header = new CVRKEdit(bannerGroup);
    m_subheader = new CVRKEdit(bannerGroup);
    m_headerLabel = new QLabel(QStringLiteral("Header text:"), bannerGroup);
    m_subheaderLabel = new QLabel(QStringLiteral("Subheader text:"), bannerGroup);
    bannerGrid->addWidget(m_headerLabel, 1, 0);
    bannerGrid->addWidget(m_header, 1, 1, 1, 2);
    bannerGrid->addWidget(m_subheaderLabel, 2, 0);
    bannerGrid->addWidget(m_subheader, 2, 1, 1, 2);
    layout->addWidget(bannerGroup, 1, 0);

    auto* buttonsGroup = new QGroupBox(QStringLiteral("Buttons"), this);
    auto* buttonsGrid = new QGridLayout(buttonsGroup);
    for (const SScreenButtonRow& button : rows) {
        const int line = int(m_rows.size());
        SRow row{button, new CVRKEdit(buttonsGroup), new QCheckBox(QStringLiteral("Enabled"), buttonsGroup),
                 new QCheckBox(QStringLiteral("Visible"), buttonsGroup), 0, 0, {}};
        buttonsGrid->addWidget(new QLabel(QString::fromLatin1(button.label) + ':', buttonsGroup), line, 0);
        buttonsGrid->addWidget(row.text, line, 1);
        buttonsGrid->addWidget(row.enabled, line, 2);
        buttonsGrid->addWidget(row.visible, line, 3);
        m_rows.push_back(std::move(row));
    }
    layout->addWidget(buttonsGroup, 0, 1, 2, 1);

    const SPageLanguageRow language = MakePageLanguageRow(*this);
    m_language = language.picker;
    layout->addLayout(language.row, 2, 0, 1, 2);
    // Row 3 holds nothing and takes the spare height, which keeps the groups together at the top.
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 1);
}

// The rows of type 100 serve every type that CreateAttributesPage sends here, not just type 100.
CScreenPropsAttributesNavBtns::CScreenPropsAttributesNavBtns() : CScreenPropsAttributes(GetScreenButtonRows(100)) {}

CScreenPropsAttributesProgress::CScreenPropsAttributesProgress()
    : CScreenPropsAttributes(GetScreenButtonRows(130)) {}

// The pointer leads into m_rows and stays valid because rows are added only in the constructor.
const CScreenPropsAttributes::SRow* CScreenPropsAttributes::FindRow(int id) const {
    for (const SRow& row : m_rows)
        if (row.button.id == id)
            return &row;
    return nullptr;
}

CVRKEdit* CScreenPropsAttributes::ButtonText(int id) const {
    const SRow* row = FindRow(id);
    return row ? row->text : nullptr;
}

bool CScreenPropsAttributes::OnInitDialog() {
    // The picker is prepared first because loading the fields reads texts through it.
    // UpdateBannerControls must come last: it saves the page into the screen, and before the
    // fields are loaded that would overwrite the screen with blank values.
    AttachPageLanguage(*m_language);
    CPropertyPage::OnInitDialog();
    UpdateBannerControls();
    return true;
}

bool CScreenPropsAttributes::OnSetActive() {
    SelectEditingLanguage(*m_language);
    return CPropertyPage::OnSetActive();
}

void CScreenPropsAttributes::DoDataExchange(CDataExchange& dx) {
    // Called at both ends because each direction needs a different one. On loading, this call
    // fills the members before the DDX lines copy them to the widgets. On saving, the last call
    // writes what those lines have just read, replacing the older member values that this call
    // wrote.
    ExchangeScreenFields(dx.m_bSaveAndValidate);
    DDX_Text(dx, m_screenID, m_strScreenID);
    DDV_MaxChars(dx, m_screenID, m_strScreenID, kMaxScreenID);
    DDX_Text(dx, m_title, m_strTitle);
    // m_nBanner is the position in this list: 0 for Top, 1 for Side, 2 for None. It starts at -1,
    // which stands for no choice.
    DDX_Radio(dx, {m_banner[0], m_banner[1], m_banner[2]}, m_nBanner);
    DDX_Text(dx, m_header, m_strHeader);
    DDX_Text(dx, m_subheader, m_strSubheader);
    for (SRow& row : m_rows) {
        DDX_Check(dx, row.enabled, row.nEnabled);
        DDX_Check(dx, row.visible, row.nVisible);
        DDX_Text(dx, row.text, row.strText);
    }
    // Runs after the DDX_Text lines, so that on loading the texts of the picked language have the
    // last word in the widgets.
    ExchangeLanguageTexts(dx.m_bSaveAndValidate);
    ExchangeScreenFields(dx.m_bSaveAndValidate);
}

void CScreenPropsAttributes::ExchangeScreenFields(bool save) {
    if (!m_pScreen)
        return;
    if (save) {
        m_pScreen->SetBannerStyle(BannerStyleFromChoice(m_nBanner, m_pScreen->GetBannerStyle()));
        m_pScreen->SetName(m_strScreenID);
    } else {
        m_nBanner = BannerChoiceFromStyle(m_pScreen->GetBannerStyle(), m_nBanner);
        // Kept from the first load only. If a screen opened as "A" is saved as "B" and loaded
        // again, m_strScreenID becomes "B" but the starting name stays "A", the name under which
        // the list of names in use knows this screen.
        if (m_bFirstLoad) {
            m_strStartingName = m_pScreen->GetName();
            m_bFirstLoad = false;
        }
        m_strScreenID = m_pScreen->GetName();
    }
    for (SRow& row : m_rows) {
        CVRKCtrlBase* control = m_pScreen->FindControl(row.button.id);
        // A button the screen lacks is passed over: its row keeps its current flags, 0 at the
        // start, and saving leaves the screen alone.
        if (!control)
            continue;
        if (save) {
            control->SetEnabled(row.nEnabled);
            control->SetVisible(row.nVisible);
        } else {
            row.nEnabled = control->IsEnabled();
            row.nVisible = control->IsVisible();
        }
    }
}

void CScreenPropsAttributes::ExchangeLanguageTexts(bool save) {
    // This is how title, header, subheader and button texts reach the screen; ExchangeScreenFields
    // does not write the strings that DDX_Text fills.
    std::vector<SPageText> texts = {{m_title, "IDS_WINDOW_TITLE"}};
    for (const SRow& row : m_rows)
        texts.push_back({row.text, row.button.messageID});
    texts.push_back({m_header, "IDS_HEADER_TEXT"});
    texts.push_back({m_subheader, "IDS_SUBHEADER_TEXT"});
    ExchangePageTexts(*m_language, m_pScreen, texts, save);
}

void CScreenPropsAttributes::UpdateBannerControls() {
    // Stores the whole page, not just the banner choice, so a click on a banner button also writes
    // the other fields to the screen.
    UpdateData(true);
    const bool top = m_nBanner == 0;
    // Side and None only grey out the header fields; their texts are kept and return with Top.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_headerLabel, m_header, m_subheaderLabel, m_subheader})
        widget->setEnabled(top);
}

bool CScreenPropsAttributes::OnKillActive() {
    // Reads the widget because m_strScreenID holds the value of the last exchange, which may be
    // older than what was typed. Returning false keeps the user on this page.
    const std::string id = FromQt(m_screenID->text());
    if (IsDuplicateScreenID(id, m_strStartingName, m_pNamesInUse)) {
        ShowMessage(kDuplicateScreenIDText, kDuplicateScreenIDCaption, MB_OK | MB_ICONEXCLAMATION);
        m_screenID->setFocus();
        m_screenID->selectAll();
        return false;
    }
    return CPropertyPage::OnKillActive();
}

void CScreenPropsAttributes::ShowHelp() {
    const std::string topic = m_pScreen ? GetAttributesHelpTopic(m_pScreen->GetType()) : std::string();
    CDesignDoc* document = CDesignDoc::GetCurrent();
    // Without a screen the topic is empty, so nothing is shown.
    if (!topic.empty() && document)
        document->m_HelpTopics.ShowTopic(topic);
}

