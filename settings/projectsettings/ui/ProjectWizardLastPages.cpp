/*
 * Builds the wizard's closing pages: a theme list with live preview, the languages with their
 * default, the technologies with an optional Visual Basic scan, and the optional features. List
 * entries carry plain pointers to objects held by the document or the page, so those objects must
 * outlive the entries. The theme page also reaches back to the first page through the wizard, to
 * show its sample with the product texts entered there. The languages page keeps copies of the
 * chosen languages and brings them in line with the ticks after each change. Checks for Next
 * explain a refusal in a message and keep the page.
 */
#include "settings/projectsettings/ui/ProjectWizardLastPages.h"

#include "common/ui/VRKEdit.h"
#include "model/SetupDependency.h"
#include "model/VRKThemeManager.h"
#include "model/base/SessionVar.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/VRKLanguageMap.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "screenedit/ui/ScreenPreviewWindow.h"
#include "screens/VRKScreenBase.h"
#include "settings/projectsettings/ui/AppearanceThemePage.h"
#include "settings/projectsettings/ui/ProjectWizard.h"
#include "settings/projectsettings/ui/ProjectWizardFirstPages.h"
#include "common/ui/OSCheckTreeCtrl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* Text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Gets back a pointer stored as void*, without any type check: T must be the type the pointer had
// when it was stored. A variant that holds no pointer gives null. Ownership stays where it was.
template <class T> T* DataOf(const QVariant& data) { return static_cast<T*>(data.value<void*>()); }

// A description whose message file is named and is there.
bool HasMessageFile(const CVRKLanguageMap* language) {
    // Null counts as having no file, so callers can pass an entry's data straight on. The file is
    // looked up on each call, not remembered.
    return language && !language->m_strMsgFile.empty() && PathExists(language->m_strMsgFile);
}

void Refuse(const char* text) { ShowMessage(text, "Notice", MB_OK | MB_ICONEXCLAMATION); }

} // namespace

CProjectWizardThemePage::CProjectWizardThemePage(CDesignDoc& document)
    : CProjectWizardPage(document, "Theme", "PROJ_WIZ_THEME"), m_themes(new QComboBox(this)),
      m_preview(new CScreenPreviewWindow(this)) {
    auto* label = new QLabel(tr("&Choose the theme of your project:"), this);
    label->setBuddy(m_themes);
    Body()->addWidget(label);
    Body()->addWidget(m_themes);
    m_preview->setMinimumSize(280, 200);
    Body()->addWidget(m_preview, 1);
    connect(m_themes, &QComboBox::currentIndexChanged, this, [this] {
        // Changes before the page is started are ignored; OnInitDialog loads the sample and draws
        // the first preview itself.
        if (IsCreated())
            UpdatePreview();
    });
}

CProjectWizardThemePage::~CProjectWizardThemePage() = default;

void CProjectWizardThemePage::OnInitDialog() {
    CProjectWizardPage::OnInitDialog();
    LoadSample();
    {
        // The first item added to an empty combo box becomes current and signals it. UpdatePreview
        // would then store that theme's name in m_strTheme, and the seeded theme would be lost
        // before the search below.
        const QSignalBlocker blocker(m_themes);
        std::vector<CVRKThemeData*> themes;
        for (const auto& theme : m_doc.m_Themes.GetThemes())
            themes.push_back(theme.get());
        // Sorts without regard to case; names that differ only in case keep the document's order.
        std::stable_sort(themes.begin(), themes.end(), [](const CVRKThemeData* a, const CVRKThemeData* b) {
            return Latin1LowerCase(a->m_strName) < Latin1LowerCase(b->m_strName);
        });
        for (CVRKThemeData* theme : themes)
            m_themes->addItem(ToQt(theme->m_strName), QVariant::fromValue(static_cast<void*>(theme)));
        // MatchFixedString ignores case too. An unknown or missing theme falls back to the first
        // entry, and an empty list to -1. UpdatePreview afterwards writes the name of the entry
        // really selected into m_strTheme.
        const int found = m_themes->findText(ToQt(m_strTheme), Qt::MatchFixedString);
        m_themes->setCurrentIndex(found >= 0 ? found : (m_themes->count() ? 0 : -1));
    }
    UpdatePreview();
}

