/*
 * Lays out a one-field dialog and ties its edit to m_strModuleName, which carries the name in and
 * out.
 */
#include "settings/projectsettings/ui/NewDependencyModuleDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CNewDependencyModuleDlg::CNewDependencyModuleDlg(QWidget* parent) : CDialog(parent), m_name(new QLineEdit(this)) {
    setWindowTitle("New Dependency Module");
    auto* label = new QLabel("Module &name:", this);
    label->setBuddy(m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_name);
    layout->addWidget(buttons);
    // Sets a width of 340 and takes the height from the layout, so it has to follow the adding of
    // the widgets.
    resize(340, sizeHint().height());
}

void CNewDependencyModuleDlg::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, m_name, m_strModuleName); }
