/*
 * Builds the page's controls and keeps them in step with its public members. The caller sets the
 * members first; the first showing copies them into the controls through DoDataExchange, and OK
 * copies them back the same way. The auto-save box is the one control acted on at once: a click
 * runs the exchange early, so that the controls depending on it can be enabled or greyed from the
 * member.
 */
#include "settings/ui/SAPrefsDocumentPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CSAPrefsDocumentPage::CSAPrefsDocumentPage(QWidget* parent)
    : CSAPrefsSubDlg("Document", "PREFERENCES_DOCUMENT", parent), m_autoSave(new QCheckBox("Enable auto-save", this)),
      m_interval(new QLineEdit(this)), m_purgeLevel(new QLineEdit(this)), m_undoLevels(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* autoSave = new QGroupBox("Auto-save", this);
    auto* grid = new QGridLayout(autoSave);
    grid->addWidget(m_autoSave, 0, 0, 1, 3);
    auto* every = new QLabel("Save a copy every", autoSave);
    auto* minutes = new QLabel("minutes", autoSave);
    auto* keep = new QLabel("Keep the newest", autoSave);
    auto* files = new QLabel("copies", autoSave);
    grid->addWidget(every, 1, 0);
    grid->addWidget(m_interval, 1, 1);
    grid->addWidget(minutes, 1, 2);
    grid->addWidget(keep, 2, 0);
    grid->addWidget(m_purgeLevel, 2, 1);
    grid->addWidget(files, 2, 2);
    // The labels are in the set too, so both rows grey out as a whole. The box itself stays out,
    // or it could not be switched on again once it was off.
    m_autoSaveControls = {every, minutes, keep, files, m_interval, m_purgeLevel};
    layout->addWidget(autoSave);

    auto* undo = new QGroupBox("Undo", this);
    auto* undoLayout = new QGridLayout(undo);
    undoLayout->addWidget(new QLabel("Undo levels:", undo), 0, 0);
    undoLayout->addWidget(m_undoLevels, 0, 1);
    layout->addWidget(undo);

    auto* newProject = new QGroupBox("A new project starts", this);
    auto* newLayout = new QVBoxLayout(newProject);
    m_newProject[0] = new QRadioButton("With the project wizard", newProject);
    m_newProject[1] = new QRadioButton("As an empty project", newProject);
    newLayout->addWidget(m_newProject[0]);
    newLayout->addWidget(m_newProject[1]);
    layout->addWidget(newProject);
    layout->addStretch(1);

    connect(m_autoSave, &QCheckBox::clicked, this, [this] {
        // EnableAutoSaveControls reads AutoSaveEnabled, not the box, so the click must reach the
        // member first. The clicked signal comes from the user and not from setChecked, so filling
        // the page does not lead back here.
        UpdateData(true);
        EnableAutoSaveControls();
    });
}

bool CSAPrefsDocumentPage::OnInitDialog() {
    // The ranges guide the arrows only; any whole number is accepted.
    for (QLineEdit* edit : {m_interval, m_purgeLevel, m_undoLevels})
        edit->setToolTip(edit == m_undoLevels ? "0 to 300" : "1 to 300");
    const bool filled = CSAPrefsSubDlg::OnInitDialog();
    EnableAutoSaveControls();
    return filled;
}

void CSAPrefsDocumentPage::EnableAutoSaveControls() {
    for (QWidget* w : m_autoSaveControls)
        w->setEnabled(AutoSaveEnabled != 0);
}

void CSAPrefsDocumentPage::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_interval, AutoSaveInterval);
    DDX_Text(dx, m_purgeLevel, AutoSavePurgeLevel);
    DDX_Check(dx, m_autoSave, AutoSaveEnabled);
    DDX_Text(dx, m_undoLevels, UndoRedoLevels);
    // The position of a button in this list is the value of m_nNewProject, so the order must stay
    // that of m_newProject.
    DDX_Radio(dx, {m_newProject[0], m_newProject[1]}, m_nNewProject);
}