void CProjectWizardThemePage::initializePage() {
    // Has to be read before the base call, which starts the page on its first showing. On that
    // showing OnInitDialog has already loaded the sample; later ones load it again, because the
    // user may have gone back and changed the product texts.
    const bool shownBefore = IsCreated();
    CProjectWizardPage::initializePage();
    if (shownBefore) {
        LoadSample();
        UpdatePreview();
    }
}

// Reads the sample screen anew each time, so that the variables are expanded from the file's own
// texts and not from texts expanded with earlier answers. If the file can't be loaded the page
// goes on without a sample, and UpdatePreview then only records the chosen theme.
void CProjectWizardThemePage::LoadSample() {
    m_sample.RemoveAll();
    if (!m_doc.LoadScreenDataFile(&m_sample, CAppearanceThemePage::SampleScreenPath(), false) || !SampleScreen())
        return;
    SampleScreen()->SetOverrideProjTheme(0);
    SampleScreen()->SetBannerStyle(2);
    // wizard() is null while the page belongs to no wizard; the sample then keeps its texts
    // unexpanded.
    const auto* projectWizard = dynamic_cast<const CProjectWizard*>(wizard());
    if (!projectWizard)
        return;
    // The project's variables as Finish will make them: a value made from the product name (the
    // shortcut folder's) follows the first page, one the user set to a text of their own stays.
    CSessionVariableManager answers;
    // Builds new variables in a local manager, so PutAnswers changes only these and the document's
    // own variables stay as they are while the wizard runs.
    for (const auto& variable : m_doc.m_SessionVarMgr.GetVariables())
        answers.GetVariables().AddTail(new CSessionVar(variable->m_strName, variable->m_strValue, variable->m_nType));
    projectWizard->General().PutAnswers(answers);
    SampleScreen()->ExpandSessionVariables(answers);
}

void CProjectWizardThemePage::UpdatePreview() {
    // Takes the sample off the preview before its images are cleared and its styles changed below;
    // it is shown again once it is complete.
    m_preview->ShowScreen(nullptr);
    m_preview->ClearCache();
    const CVRKThemeData* theme =
        m_themes->currentIndex() < 0 ? nullptr : DataOf<CVRKThemeData>(m_themes->currentData());
    if (!theme)
        return;
    // Stored before the sample is looked at, so the choice counts even when there is nothing to
    // preview.
    m_strTheme = theme->m_strName;
    CVRKScreenBase* sample = SampleScreen();
    if (!sample)
        return;
    // The document takes the name with each preview, not at Finish, so it holds the theme last
    // shown.
    m_doc.m_ProjectData.ProjectTheme = theme->m_strName;
    // The order matters: the old theme's images go first, then the styles are applied, and only
    // then are images loaded, since the new styles decide which are needed.
    sample->ClearImages();
    m_doc.m_Themes.ApplyThemeToScreen(sample, theme);
    sample->LoadStyleImages();
    m_preview->ShowScreen(sample);
}

CProjectWizardLanguages::CProjectWizardLanguages(CDesignDoc& document)
    : CProjectWizardPage(document, "Multilingual Settings", "PROJ_WIZ_MULTILINGUAL"), m_list(new QListWidget(this)),
      m_default(new QComboBox(this)) {
    Body()->addWidget(Text(tr("Which &languages will your setup support?"), this));
    m_list->setSortingEnabled(true);
    Body()->addWidget(m_list, 1);
    Body()->addWidget(Text(tr("Languages marked with an asterisk (*) have a language file installed."), this));
    auto* label = new QLabel(tr("Which language is used by &default?"), this);
    label->setBuddy(m_default);
    Body()->addWidget(label);
    Body()->addWidget(m_default);
    connect(m_list, &QListWidget::itemChanged, this, &CProjectWizardLanguages::Synchronize);
    // activated is sent for a choice by the user, not for setCurrentIndex, so refilling the box in
    // FillDefaultList does not come back through OnDefaultChanged.
    connect(m_default, &QComboBox::activated, this, &CProjectWizardLanguages::OnDefaultChanged);
}

