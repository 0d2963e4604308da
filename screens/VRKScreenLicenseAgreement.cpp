/*
 * Builds a scrolling text with two radio buttons below it and carries the user's choice between
 * them from one preview to the next. m_nChecked holds that choice: Layout turns it into the
 * checked option, DestroyControlWindows reads it back from the agree option, and
 * TakePreviewChoices copies it from the preview's screen object into this one. The archive and the
 * XML store the same number. Layout works from the bottom of the control area upwards, and the
 * text gets the height the options leave.
 */
#include "screens/VRKScreenLicenseAgreement.h"

#include "common/QNXMLDocument.h"
#include "platform/NumberText.h"
#include "platform/TextMetrics.h"
#include "screens/CheckGlyphMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKCtrlScrollingText.h"
#include "screens/VRKScreenScrollingText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenLicenseAgreement, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr const char* kBodyMessageID = "IDS_CTRL_SCROLLTEXT_BODY";
constexpr const char* kAgreeMessageID = "IDS_CTRL_RADIOBTN_AGREE";
constexpr const char* kDisagreeMessageID = "IDS_CTRL_RADIOBTN_DISAGREE";
constexpr const char* kCheckedElement = "Checked";
} // namespace

CVRKScreenLicenseAgreement::CVRKScreenLicenseAgreement() { CVRKScreenLicenseAgreement::CreateDefaults(); }

CVRKScreenBase* CVRKScreenLicenseAgreement::Create(bool) { return new CVRKScreenLicenseAgreement; }

// Reading must follow the order of writing: base record, version, choice. The version is read to
// get past it, and no branch depends on it. Fixed 32-bit values keep the record's size independent
// of the platform's int.
void CVRKScreenLicenseAgreement::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(1) << int32_t(m_nChecked);
    } else {
        int32_t version = 0, checked = 0;
        ar >> version >> checked;
        m_nChecked = checked;
    }
}

// The base goes first, so the type set here replaces whatever the base chose. Both options get the
// same range, 602 to 603, which ties them together as one pair, and only the agree option gets
// group 1.
void CVRKScreenLicenseAgreement::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_nType = SCREEN_TYPE_LICENSE;
    m_nChecked = 0;
    CVRKScreenScrollingText::AddScrollingText(*this);
    const auto addOption = [this](int id, int group, int tabOrder, const char* messageID) {
        auto* option = new CVRKCtrlRadioButton;
        option->SetID(id);
        option->SetText(GetExpandedMessage(messageID));
        option->SetGroup(group);
        option->SetRange(LICENSE_AGREE, LICENSE_DISAGREE);
        option->SetTabOrder(tabOrder);
        AddControl(option);
    };
    addOption(LICENSE_AGREE, 1, 2, kAgreeMessageID);
    addOption(LICENSE_DISAGREE, 0, 3, kDisagreeMessageID);
}

void CVRKScreenLicenseAgreement::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kBodyMessageID, "Insert your license agreement text here...");
    SetMessageInList(messages, "IDS_CTRL_SCROLLTEXT_FILE", "");
    SetMessageInList(messages, kAgreeMessageID, "I agree to the terms of this license agreement");
    SetMessageInList(messages, kDisagreeMessageID, "I do not agree to the terms of this license agreement");
}

void CVRKScreenLicenseAgreement::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    auto* text = dynamic_cast<CVRKCtrlScrollingText*>(FindControl(kScreenScrollingTextID));
    // The base returns early without a usable canvas, and the control area would then be out of
    // date.
    if (!text || !canvas || !canvas->IsWindow())
        return;
    const CRect area = m_controlAreaRect;
    // The message goes in before LoadTextFile, since the other order would overwrite a loaded
    // file's text. The text also gets the whole area for now and keeps it if an option is missing.
    text->SetText(GetExpandedMessage(kBodyMessageID));
    text->SetRect(area);
    // The licence is shown as written: its own %...% texts stay.
    CVRKScreenScrollingText::LoadTextFile(*this, *text, false);
    auto* agree = dynamic_cast<CVRKCtrlRadioButton*>(FindControl(LICENSE_AGREE));
    if (!agree)
        return;
    agree->SetText(GetExpandedMessage(kAgreeMessageID));
    auto* disagree = dynamic_cast<CVRKCtrlRadioButton*>(FindControl(LICENSE_DISAGREE));
    if (!disagree)
        return;
    disagree->SetText(GetExpandedMessage(kDisagreeMessageID));
    // Exactly one option is checked for any stored number: 1 checks disagree, everything else
    // agree.
    disagree->SetChecked(m_nChecked == 1);
    agree->SetChecked(m_nChecked != 1);

    // An option is one line high, or as many lines as its text takes wrapped beside the glyph: a
    // text wider than the area (the narrower body beside a side banner, a longer translation)
    // shows whole on more lines rather than cut at the area's edge.
    const CScreenCrtrMeasure measure;
    const CCheckGlyphMetrics& glyph = GetCheckGlyphMetrics();
    // The width left for a caption: in an area 300 wide with a glyph of 13 and a gap of 4, text
    // wraps at 283.
    const CRect caption{area.left, area.top, area.right - glyph.width - glyph.gap, area.bottom};
    // At least 10 pixels, so an option keeps a usable height even if the measured line is smaller.
    const int line = std::max(10, measure.GetTextHeight(canvas, disagree->GetFont(this), area, "||", DT_NOPREFIX));
    const auto height = [&](CVRKCtrlRadioButton* option) {
        return std::max(line, measure.GetTextHeight(canvas, option->GetFont(this), caption, option->GetText(), 0));
    };
    // Stacked upwards, each option two pixels taller than its text. With the area's bottom at 300
    // and lines of 13, disagree spans 290 to 305, agree 270 to 285, and the text ends at 265. If
    // disagree wraps to 26, its top moves to 277 and everything above moves up by 13.
    const CRect disagreeRect{area.left, area.bottom + 3 - height(disagree), area.right, area.bottom + 5};
    const CRect agreeRect{area.left, disagreeRect.top - 5 - height(agree) - 2, area.right, disagreeRect.top - 5};
    disagree->SetRect(disagreeRect);
    agree->SetRect(agreeRect);
    text->SetRect({area.left, area.top, area.right, agreeRect.top - 5});
}

void CVRKScreenLicenseAgreement::DestroyControlWindows() {
    // Read before the base destroys the windows. Without an agree option the earlier choice stays.
    if (auto* agree = dynamic_cast<CVRKCtrlRadioButton*>(FindControl(LICENSE_AGREE)))
        m_nChecked = agree->GetChecked() ? 0 : 1;
    CVRKScreenNavigateBtnsBase::DestroyControlWindows();
}

void CVRKScreenLicenseAgreement::TakePreviewChoices(const CVRKScreenBase& preview) {
    // A screen of another type is ignored and the choice kept.
    if (const auto* license = dynamic_cast<const CVRKScreenLicenseAgreement*>(&preview))
        m_nChecked = license->m_nChecked;
}

int CVRKScreenLicenseAgreement::ReadTypeXML(CQNXMLDocument& doc) {
    // Starts the search from the first child, wherever an earlier reader stopped. A missing
    // element keeps the current choice and still counts as success.
    doc.ResetChildPosition();
    if (doc.FindChildElement(kCheckedElement))
        m_nChecked = TextToInt32(doc.GetChildElementText());
    return 1;
}

int CVRKScreenLicenseAgreement::WriteTypeXML(CXMLOutput out) {
    out.AddNumber(kCheckedElement, m_nChecked);
    return 1;
}
