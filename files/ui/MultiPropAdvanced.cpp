/*
 * Lets the user set fifteen flags and the install order for several entries in one go. The
 * constructor builds the controls with m_boxes indexed by Flag, so box i, holder m_Flags[i] and
 * caption i belong together. DoDataExchange carries the check states between boxes and holders,
 * while the install order is shown by its own field, which OnInitDialog refreshes. The attribute
 * boxes depend on the use-original box, so their enabled state is worked out at start and after a
 * click on that box.
 */
#include "files/ui/MultiPropAdvanced.h"

#include "files/ui/MultiPropInfo.h"
#include "files/ui/MultiPropTextField.h"
#include "platform/qt/DataExchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CMultiPropAdvanced::CMultiPropAdvanced(bool folder, CVRKHelpTopicDisplayer* help, QWidget* parent)
    : CPropertyPage("Advanced", parent), m_folder(folder), m_help(help) {
    // Captions must stay in Flag order, as the loop below gives texts[i] to m_boxes[i].
    const char* texts[flagCount] = {"&Compress file",
                                    "&Suppress the in-use notice",
                                    "Use the &failsafe copy method",
                                    "Create &backup",
                                    "&Disable CRC check",
                                    "Use &original attributes",
                                    "&Read-only",
                                    "&Archive",
                                    "&Hidden",
                                    "S&ystem",
                                    "&Never remove",
                                    "Shared/system &file",
                                    folder ? "Register supported COM interfaces" : "Register COM &interfaces",
                                    folder ? "Register supported type libraries" : "Register &type library",
                                    folder ? "Register all TrueType fonts" : "Register as TrueType fon&t"};
    for (int i = 0; i < flagCount; ++i) {
        m_boxes[i] = new QCheckBox(tr(texts[i]), this);
        // With three states a click can bring back the indeterminate state, so a change to a flag
        // can be taken back before OK.
        m_boxes[i]->setTristate(true);
    }
    auto group = [this](const QString& title, std::initializer_list<int> flags) {
        auto* box = new QGroupBox(title, this);
        auto* layout = new QVBoxLayout(box);
        for (int flag : flags)
            layout->addWidget(m_boxes[flag]);
        return box;
    };
    auto* layout = new QGridLayout(this);
    layout->addWidget(group(tr("Settings"), {compress, supInUse, protect, backup, noCRC}), 0, 0);
    layout->addWidget(group(tr("Attributes"), {useOrigAttr, readOnly, archive, hidden, system}), 0, 1);
    layout->addWidget(group(tr("Uninstall"), {noRemove, shared}), 1, 0);
    layout->addWidget(group(tr("OLE/ActiveX"), {regOCX, regTLB}), 1, 1);
    QGroupBox* fonts = group(tr("Fonts"), {regTTF});
    if (!folder) {
        // Font names and the two scans read one file; they have no meaning for many.
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(tr("Font name:"), fonts);
        auto* name = new QLineEdit(fonts);
        auto* test = new QPushButton(tr("Test"), fonts);
        auto* autoName = new QPushButton(tr("Auto-Name"), fonts);
        for (QWidget* control : std::initializer_list<QWidget*>{label, name, test, autoName}) {
            control->setEnabled(false);
            row->addWidget(control);
        }
        // The cast holds because group() gives its box a QVBoxLayout; QLayout itself has no public
        // addLayout.
        static_cast<QVBoxLayout*>(fonts->layout())->addLayout(row);
    }
    layout->addWidget(fonts, 2, 0, 1, 2);
    auto* priority = new QGroupBox(tr("Priority"), this);
    auto* priorityGrid = new QGridLayout(priority);
    m_order = new CMultiPropTextField(m_InstallOrder, priority, priorityGrid, 0, tr("Install order:"),
                                      MultiPropEditTip(folder));
    layout->addWidget(priority, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    // clicked is sent for user clicks but not for setCheckState, so OnInitDialog has to apply the
    // rule itself for the loaded state.
    connect(m_boxes[useOrigAttr], &QCheckBox::clicked, this, &CMultiPropAdvanced::ApplyAttributeRule);
}

bool CMultiPropAdvanced::OnInitDialog() {
    m_order->m_help = m_help;
    m_order->Refresh();
    const bool result = CPropertyPage::OnInitDialog();
    ApplyAttributeRule();
    // Disabling the box leaves its state alone, and DoDataExchange still exchanges it like the
    // others.
    if (m_nViewKind == 1)
        m_boxes[compress]->setEnabled(false);
    return result;
}

void CMultiPropAdvanced::DoDataExchange(CDataExchange& dx) {
    for (int i = 0; i < flagCount; ++i) {
        // dx decides whether DDX_Check sets the box from this local or fills the local from the
        // box.
        int state = m_Flags[i].m_nState;
        DDX_Check(dx, m_boxes[i], state);
        m_Flags[i].m_nState = state;
    }
}

void CMultiPropAdvanced::ApplyAttributeRule() {
    // An indeterminate box counts as not ticked, so the attributes stay editable for a mixed
    // selection; ApplyAttributes later clears them for the entries that use their original ones.
    const bool enabled = m_boxes[useOrigAttr]->checkState() != Qt::Checked;
    for (int flag : {readOnly, archive, hidden, system})
        m_boxes[flag]->setEnabled(enabled);
}