CProjectWizardLanguages::~CProjectWizardLanguages() = default;

void CProjectWizardLanguages::OnInitDialog() {
    CProjectWizardPage::OnInitDialog();
    {
        // Keeps Synchronize from running while the list is half filled; the default box is filled
        // once, after the loop.
        const QSignalBlocker blocker(m_list);
        for (const auto& language : m_doc.m_LanguageMap.GetLanguages()) {
            QString text = ToQt(language->m_strName);
            if (HasMessageFile(language.get()))
                text += QStringLiteral(" *");
            auto* item = new QListWidgetItem(text);
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(language.get())));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The chosen languages are copies, so they are matched with the document's by
            // IsSameLanguage; comparing addresses would find none of them.
            const bool listed = std::any_of(m_Languages.begin(), m_Languages.end(), [&](const auto& chosen) {
                return IsSameLanguage(language.get(), chosen.get());
            });
            item->setCheckState(listed ? Qt::Checked : Qt::Unchecked);
            m_list->addItem(item);
        }
    }
    FillDefaultList();
}

// Adds a copy for each ticked language not yet chosen and removes the chosen ones whose tick is
// gone. Languages that are both ticked and chosen are left alone and keep their default mark. A
// seeded language that matches no list entry is not touched either, and still appears in the
// default box.
void CProjectWizardLanguages::Synchronize() {
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        const auto* language = DataOf<CVRKLanguageMap>(item->data(Qt::UserRole));
        const auto same = std::find_if(m_Languages.begin(), m_Languages.end(),
                                       [&](const auto& chosen) { return IsSameLanguage(language, chosen.get()); });
        // Worked out afresh for each entry, so adding or removing a language in an earlier round
        // can't leave a stale position.
        const long index = same == m_Languages.end() ? -1 : long(same - m_Languages.begin());
        if (item->checkState() == Qt::Checked && index < 0) {
            auto* copy = new CVRKLanguageMap;
            CopyLanguageMap(language, copy);
            // The language map marks its own default language; a language just checked is no
            // default until the user chooses it as such.
            copy->m_nDefault = 0;
            m_Languages.AddTail(copy);
        } else if (item->checkState() != Qt::Checked && index >= 0) {
            m_Languages.RemoveAt(size_t(index));
        }
    }
    FillDefaultList();
}

// Rebuilds the box from m_Languages and sees to it that a default is marked. Ticking Italian first
// marks it, as the only entry. Ticking Danish next sorts Danish above it, but the mark is found by
// name and Italian stays selected at index 1. Unticking Italian takes the mark away with it, and
// Danish, now first, becomes the default.
void CProjectWizardLanguages::FillDefaultList() {
    m_default->clear();
    std::vector<CVRKLanguageMap*> languages;
    std::string remembered;
    for (const auto& language : m_Languages) {
        languages.push_back(language.get());
        if (language->m_nDefault)
            remembered = language->m_strName;
    }
    // Compares exact names, so capitals come before small letters, unlike in the theme list.
    std::stable_sort(languages.begin(), languages.end(),
                     [](const CVRKLanguageMap* a, const CVRKLanguageMap* b) { return a->m_strName < b->m_strName; });
    for (CVRKLanguageMap* language : languages)
        m_default->addItem(ToQt(language->m_strName), QVariant::fromValue(static_cast<void*>(language)));
    if (!remembered.empty()) {
        const int found = m_default->findText(ToQt(remembered), Qt::MatchFixedString);
        m_default->setCurrentIndex(found >= 0 ? found : 0);
    } else if (m_default->count()) {
        // The entry points at the language in m_Languages itself, so this changes the answer and
        // not just the display.
        DataOf<CVRKLanguageMap>(m_default->itemData(0))->m_nDefault = 1;
        m_default->setCurrentIndex(0);
    }
}

