/*
 * Runs a screen whose instructions, label, combo box and two radio buttons stand in one column.
 * CreateDefaults adds the five controls; Layout finds them by ID, renews their texts, binds the
 * combo box to m_strNameVariable and works out their rectangles. That variable name is the only
 * state the class adds, and Serialize and the two XML methods carry it. Much of Layout deals with
 * an area too low for the column: it takes single pixels from the gaps and then from the texts,
 * until a test is met or the lower limits are reached.
 */
#include "screens/VRKScreenSelectShortcutFolder.h"

#include "common/QNXMLDocument.h"
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenProject.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlComboBox.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenSelectShortcutFolder, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

constexpr const char* kDefaultVariable = "%AppShortcutFolderName%";
constexpr const char* kVariableElement = "NameVariable";
constexpr const char* kTopMessageID = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
constexpr const char* kLabelMessageID = "IDS_CTRL_STATICTEXT_LABEL_01";
constexpr const char* kPerUserMessageID = "IDS_CTRL_RADIOBTN_PERUSER";
constexpr const char* kAllUsersMessageID = "IDS_CTRL_RADIOBTN_ALLUSERS";
constexpr const char* kComboMessageID = "IDS_CTRL_COMBOBOX_SHORTCUTFOLDERS";

} // namespace

CVRKScreenSelectShortcutFolder::CVRKScreenSelectShortcutFolder() { CVRKScreenSelectShortcutFolder::CreateDefaults(); }

CVRKScreenBase* CVRKScreenSelectShortcutFolder::Create(bool) { return new CVRKScreenSelectShortcutFolder; }

void CVRKScreenSelectShortcutFolder::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strNameVariable;
    } else {
        int32_t version = 0;
        ar >> version >> m_strNameVariable;
    }
}

void CVRKScreenSelectShortcutFolder::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_nType = SCREEN_TYPE_SHORTCUTFOLDER;
    m_strNameVariable = kDefaultVariable;
    const auto addText = [this](int id, int tabOrder, const char* messageID) {
        auto* text = new CVRKCtrlStaticText;
        text->SetID(id);
        text->SetHeading(0);
        // Only the instructions have prefix processing switched off here; the label keeps the
        // control's own setting.
        if (id == SHORTCUT_FOLDER_TOP)
            text->SetPrefixProcessing(0);
        text->SetTabOrder(tabOrder);
        text->SetText(GetExpandedMessage(messageID));
        AddControl(text);
    };
    addText(SHORTCUT_FOLDER_TOP, 1, kTopMessageID);
    addText(SHORTCUT_FOLDER_LABEL, 2, kLabelMessageID);
    auto* combo = new CVRKCtrlComboBox;
    combo->SetID(SHORTCUT_FOLDER_COMBO);
    combo->SetShowShortcutFolders(1);
    combo->SetPerUser(IsPerUserShortcutProject());
    combo->SetTabOrder(3);
    AddControl(combo);
    const auto addOption = [this](int id, int group, int tabOrder, const char* messageID) {
        auto* option = new CVRKCtrlRadioButton;
        option->SetID(id);
        option->SetGroup(group);
        // Both options get the same range, 600 to 601, which takes in the two of them and nothing
        // else. Another option would need an ID next to these and a wider range.
        option->SetRange(SHORTCUT_FOLDER_PER_USER, SHORTCUT_FOLDER_ALL_USERS);
        option->SetTabOrder(tabOrder);
        option->SetText(GetExpandedMessage(messageID));
        AddControl(option);
    };
    addOption(SHORTCUT_FOLDER_PER_USER, 1, 35, kPerUserMessageID);
    addOption(SHORTCUT_FOLDER_ALL_USERS, 0, 40, kAllUsersMessageID);
}

void CVRKScreenSelectShortcutFolder::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kTopMessageID,
                     "The shortcut icons will be created in the folder indicated below. If you don't want to use the "
                     "default folder, you can either type a new name, or select an existing folder from the list.");
    SetMessageInList(messages, kLabelMessageID, "Shortcut Folder:");
    SetMessageInList(messages, kPerUserMessageID, "Install shortcuts for current user only");
    SetMessageInList(messages, kAllUsersMessageID, "Make shortcuts available to all users");
    // This is the same variable as kDefaultVariable. SetNameVariable does not touch the message,
    // so a screen bound to another variable keeps this text until the message is changed too.
    SetMessageInList(messages, kComboMessageID, "%AppShortcutFolderName%");
}

