/*
 * Builds the page that edits an install folder screen and ties its widgets to the values they
 * show. The constructor works in two passes: it creates and lays out the widgets, keeping check
 * boxes and edits by id in two maps, then binds those ids to control flags, the session variable
 * and message IDs. The bindings go through functions inherited from the base page, so there is no
 * load or save code here. Box and Edit look widgets up in the same two maps.
 */
#include "screenedit/ui/ScreenPropsInstallFolder.h"

#include "common/ui/SpellCheckEdit.h"
#include "common/ui/VRKEdit.h"
#include "screens/VRKScreenInstallFolder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// The page's fields by their dialog ids.
enum : int {
    kShowSpaceRequired = 1001,
    kSpaceRequiredText = 1002,
    kShowSpaceAvailable = 1003,
    kSpaceAvailableText = 1004,
    kPrompt = 1008,
    kDefaultFolder = 1009,
    kFolderEnabled = 1010,
    kBrowseText = 1014,
    kBrowseEnabled = 1015,
    kBrowseVisible = 1016,
    kVariable = 1018,
};

} // namespace

CScreenPropsInstallFolder::CScreenPropsInstallFolder()
    : CScreenTypePage("Select Install Folder", "SELECT_INSTALL_FOLDER_PROPERTIES") {
    // Creates a check box and files it under its id in one step, so the binding tables further
    // down can name it. Each id must be used once, or the later widget would replace the earlier
    // one in the map.
    const auto box = [this](int id, const char* text, QWidget* parent) {
        return m_boxes[id] = new QCheckBox(QString::fromLatin1(text), parent);
    };
    const auto edit = [this](int id, QWidget* parent) { return m_edits[id] = new CVRKEdit(parent); };

    auto* instructions = new QGroupBox(QStringLiteral("Instructions"), this);
    auto* instructionsGrid = new QGridLayout(instructions);
    auto* top = new CSpellCheckEdit(instructions);
    instructionsGrid->addWidget(top, 0, 0);
    Content()->addWidget(instructions, 0, 0);

    auto* folder = new QGroupBox(QStringLiteral("Install folder"), this);
    auto* folderGrid = new QGridLayout(folder);
    folderGrid->addWidget(new QLabel(QStringLiteral("Prompt:"), folder), 0, 0);
    folderGrid->addWidget(edit(kPrompt, folder), 0, 1);
    folderGrid->addWidget(new QLabel(QStringLiteral("Default folder:"), folder), 1, 0);
    folderGrid->addWidget(edit(kDefaultFolder, folder), 1, 1);
    folderGrid->addWidget(new QLabel(QStringLiteral("Store result in session variable:"), folder), 2, 0);
    folderGrid->addWidget(edit(kVariable, folder), 2, 1);
    folderGrid->addWidget(box(kFolderEnabled, "&Enable", folder), 3, 1);
    auto* browse = new QGroupBox(QStringLiteral("Browse button"), this);
    auto* browseGrid = new QGridLayout(browse);
    browseGrid->addWidget(new QLabel(QStringLiteral("Text:"), browse), 0, 0);
    browseGrid->addWidget(edit(kBrowseText, browse), 0, 1);
    browseGrid->addWidget(box(kBrowseEnabled, "E&nable", browse), 1, 1);
    browseGrid->addWidget(box(kBrowseVisible, "&Visible", browse), 2, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(folder);
    right->addWidget(browse);
    // Takes up the spare height below the two groups, so they stay together at the top of the
    // column.
    right->addStretch(1);
    Content()->addLayout(right, 0, 1);

    auto* space = new QGroupBox(QStringLiteral("Space requirements"), this);
    auto* spaceGrid = new QGridLayout(space);
    // Both labels are kept in variables because the enable rules at the end need them as well as
    // the edits.
    auto* requiredLabel = new QLabel(QStringLiteral("Text:"), space);
    auto* availableLabel = new QLabel(QStringLiteral("Text:"), space);
    spaceGrid->addWidget(box(kShowSpaceRequired, "Show space &required", space), 0, 0);
    spaceGrid->addWidget(requiredLabel, 0, 1);
    spaceGrid->addWidget(edit(kSpaceRequiredText, space), 0, 2);
    spaceGrid->addWidget(box(kShowSpaceAvailable, "Show space &available", space), 1, 0);
    spaceGrid->addWidget(availableLabel, 1, 1);
    spaceGrid->addWidget(edit(kSpaceAvailableText, space), 1, 2);
    spaceGrid->setColumnStretch(2, 1);
    // Spans both columns, below the instructions and the right-hand groups. Spare height goes to
    // row 0 and spare width to column 0, so it is the instructions that grow.
    Content()->addWidget(space, 1, 0, 1, 2);
    Content()->setRowStretch(0, 1);
    Content()->setColumnStretch(0, 1);

    // Says for each box which control it stands for and whether it holds that control's visible
    // flag or its enabled flag. The browse button appears twice, once for each flag.
    const struct {
        int box;
        int control;
        bool visible;
    } options[] = {
        {kShowSpaceRequired, INSTALL_FOLDER_SPACE_REQUIRED, true},
        {kShowSpaceAvailable, INSTALL_FOLDER_SPACE_AVAILABLE, true},
        {kFolderEnabled, INSTALL_FOLDER_EDIT, false},
        {kBrowseEnabled, INSTALL_FOLDER_BROWSE, false},
        {kBrowseVisible, INSTALL_FOLDER_BROWSE, true},
    };
    // Must run after the widgets are made: indexing the map with an id not yet filed would insert
    // a null pointer.
    for (const auto& option : options)
        BindCheck(m_boxes[option.box], option.visible ? ReadVisible(option.control) : ReadEnabled(option.control),
                  option.visible ? WriteVisible(option.control) : WriteEnabled(option.control));
    BindScreenText(
        m_edits[kVariable],
        [](CVRKScreenBase& screen) {
            // The binding hands over the base class, so the type is checked on each call. For a
            // screen of another kind the read gives an empty string and the write does nothing.
            auto* folder = dynamic_cast<CVRKScreenInstallFolder*>(&screen);
            return folder ? folder->GetVariable() : std::string();
        },
        [](CVRKScreenBase& screen, const std::string& variable) {
            if (auto* folder = dynamic_cast<CVRKScreenInstallFolder*>(&screen))
                folder->SetVariable(variable);
        });
    BindMessage(top, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS");
    // These edits hold message texts, the default folder among them, whereas the session variable
    // above is a property of the screen.
    const std::pair<int, const char*> texts[] = {
        {kSpaceRequiredText, "IDS_CTRL_STATICTEXT_SPACEREQUIRED"},
        {kSpaceAvailableText, "IDS_CTRL_STATICTEXT_SPACEAVAILABLE"},
        {kPrompt, "IDS_CTRL_STATICTEXT_LABEL_01"},
        {kDefaultFolder, "IDS_CTRL_EDIT_FOLDER"},
        {kBrowseText, "IDS_CTRL_BUTTON_BROWSE"},
    };
    for (const auto& [id, message] : texts)
        BindMessage(m_edits[id], message);
    // Each rule joins a space check box to the label and text beside it, so the pair depends on
    // the box of its own row.
    AddEnableRule(m_boxes[kShowSpaceRequired], {requiredLabel, m_edits[kSpaceRequiredText]});
    AddEnableRule(m_boxes[kShowSpaceAvailable], {availableLabel, m_edits[kSpaceAvailableText]});
}

QCheckBox* CScreenPropsInstallFolder::Box(int id) const {
    // Uses find and not the index operator, which would insert an entry for an unknown id and
    // cannot be used in a const method. An id that was never filed gives null.
    const auto found = m_boxes.find(id);
    return found == m_boxes.end() ? nullptr : found->second;
}

CVRKEdit* CScreenPropsInstallFolder::Edit(int id) const {
    // Knows only the edits filed by id; the instructions box at the top is not in the map and
    // cannot be reached this way.
    const auto found = m_edits.find(id);
    return found == m_edits.end() ? nullptr : found->second;
}