// Moves the mark to the selected language and clears it on the others. Comparing addresses works
// here because the box holds pointers to the very elements of m_Languages. With nothing selected
// all marks are cleared.
void CProjectWizardLanguages::OnDefaultChanged() {
    const auto* selected = m_default->currentIndex() < 0 ? nullptr : DataOf<CVRKLanguageMap>(m_default->currentData());
    for (const auto& language : m_Languages)
        language->m_nDefault = language.get() == selected ? 1 : 0;
}

// The tests go from general to specific, and the first failure decides the message. One ticked
// language with a file is not enough: with "A *" and "B" ticked and B as default, the first three
// tests pass and the last refuses.
bool CProjectWizardLanguages::OnWizardNext() {
    int checked = 0;
    int withFile = 0;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() != Qt::Checked)
            continue;
        ++checked;
        if (HasMessageFile(DataOf<CVRKLanguageMap>(m_list->item(i)->data(Qt::UserRole))))
            ++withFile;
    }
    if (checked == 0) {
        Refuse("You must check at least one language.");
        return false;
    }
    if (withFile == 0) {
        Refuse("You must select at least one language that has a language file installed.\r\nThese languages are "
               "denoted with an asterix (*)");
        return false;
    }
    if (m_default->currentIndex() < 0) {
        Refuse("Select a default language.");
        return false;
    }
    const auto* language = DataOf<CVRKLanguageMap>(m_default->currentData());
    if (!language || HasMessageFile(language))
        return true;
    Refuse("Your default language does not have a language file installed.\r\nChoose one of your selected languages "
           "that has an asterix (*)\r\nbeside it as your default language instead.");
    return false;
}

CProjectWizardRuntimesPage::CProjectWizardRuntimesPage(CDesignDoc& document)
    : CProjectWizardPage(document, "Dependencies", "PROJ_WIZ_DEPENDENCIES"), m_list(new QListWidget(this)),
      m_scan(new QCheckBox(tr("&Scan a Visual Basic project file for dependencies"), this)),
      m_file(new CVRKEdit(this)), m_browse(new QPushButton(QStringLiteral("..."), this)),
      m_versionLabel(new QLabel(tr("Visual Basic version:"), this)) {
    // The list entries made in OnInitDialog point into m_Templates, so it must not be reloaded
    // while the list is in use.
    m_Templates.LoadTemplates();
    m_chooseFile = [this] {
        return GetOpenFileName(this, tr("Open"), QStringLiteral("*.vbp"),
                                      tr("Visual Basic Project (*.vbp)"));
    };
    Body()->addWidget(Text(tr("Which of these &technologies does your application use?"), this));
    m_list->setSortingEnabled(true);
    Body()->addWidget(m_list, 1);
    Body()->addWidget(m_scan);
    auto* row = new QHBoxLayout;
    row->addWidget(m_file, 1);
    m_browse->setToolTip(tr("Browse"));
    m_browse->setFixedWidth(32);
    row->addWidget(m_browse);
    Body()->addLayout(row);
    auto* versions = new QHBoxLayout;
    versions->addWidget(m_versionLabel);
    auto* group = new QButtonGroup(this);
    m_version[0] = new QRadioButton(tr("&5.0"), this);
    m_version[1] = new QRadioButton(tr("&6.0"), this);
    for (int i = 0; i < 2; ++i) {
        group->addButton(m_version[i], i);
        versions->addWidget(m_version[i]);
    }
    versions->addStretch(1);
    Body()->addLayout(versions);
    connect(m_scan, &QCheckBox::clicked, this, &CProjectWizardRuntimesPage::EnableControls);
    connect(m_browse, &QPushButton::clicked, this, &CProjectWizardRuntimesPage::OnBrowse);
}

CProjectWizardRuntimesPage::~CProjectWizardRuntimesPage() = default;

