/*
 * Shows the destination folder in an edit field with a browse button, together with a heading
 * text, a label and two lines about disk space. One table of control IDs and message IDs drives
 * both the creation of the controls and the refresh of their texts. Layout stacks them as one
 * column at their natural sizes. If the column is too tall, it gives up gaps first and text
 * heights after that, then stacks the column again. The variable that receives the folder is kept
 * by the screen, saved with it in both formats, and handed to the edit field at each layout.
 */
#include "screens/VRKScreenInstallFolder.h"

#include "common/QNXMLDocument.h"
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/ColumnGaps.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenInstallFolder, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

constexpr const char* kDefaultVariable = "%AppFolder%";
constexpr const char* kVariableElement = "Variable";

struct Entry {
    int id;
    const char* messageID;
};
// The order of the entries is the tab order, from 1 for the top text to 6 for the available space.
constexpr Entry kEntries[] = {
    {INSTALL_FOLDER_TOP, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"},
    {INSTALL_FOLDER_LABEL, "IDS_CTRL_STATICTEXT_LABEL_01"},
    {INSTALL_FOLDER_EDIT, "IDS_CTRL_EDIT_FOLDER"},
    {INSTALL_FOLDER_BROWSE, "IDS_CTRL_BUTTON_BROWSE"},
    {INSTALL_FOLDER_SPACE_REQUIRED, "IDS_CTRL_STATICTEXT_SPACEREQUIRED"},
    {INSTALL_FOLDER_SPACE_AVAILABLE, "IDS_CTRL_STATICTEXT_SPACEAVAILABLE"},
};

} // namespace

CVRKScreenInstallFolder::CVRKScreenInstallFolder() { CVRKScreenInstallFolder::CreateDefaults(); }

CVRKScreenBase* CVRKScreenInstallFolder::Create(bool) { return new CVRKScreenInstallFolder; }

void CVRKScreenInstallFolder::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    if (ar.IsStoring()) {
        // Base data comes first, then the version, then the variable, and loading must read them
        // in the same order. The version is read to step past it; it doesn't select anything.
        ar << int32_t(1) << m_strVariable;
    } else {
        int32_t version = 0;
        ar >> version >> m_strVariable;
    }
}

void CVRKScreenInstallFolder::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_nType = SCREEN_TYPE_INSTALLFOLDER;
    // Must be set before the loop, where the edit field is given it.
    m_strVariable = kDefaultVariable;
    int tabOrder = 1;
    for (const Entry& entry : kEntries) {
        CVRKCtrlBase* control = nullptr;
        // The ID decides the control's class. Layout casts each control back to that class and
        // places nothing if one cast fails, so the two have to agree.
        if (entry.id == INSTALL_FOLDER_EDIT) {
            auto* edit = new CVRKCtrlEditField;
            edit->SetMaskReturnMode(1);
            edit->SetVariable(m_strVariable);
            control = edit;
        } else if (entry.id == INSTALL_FOLDER_BROWSE) {
            auto* button = new CVRKCtrlButton;
            button->SetFTButton(0);
            control = button;
        } else {
            auto* text = new CVRKCtrlStaticText;
            text->SetHeading(0);
            if (entry.id == INSTALL_FOLDER_TOP)
                text->SetPrefixProcessing(0);
            control = text;
        }
        control->SetID(entry.id);
        control->SetTabOrder(tabOrder++);
        control->SetText(GetExpandedMessage(entry.messageID));
        AddControl(control);
    }
}

void CVRKScreenInstallFolder::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    // These texts keep their %...% variables as written; CreateDefaults and Layout fetch them
    // through GetExpandedMessage.
    SetMessageInList(messages, "IDS_CTRL_BUTTON_BROWSE", "Change...");
    SetMessageInList(messages, "IDS_CTRL_EDIT_FOLDER", "%AppFolder%");
    SetMessageInList(messages, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS",
                     "The software will be installed in the folder listed below. To select a different location, "
                     "either type in a new path, or click Change to browse for an existing folder.");
    SetMessageInList(messages, "IDS_CTRL_STATICTEXT_LABEL_01", "Install %ProductName% to:");
    SetMessageInList(messages, "IDS_CTRL_STATICTEXT_SPACEREQUIRED", "Space required: %SpaceRequired%");
    SetMessageInList(messages, "IDS_CTRL_STATICTEXT_SPACEAVAILABLE",
                     "Space available on selected drive: %SpaceAvailable%");
}