void CVRKScreenSelectShortcutFolder::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    auto* top = dynamic_cast<CVRKCtrlStaticText*>(FindControl(SHORTCUT_FOLDER_TOP));
    auto* label = dynamic_cast<CVRKCtrlStaticText*>(FindControl(SHORTCUT_FOLDER_LABEL));
    auto* combo = dynamic_cast<CVRKCtrlComboBox*>(FindControl(SHORTCUT_FOLDER_COMBO));
    auto* perUser = dynamic_cast<CVRKCtrlRadioButton*>(FindControl(SHORTCUT_FOLDER_PER_USER));
    auto* allUsers = dynamic_cast<CVRKCtrlRadioButton*>(FindControl(SHORTCUT_FOLDER_ALL_USERS));
    if (!top || !label || !combo || !perUser || !allUsers)
        return;
    top->SetPrefixProcessing(0);
    // Serialize, ReadTypeXML and SetNameVariable change only the member, so the combo box learns
    // of a new variable name here.
    combo->SetVariable(m_strNameVariable);
    combo->SetShowShortcutFolders(1);
    // Asked again at each layout, because the project's answer may have changed since
    // CreateDefaults.
    combo->SetPerUser(IsPerUserShortcutProject());
    combo->SetText(GetExpandedMessage(kComboMessageID));
    top->SetText(GetExpandedMessage(kTopMessageID));
    label->SetText(GetExpandedMessage(kLabelMessageID));
    perUser->SetText(GetExpandedMessage(kPerUserMessageID));
    allUsers->SetText(GetExpandedMessage(kAllUsersMessageID));

    const CRect area = m_controlAreaRect;
    const int L = area.left, T = area.top, R = area.right, B = area.bottom, W = area.Width();
    const CScreenCrtrMeasure measure;
    const auto height = [&](const CFontSpec& font, const std::string& text) {
        // A negative measure counts as 0, so that no item can pull the ones below it upwards.
        return std::max(0, measure.GetTextHeight(canvas, font, area, text, DT_NOPREFIX));
    };
    int hA = height(top->GetFont(this), top->GetText());
    int hB = height(label->GetFont(this), label->GetText());
    // The combo box's height is fixed from here on; the steps below shrink only the gaps, the
    // texts and the options.
    const int hC = height(combo->GetFont(this), "||") + 2 * GetSystemMetrics().GetBorderHeight() + 8;
    const auto optionHeight = [&](CVRKCtrlRadioButton* option) {
        // The bar stands for one line, so the height does not depend on the option's text. The
        // result is at least 12.
        return std::max(10, height(option->GetFont(this), "|")) + 2;
    };
    const auto optionWidth = [&](CVRKCtrlRadioButton* option) {
        // The area's width wins over the minimum of 10 when the area is narrower than that.
        return std::min(W, std::max(10, int(option->MeasureRadioButton(canvas, this).cx)));
    };
    int hD = optionHeight(perUser), hE = optionHeight(allUsers);
    const int wD = optionWidth(perUser), wE = optionWidth(allUsers);
    int g1 = 30, g2 = 5, g3 = 45, g4 = 5;

    CRect a, b, c, d, e;
    // Places each item under the bottom of the one before it. It reads the heights and gaps by
    // reference, so a second call after they shrink gives the new places. From a top of 0 with
    // heights 40, 15, 25, 15 and 15 and the full gaps, the items start at 0, 70, 90, 160 and 180,
    // and the column ends at 195.
    const auto stack = [&] {
        a = {L, T, R, T + hA};
        b = {L, a.bottom + g1, R, a.bottom + g1 + hB};
        c = {L, b.bottom + g2, R, b.bottom + g2 + hC};
        d = {L, c.bottom + g3, L + wD, c.bottom + g3 + hD};
        e = {L, d.bottom + g4, L + wE, d.bottom + g4 + hE};
    };
    stack();
    if (e.bottom - T > B - T) {
        const int avail = (B - T) - hC;
        // The combo box alone fills the area or more. It gets all of it, while the texts shrink to
        // no height at the top and the options to none at the bottom.
        if (avail <= 0) {
            a = {L, T, R, T};
            b = {L, T, R, T};
            c = area;
            d = {L, B, L + wD, B};
            e = {L, B, L + wE, B};
        } else {
            const auto texts = [&] { return hA + hB + hC + hD + hE; };
            // The shares below are of the height left beside the combo box, not of the whole area.
            const auto percent = [&](int h) { return 100.0 * h / avail; };
            // Once set, this keeps every later loop from running, so an item is shortened only
            // when the steps before it were not enough.
            bool fits = false;
            // The gaps first, none below 5.
            for (;;) {
                if (texts() + g1 + g2 + g3 + g4 <= avail) {
                    fits = true;
                    break;
                }
                if (g1 <= 5 && g2 <= 5 && g3 <= 5 && g4 <= 5)
                    break;
                // Each round takes one pixel from each gap still above 5. The second and fourth
                // start at 5 and never change; the first reaches 5 after 25 rounds and the third
                // after 40, so the loop ends at the latest then.
                for (int* g : {&g1, &g2, &g3, &g4})
                    if (*g > 5)
                        --*g;
            }
            // Then the instructions down to 40 % of the space, the label to 15 %.
            while (!fits && percent(hA) > 40) {
                // With 200 pixels available the instructions stop at 80, and the label in the next
                // loop at 30.
                --hA;
                fits = texts() <= avail;
            }
            while (!fits && percent(hB) > 15) {
                --hB;
                fits = texts() <= avail;
            }
            // Then both options, then the second alone, down to 10 %.
            while (!fits && percent(hD) > 10) {
                // Only the first option's height is tested, while both shrink together. If they
                // start equal they reach the limit together, and the loop after this one has
                // nothing to do; it matters when the second option has the taller font.
                --hD;
                --hE;
                fits = texts() < avail - 1;
            }
            while (!fits && percent(hE) > 10) {
                --hE;
                fits = hE + hD + hB + hA <= avail;
            }
        }
        // The rectangles still hold the places from the first call, so they are worked out again
        // from the reduced sizes. The case without room has set its own rectangles, which this
        // would overwrite.
        if (avail > 0)
            stack();
    }
    top->SetRect(a);
    label->SetRect(b);
    combo->SetRect(c);
    perUser->SetRect(d);
    allUsers->SetRect(e);
}

int CVRKScreenSelectShortcutFolder::ReadTypeXML(CQNXMLDocument& doc) {
    // The search starts at the first child wherever an earlier read stopped. Without the element
    // the variable name stays as it was.
    doc.ResetChildPosition();
    if (doc.FindChildElement(kVariableElement))
        m_strNameVariable = doc.GetChildElementText();
    return 1;
}

int CVRKScreenSelectShortcutFolder::WriteTypeXML(CXMLOutput out) {
    out.AddChild(kVariableElement, m_strNameVariable);
    return 1;
}