void CProjectWizardRuntimesPage::OnInitDialog() {
    // As on the window page, the answers must be in the controls before EnableControls saves them
    // back.
    CProjectWizardPage::OnInitDialog();
    for (const auto& module : m_Templates.GetTemplates()) {
        auto* item = new QListWidgetItem(ToQt(module->Name));
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(module.get())));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_list->addItem(item);
    }
    EnableControls();
}

// The ticks go one way only: a load leaves the list as it is, a save collects the names of the
// ticked entries in the list's sorted order.
void CProjectWizardRuntimesPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_scan, m_bScanVB);
    DDX_Text(dx, m_file, m_strVBFile);
    DDX_Radio(dx, {m_version[0], m_version[1]}, m_nVBVersion);
    if (!dx.m_bSaveAndValidate)
        return;
    // Saves happen many times, for instance at each click on the scan box, so without this the
    // names would pile up as duplicates.
    m_ModuleNames.clear();
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            m_ModuleNames.push_back(FromQt(m_list->item(i)->text()));
}

void CProjectWizardRuntimesPage::EnableControls() {
    UpdateData(true);
    // The element type is spelled out because the controls are of different classes, and no common
    // type could be deduced from a bare list.
    for (QWidget* control : std::initializer_list<QWidget*>{m_file, m_browse, m_versionLabel, m_version[0], m_version[1]})
        control->setEnabled(m_bScanVB);
}

void CProjectWizardRuntimesPage::OnBrowse() {
    const std::string chosen = m_chooseFile ? m_chooseFile() : std::string();
    if (chosen.empty())
        return;
    // Saves the scan box, version and ticks first, since the load below would put the older
    // answers back into the controls.
    UpdateData(true);
    m_strVBFile = chosen;
    UpdateData(false);
}

// Looks at the project file only when the scan is wanted; otherwise a wrong or leftover path in
// the disabled field does not hold the user up. A refusal puts the cursor in the field to be
// corrected.
bool CProjectWizardRuntimesPage::OnWizardNext() {
    if (!m_bScanVB)
        return true;
    if (m_strVBFile.empty())
        Refuse("Specify a Visual Basic project file.");
    else if (!PathExists(m_strVBFile))
        Refuse("The specified Visual Basic project file does not exist.");
    else
        return true;
    m_file->setFocus();
    return false;
}

CProjectWizardOptionsPage::CProjectWizardOptionsPage(CDesignDoc& document)
    : CProjectWizardPage(document, "Optional Features", "PROJ_WIZ_OPTIONAL_FEATURES"),
      m_uninstall(new QCheckBox(tr("Include &uninstall support"), this)),
      m_logs(new QCheckBox(tr("Create a &log file during installation and uninstallation"), this)),
      m_admin(new QCheckBox(tr("&Warn the user without administrative rights"), this)), m_tree(new COSCheckTreeCtrl(this)) {
    for (QCheckBox* box : {m_uninstall, m_logs, m_admin})
        Body()->addWidget(box);
    Body()->addWidget(Text(tr("Operating systems that your software supports (required):"), this));
    Body()->addWidget(m_tree, 1);
    Body()->addWidget(Text(tr("This is the last step. Click Back to review your choices, Finish to create the "
                              "project, or Cancel to abort."),
                           this));
}

// The operating system tree has a condition of its own between its ticks and the page's answer, so
// each direction takes two steps.
void CProjectWizardOptionsPage::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_uninstall, m_bUninstall);
    DDX_Check(dx, m_logs, m_bLogFiles);
    DDX_Check(dx, m_admin, m_bAdminWarning);
    if (dx.m_bSaveAndValidate) {
        // Has to come before the copy, or m_condition would receive the condition from before the
        // latest ticks.
        m_tree->UpdateConditionFromTree();
        m_condition = m_tree->m_condition;
    } else {
        // The reverse order for loading: the tree draws its ticks from its own condition, which
        // must be set first.
        m_tree->m_condition = m_condition;
        m_tree->UpdateTreeFromCondition();
    }
}
