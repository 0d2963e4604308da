/*
 * Shows one scrolling text over the whole control area, filled from a message or from a file that
 * a message names. The two helpers work on the screen passed to them, so they do not depend on
 * this class's own state.
 */
#include "screens/VRKScreenScrollingText.h"

#include "screens/ScreenProject.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlScrollingText.h"

VRK_IMPLEMENT_SERIAL(CVRKScreenScrollingText, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

constexpr const char* kBodyMessageID = "IDS_CTRL_SCROLLTEXT_BODY";
constexpr const char* kFileMessageID = "IDS_CTRL_SCROLLTEXT_FILE";

} // namespace

CVRKScreenScrollingText::CVRKScreenScrollingText() { CVRKScreenScrollingText::CreateDefaults(); }

CVRKScreenBase* CVRKScreenScrollingText::Create(bool) { return new CVRKScreenScrollingText; }

CVRKCtrlScrollingText* CVRKScreenScrollingText::AddScrollingText(CVRKScreenBase& screen) {
    auto* text = new CVRKCtrlScrollingText;
    text->SetID(kScreenScrollingTextID);
    text->SetText(screen.GetExpandedMessage(kBodyMessageID));
    text->SetVertScroll(1);
    text->SetStyle(1);
    text->SetReadOnly(1);
    text->SetTabOrder(1);
    screen.AddControl(text);
    return text;
}

// A specify type other than 0 leaves the text as it is. A failed read puts its explanation into
// the control in place of the content, and that text is not expanded.
void CVRKScreenScrollingText::LoadTextFile(CVRKScreenBase& screen, CVRKCtrlScrollingText& text, bool expand) {
    if (text.GetSpecifyType() != 0)
        return;
    // The path comes from a message, so it can differ by language and contain project variables.
    const std::string path = screen.GetExpandedMessage(kFileMessageID);
    std::string content, cause;
    const int result = CVRKCtrlScrollingText::ReadTextFile(path, content, text.GetIsHTML() != 0, &cause);
    if (result == CVRKCtrlScrollingText::kReadOK)
        text.SetText(expand ? ExpandProjectVariables(content) : content);
    else
        text.SetText(CVRKCtrlScrollingText::ReadFailureText(result, path, cause));
}

void CVRKScreenScrollingText::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_nType = SCREEN_TYPE_SCROLLINGTEXT;
    AddScrollingText(*this);
}

void CVRKScreenScrollingText::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    SetMessageInList(messages, kBodyMessageID, "Insert your text here...");
    SetMessageInList(messages, kFileMessageID, "");
}

void CVRKScreenScrollingText::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    auto* text = dynamic_cast<CVRKCtrlScrollingText*>(FindControl(kScreenScrollingTextID));
    if (!text || !canvas || !canvas->IsWindow())
        return;
    // The body has to be set before LoadTextFile runs, which replaces it when the text comes from
    // a file; the other way round the body would overwrite the file's content.
    text->SetText(GetExpandedMessage(kBodyMessageID));
    text->SetRect(m_controlAreaRect);
    LoadTextFile(*this, *text, true);
}