bool CVRKScreenInstallFolder::ShrinkGaps(Gaps& gaps, int room, int fixed) {
    return ShrinkColumnGaps(gaps, room, fixed);
}

// Takes one pixel at a time off the bottom until the rectangle and the others fit, or until its
// height is down to percent of the room. For room 200, others 100, height 130 and percent 60, it
// stops at 120 and returns false, as 220 is still too much; with others 75 it stops at 125 and
// returns true. The reduced height stays in either case. The room must be above 0, because it is
// the divisor.
bool CVRKScreenInstallFolder::ShrinkRect(CRect& rect, int room, int others, double percent) {
    while (rect.Height() + others > room) {
        if (rect.Height() <= 0 || double(rect.Height()) / room * 100.0 <= percent)
            return false;
        --rect.bottom;
    }
    return true;
}

void CVRKScreenInstallFolder::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    auto* top = dynamic_cast<CVRKCtrlStaticText*>(FindControl(INSTALL_FOLDER_TOP));
    auto* label = dynamic_cast<CVRKCtrlStaticText*>(FindControl(INSTALL_FOLDER_LABEL));
    auto* edit = dynamic_cast<CVRKCtrlEditField*>(FindControl(INSTALL_FOLDER_EDIT));
    auto* browse = dynamic_cast<CVRKCtrlButton*>(FindControl(INSTALL_FOLDER_BROWSE));
    auto* required = dynamic_cast<CVRKCtrlStaticText*>(FindControl(INSTALL_FOLDER_SPACE_REQUIRED));
    auto* available = dynamic_cast<CVRKCtrlStaticText*>(FindControl(INSTALL_FOLDER_SPACE_AVAILABLE));
    // The column is laid out as a whole, so one missing control leaves the layout to the base
    // class.
    if (!top || !label || !edit || !browse || !required || !available)
        return;
    top->SetPrefixProcessing(0);
    edit->SetVariable(m_strVariable);
    // FindControl needs no check here: the test above has shown that each ID in the table has its
    // control.
    for (const Entry& entry : kEntries)
        FindControl(entry.id)->SetText(GetExpandedMessage(entry.messageID));

    const CRect area = m_controlAreaRect;
    const CScreenCrtrMeasure measure;
    const int cyb = GetSystemMetrics().GetBorderHeight();
    const auto height = [&](CVRKCtrlStaticText* text) {
        return std::max(0, measure.GetTextHeight(canvas, text->GetFont(this), area, text->GetText(), DT_NOPREFIX));
    };

    // The distances 30, 5, 45 and 10 used from here on are the ones listed again in gaps below;
    // change both together.
    CRect rTop{area.left, area.top, area.right, area.top + height(top)};
    CRect rLabel{area.left, rTop.bottom + 30, area.right, rTop.bottom + 30 + height(label)};
    const int editHeight =
        std::max(0, measure.GetTextHeight(canvas, edit->GetFont(this), area, "||", DT_NOPREFIX)) + 2 * cyb + 8;
    CRect rEdit{area.left, rLabel.bottom + 5, area.right, rLabel.bottom + 5 + editHeight};
    CRect rBrowse;
    if (browse->IsVisible()) {
        CRect measured = area;
        measure.CalcTextRect(canvas, browse->GetFont(this), measured, browse->GetText(), DT_SINGLELINE);
        // The width follows the caption but is at least about the button's height, and the left
        // edge keeps it within the right half of the area. In an area from 0 to 400, a caption 50
        // wide, a border of 1 and a field 23 high give max(72, 25) = 72, so the button starts at
        // 328 and the field ends at 323.
        const int width = std::max(measured.Width() + 2 * cyb + 20, editHeight + 2 * cyb);
        rBrowse = {std::max(area.right - width, area.right - area.Width() / 2), rEdit.top - cyb, area.right,
                   rEdit.bottom + cyb};
        rEdit.right = rBrowse.left - 5;
    } else {
        // A hidden button becomes an empty rectangle at the field's right end, and the field keeps
        // its full width.
        rBrowse = {rEdit.right, rEdit.top, rEdit.right, rEdit.top};
    }
    // Starts out with no height, so a hidden line takes no room and what follows moves up to the
    // field.
    CRect rRequired{area.left, rEdit.bottom, area.right, rEdit.bottom};
    if (required->IsVisible()) {
        rRequired.top = rEdit.bottom + 45;
        rRequired.bottom = rRequired.top + height(required);
    }
    CRect rAvailable{area.left, rRequired.bottom, area.right, rRequired.bottom};
    if (available->IsVisible()) {
        // When the line above is hidden, this one takes over its larger distance from the field.
        rAvailable.top = rRequired.bottom + (required->IsVisible() ? 10 : 45);
        rAvailable.bottom = rAvailable.top + height(available);
    }

    if (rAvailable.bottom - rTop.top > area.Height() - 5) {
        Gaps gaps = {30, 5, 45, 10};
        const int room = area.Height() - editHeight - 5;
        // Not even the field's row fits, so the texts are reduced to nothing and the field gets
        // the whole area.
        if (room <= 0) {
            gaps = {0, 0, 0, 0};
            rTop.bottom = rTop.top = area.top;
            rLabel = {area.left, area.top, area.right, area.top};
            rEdit = area;
            rRequired.bottom = rRequired.top;
            rAvailable.bottom = rAvailable.top;
        } else {
            // These heights hold only until the rectangle in question is shrunk, so the later
            // steps read Height() again for those already changed.
            const int hl = rLabel.Height(), hr = rRequired.Height(), ha = rAvailable.Height();
            bool fits = ShrinkGaps(gaps, room, rTop.Height() + hl + rEdit.Height() + hr + ha);
            // The steps run in order and stop at the first that makes the column fit: the top text
            // may shrink to 60 percent of the room, then the label and the two space lines to 13
            // percent each.
            if (!fits)
                fits = ShrinkRect(rTop, room, hl + hr + ha, 60);
            if (!fits)
                fits = ShrinkRect(rLabel, room, rTop.Height() + hr + ha, 13);
            if (!fits)
                fits = ShrinkRect(rRequired, room, rTop.Height() + rLabel.Height() + ha, 13);
            if (!fits)
                ShrinkRect(rAvailable, room, rTop.Height() + rLabel.Height() + rRequired.Height(), 13);
        }
        // The column again from the top text down, with the gaps and heights it now has.
        const auto below = [](CRect& r, int y) {
            // Taken before the top changes, because the height follows from both edges.
            const int h = r.Height();
            r.top = y;
            r.bottom = y + h;
        };
        // Each call uses the bottom edge the previous one set, so the order matters. With a top
        // text ending at 40, gaps of 10 and 2 and a label 13 high, the label covers 50 to 63 and
        // the field starts at 65.
        below(rLabel, rTop.bottom + gaps[0]);
        below(rEdit, rLabel.bottom + gaps[1]);
        below(rBrowse, rEdit.top);
        below(rRequired, rEdit.bottom + gaps[2]);
        below(rAvailable, rRequired.bottom + gaps[3]);
    }

    top->SetRect(rTop);
    label->SetRect(rLabel);
    edit->SetRect(rEdit);
    browse->SetRect(rBrowse);
    required->SetRect(rRequired);
    available->SetRect(rAvailable);
}

int CVRKScreenInstallFolder::ReadTypeXML(CQNXMLDocument& doc) {
    doc.ResetChildPosition();
    // Without the element the current variable stays. A newly read one reaches the edit field at
    // the next Layout.
    if (doc.FindChildElement(kVariableElement))
        m_strVariable = doc.GetChildElementText();
    return 1;
}

int CVRKScreenInstallFolder::WriteTypeXML(CXMLOutput out) {
    out.AddChild(kVariableElement, m_strVariable);
    return 1;
}
