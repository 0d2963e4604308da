/*
 * Lets the user pick the colour of missing files in a colour dialog and four looks from lists
 * built by MakeGuiThemeList. The lists pass through the ordinary exchange as item indexes. The
 * colour takes another path: a pick goes straight into MissingFile, and the button is then redrawn
 * from the member.
 */
#include "settings/ui/SAPrefsEnvironmentPage.h"

#include "settings/ui/GuiThemeLists.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

CSAPrefsEnvironmentPage::CSAPrefsEnvironmentPage(QWidget* parent)
    : CSAPrefsSubDlg("Environment", "PREFERENCES_ENVIRONMENT", parent), m_missingFile(new QPushButton(this)),
      m_gui(MakeGuiThemeList(GuiThemeList::paint, this)),
      m_docking(MakeGuiThemeList(GuiThemeList::dockingPanes, this)),
      m_taskPanel(MakeGuiThemeList(GuiThemeList::taskPanel, this)),
      m_animation(MakeGuiThemeList(GuiThemeList::taskPanelAnimation, this)) {
    auto* layout = new QVBoxLayout(this);
    auto* colors = new QGroupBox("Colours", this);
    auto* colorForm = new QFormLayout(colors);
    colorForm->addRow("Missing files:", m_missingFile);
    layout->addWidget(colors);
    auto* themes = new QGroupBox("Looks", this);
    auto* themeForm = new QFormLayout(themes);
    themeForm->addRow("Main window:", m_gui);
    themeForm->addRow("Docking panes:", m_docking);
    themeForm->addRow("Task pane:", m_taskPanel);
    themeForm->addRow("Task pane animation:", m_animation);
    layout->addWidget(themes);
    layout->addStretch(1);
    connect(m_missingFile, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(
            QColor(int(VrkGetRValue(MissingFile)), int(VrkGetGValue(MissingFile)), int(VrkGetBValue(MissingFile))),
            this, "Missing Files");
        // getColor returns an invalid colour when the user cancels; the member and the button then
        // stay as they are.
        if (!chosen.isValid())
            return;
        MissingFile = VrkRGB(unsigned(chosen.red()), unsigned(chosen.green()), unsigned(chosen.blue()));
        ShowMissingFileColor();
    });
}

void CSAPrefsEnvironmentPage::ShowMissingFileColor() {
    // For red 255, green 128 and blue 0 the button reads "#FF8000" on a background of #ff8000.
    const QColor color(int(VrkGetRValue(MissingFile)), int(VrkGetGValue(MissingFile)), int(VrkGetBValue(MissingFile)));
    m_missingFile->setText(color.name().toUpper());
    m_missingFile->setStyleSheet(QString("background-color: %1").arg(color.name()));
}

void CSAPrefsEnvironmentPage::DoDataExchange(CDataExchange& dx) {
    // The colour lives in the member; the button only shows it.
    if (!dx.m_bSaveAndValidate)
        ShowMissingFileColor();
    // Each member is just a position in its list, so the item order of MakeGuiThemeList and the
    // code that maps the indexes to looks must change together.
    DDX_CBIndex(dx, m_gui, GUIPaintTheme);
    DDX_CBIndex(dx, m_docking, DockingPaneTheme);
    DDX_CBIndex(dx, m_taskPanel, TaskPanelTheme);
    DDX_CBIndex(dx, m_animation, TaskPanelAnimation);
}
