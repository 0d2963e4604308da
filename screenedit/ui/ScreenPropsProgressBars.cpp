/*
 * Builds the page for two progress bars from one table, so both groups get the same widgets,
 * bindings and enable rules. The constructor walks kBars, creates a group for an entry, files its
 * widgets in m_controls by dialog id, then binds them to the screen's controls and messages.
 * Control() and Box() later find the widgets through that map. The two bars share the map, so a
 * dialog id may occur once in the whole table.
 */
#include "screenedit/ui/ScreenPropsProgressBars.h"

#include "common/ui/SpellCheckEdit.h"
#include "common/ui/VRKEdit.h"
#include "screens/VRKCtrlProgressBar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// One of the two bars: its dialog ids, the screen's controls and its messages.
struct SBar {
    const char* title;
    // The first three are ids of widgets on this page: check box, label and edit box. The last is
    // the id of the control on the edited screen whose visibility the check box sets. The status
    // and bar lines follow the same pattern.
    int showPrompt, promptLabel, prompt, promptControl;
    const char* promptMessage;
    int showStatus, statusLabel, status, statusControl;
    const char* statusMessage;
    int showBar, barLabel, barText, barControl;
    const char* barMessage;
    int segmented, smooth, xpStyle;
};

// The values are matched to the fields by position. Since most are plain ints, two swapped ids
// would still compile but bind or look up the wrong widget. In the first entry, check box 1743
// shows or hides screen control 211, and edit box 1742 holds its text.
const SBar kBars[] = {
    {"Progress bar 1", 1743, 1734, 1742, 211, "IDS_CTRL_STATICTEXT_LABEL_01", 1744, 1733, 1741, 212,
     "IDS_CTRL_STATICTEXT_LABEL_02", 1732, 1735, 1008, 900, "IDS_CTRL_PROGRESS_BAR_01", 1754, 1755, 1012},
    {"Progress bar 2", 1745, 1739, 1010, 213, "IDS_CTRL_STATICTEXT_LABEL_03", 1746, 1738, 1009, 214,
     "IDS_CTRL_STATICTEXT_LABEL_04", 1737, 1740, 1011, 901, "IDS_CTRL_PROGRESS_BAR_02", 1756, 1757, 1013},
};

} // namespace

CScreenPropsProgressBars::CScreenPropsProgressBars() : CScreenTypePage("Progress Bars", "PROGRESS_BARS_PROPERTIES") {
    auto* instructions = new QGroupBox(QStringLiteral("Instructions"), this);
    auto* instructionsGrid = new QGridLayout(instructions);
    auto* top = new CSpellCheckEdit(instructions);
    instructionsGrid->addWidget(top, 0, 0);
    Content()->addWidget(instructions, 0, 0, 1, 2);
    Content()->setRowStretch(0, 1);
    BindMessage(top, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS");

    int column = 0;
    for (const SBar& bar : kBars) {
        auto* group = new QGroupBox(QString::fromLatin1(bar.title), this);
        auto* grid = new QGridLayout(group);
        // Spans the three columns, while the edit boxes start in column 1, so a text appears
        // indented under the check box that governs it.
        const auto box = [&](int id, const QString& text, int row) {
            auto* check = new QCheckBox(text, group);
            m_controls[id] = check;
            grid->addWidget(check, row, 0, 1, 3);
            return check;
        };
        const auto edit = [&](int labelID, const char* label, int id, int row) {
            m_controls[labelID] = new QLabel(QString::fromLatin1(label), group);
            auto* text = new CVRKEdit(group);
            m_controls[id] = text;
            grid->addWidget(m_controls[labelID], row, 1);
            grid->addWidget(text, row, 2);
            return text;
        };
        // Taken before column is advanced at the end of the layout code: the first pass has column
        // 0 and gives "Show progress prompt 1".
        const QString number = QString::number(column + 1);
        QCheckBox* showPrompt = box(bar.showPrompt, QStringLiteral("Show progress prompt ") + number, 0);
        BindMessage(edit(bar.promptLabel, "Prompt:", bar.prompt, 1), bar.promptMessage);
        QCheckBox* showStatus = box(bar.showStatus, QStringLiteral("Show status text ") + number, 2);
        BindMessage(edit(bar.statusLabel, "Status text:", bar.status, 3), bar.statusMessage);
        QCheckBox* showBar = box(bar.showBar, QStringLiteral("Show progress bar ") + number, 4);
        BindMessage(edit(bar.barLabel, "Progress text:", bar.barText, 5), bar.barMessage);
        auto* segmented = new QRadioButton(QStringLiteral("Segmented"), group);
        auto* smooth = new QRadioButton(QStringLiteral("Smooth"), group);
        auto* xpStyle = new QCheckBox(QStringLiteral("XP style"), group);
        m_controls[bar.segmented] = segmented;
        m_controls[bar.smooth] = smooth;
        m_controls[bar.xpStyle] = xpStyle;
        grid->addWidget(segmented, 6, 1);
        grid->addWidget(smooth, 6, 2);
        grid->addWidget(xpStyle, 7, 1);
        grid->setColumnStretch(2, 1);
        Content()->addWidget(group, 1, column++);

        BindCheck(showPrompt, ReadVisible(bar.promptControl), WriteVisible(bar.promptControl));
        BindCheck(showStatus, ReadVisible(bar.statusControl), WriteVisible(bar.statusControl));
        BindCheck(showBar, ReadVisible(bar.barControl), WriteVisible(bar.barControl));
        // The order in the braces gives the style value: 0 segmented, 1 smooth.
        BindRadio({segmented, smooth}, ReadProperty(bar.barControl, &CVRKCtrlProgressBar::GetStyle),
                  WriteProperty(bar.barControl, &CVRKCtrlProgressBar::SetStyle));
        BindCheck(xpStyle, ReadProperty(bar.barControl, &CVRKCtrlProgressBar::GetXPStyleBars),
                  WriteProperty(bar.barControl, &CVRKCtrlProgressBar::SetXPStyleBars));
        // The rules must come after the box and edit calls above, because operator[] would give a
        // null widget for an id not yet filed. Text fields are usable while their part is shown.
        AddEnableRule(showPrompt, {m_controls[bar.promptLabel], m_controls[bar.prompt]});
        AddEnableRule(showStatus, {m_controls[bar.statusLabel], m_controls[bar.status]});
        AddEnableRule(showBar, {m_controls[bar.barLabel], m_controls[bar.barText], segmented, smooth, xpStyle},
                      false, {showBar, xpStyle});
    }
}

// Gives null for an unknown id and also for a known id of another widget kind, such as label 1734.
QCheckBox* CScreenPropsProgressBars::Box(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }

QWidget* CScreenPropsProgressBars::Control(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}
