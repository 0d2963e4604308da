/*
 * Asks for a Visual Basic version and a project file and hands both back through public members.
 * DoDataExchange ties those members to the controls: OnInitDialog runs it to show what the caller
 * set, and Browse runs it the other way after filling in the path. Closing with OK or Cancel is
 * left to the base class.
 */
#include "importers/vbscan/ui/ScanVBProjectDlg.h"

#include "platform/HelpTopics.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr const char* kPlacement = "ScanVBDlg";
}

CScanVBProjectDlg::CScanVBProjectDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(tr("Scan Visual Basic Project"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* version = new QGroupBox(tr("Visual Basic Version"), this);
    auto* versionLayout = new QHBoxLayout(version);
    // Both radio buttons have the group box as parent, and Qt makes sibling radio buttons
    // exclusive, so ticking one clears the other.
    m_vb5 = new QRadioButton(tr("Visual Basic &5.0"), version);
    m_vb5->setObjectName("IDC_VB5");
    m_vb6 = new QRadioButton(tr("Visual Basic &6.0"), version);
    m_vb6->setObjectName("IDC_VB6");
    versionLayout->addWidget(m_vb5);
    versionLayout->addWidget(m_vb6);
    layout->addWidget(version);

    auto* project = new QGroupBox(tr("Project Information"), this);
    auto* projectLayout = new QVBoxLayout(project);
    projectLayout->addWidget(new QLabel(tr("Project file to scan:"), project));
    auto* row = new QHBoxLayout;
    m_path = new QLineEdit(project);
    m_path->setObjectName("IDC_PROJECT_PATH");
    auto* browse = new QPushButton(tr("..."), project);
    browse->setObjectName("IDC_BROWSE");
    browse->setToolTip(tr("Browse for project file"));
    row->addWidget(m_path, 1);
    row->addWidget(browse);
    projectLayout->addLayout(row);
    layout->addWidget(project);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The first element names std::pair so that the type of the list can be deduced; the bare
    // braces after it convert to the same type.
    for (const auto& [name, text] : {std::pair{"IDOK", "OK"}, {"IDCANCEL", "Cancel"}, {"IDHELP", "Help"}}) {
        auto* button = new QPushButton(tr(text), this);
        button->setObjectName(name);
        buttons->addWidget(button);
        // The name is a plain character pointer, so it is turned into a string to compare the text
        // and not the address.
        if (std::string(name) == "IDOK") {
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
        } else if (std::string(name) == "IDCANCEL") {
            connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
        } else {
            connect(button, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
        }
    }
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(420, 220);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

// Uses the same key as the restore in OnInitDialog, and runs after OK and Cancel alike.
CScanVBProjectDlg::~CScanVBProjectDlg() { SaveWindowPlacement(this, kPlacement); }

bool CScanVBProjectDlg::OnInitDialog() {
    RestoreWindowPlacement(this, kPlacement);
    UpdateData(false);
    return true;
}

void CScanVBProjectDlg::DoDataExchange(CDataExchange& dx) {
    // The position in the braces is the version number: m_vb5 stands for 0 and m_vb6 for 1.
    // RunScanVBProjectCommand picks the runtime list by that number, so the order must not change.
    DDX_Radio(dx, {m_vb5, m_vb6}, m_nVersion);
    DDX_Text(dx, m_path, m_strProjectPath);
}

void CScanVBProjectDlg::OnBrowse() {
    const std::string path =
        m_chooseProject ? m_chooseProject(this)
                        : GetOpenFileName(this, tr("Open"), QString(),
                                                 tr("Visual Basic Project (*.vbp)"));
    // A cancelled question leaves a path typed earlier in place.
    if (path.empty())
        return;
    m_path->setText(ToQt(path));
    // Reads the edit just filled into m_strProjectPath, so the text must be set first. The
    // exchange covers all controls, so m_nVersion takes on the ticked version as well.
    UpdateData(true);
}
