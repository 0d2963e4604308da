/*
 * Shows a long text in an edit window or a browser window, chosen by m_nIsHTML, with at most one
 * of them made per preview. On a custom screen, CreatePreviewWindow first takes the text from the
 * control's message or, when m_nSpecifyType is 0, from the file named by its second message; on
 * other screens it uses the text already set. A browser page can arrive in two steps: a blank page
 * is opened, and OnWindowDocumentComplete writes the waiting text once that has loaded. Window
 * events go to the screen as control messages.
 */
#include "screens/VRKCtrlScrollingText.h"

#include "model/base/FieldTable.h"
#include "common/UserTextFile.h"
#include "model/base/StaticLanguageManager.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"
#include "screens/HtmlPageText.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenProject.h"
#include "screens/VRKScreenBase.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

VRK_IMPLEMENT_SERIAL(CVRKCtrlScrollingText, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

std::string Format(const char* format, const std::string& value) {
    // The first call only measures; the second writes into a buffer with one byte more for the
    // terminator, which resize then drops. "Control will display: %s" with "a.htm" measures 22 + 5
    // = 27 and uses 28 bytes. The format must hold exactly one %s and no other conversion.
    const int length = std::snprintf(nullptr, 0, format, value.c_str());
    std::string text(size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value.c_str());
    text.resize(size_t(length));
    return text;
}

// A "file:" address as a local path, or nothing for any other text.
std::optional<std::string> FileUrlPath(const std::string& text) {
    // A text shorter than five characters gives a shorter piece and fails the comparison, so the
    // cut at 5 below stays within the text.
    if (AsciiLowerCase(text.substr(0, 5)) != "file:")
        return std::nullopt;
    std::string path = text.substr(5);
    if (path.rfind("///", 0) == 0)
        path.erase(0, 2);
    else if (path.rfind("//", 0) == 0)
        path.erase(0, 2);
    return path;
}

// Whether the text reads as an address: a scheme of two or more letters and a colon.
bool IsUrl(const std::string& text) {
    const size_t colon = text.find(':');
    // A colon at position 1 is taken for a drive letter, so "C:\a.htm" is not an address, while
    // "http:" with its colon at 4 passes. Markup that starts with "<" fails at its first character
    // below.
    if (colon == std::string::npos || colon < 2)
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!std::isalpha(static_cast<unsigned char>(text[i])) && !(i > 0 && (text[i] == '+' || text[i] == '-' || text[i] == '.')))
            return false;
    return true;
}


} // namespace

CVRKCtrlScrollingText::CVRKCtrlScrollingText() : CVRKCtrlBase(CTRL_TYPE_SCROLLTEXT) {}

CVRKCtrlScrollingText::~CVRKCtrlScrollingText() { CVRKCtrlScrollingText::DestroyPreviewWindow(); }

const CFieldTable<CVRKCtrlScrollingText>& CVRKCtrlScrollingText::TypeFields() {
    using C = CVRKCtrlScrollingText;
    // The text is not among the fields, and the file path appears only through the reader at the
    // end.
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"IsHTML", &C::m_nIsHTML},
        {"TextAlign", &C::m_nTextAlign},
        {"VertScroll", &C::m_nVertScroll},
        {"HorizScroll", &C::m_nHorizScroll},
        {"RTLReadingOrder", &C::m_nRTLReadingOrder},
        {"Style", &C::m_nStyle},
        {"ReadOnly", &C::m_nReadOnly},
        {"SpecifyType", &C::m_nSpecifyType},
        {"Variable", &C::m_strVariable},
        // Older files kept the path in the control; it is read, never written.
        CFieldTable<C>::Custom{nullptr, &C::ReadLegacyFilePath, nullptr},
    };
    return fields;
}

void CVRKCtrlScrollingText::ReadLegacyFilePath(CQNXMLDocument& doc, CVRKCtrlScrollingText& control) {
    // Without the element, both the path and the flag keep their values; an element that is
    // present but empty still marks a path as pending.
    if (!doc.FindChildElement("FilePath"))
        return;
    control.m_strFilePath = doc.GetChildElementText();
    control.m_bLegacyPathPending = true;
}

void CVRKCtrlScrollingText::Serialize(CArchive& ar) {
    CVRKCtrlBase::Serialize(ar);
    TypeFields().Serialize(ar, *this);
}

int CVRKCtrlScrollingText::ReadXML(CQNXMLDocument& doc) {
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    doc.ResetChildPosition();
    TypeFields().ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlScrollingText::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    TypeFields().WriteXML(out, *this);
    out.Close();
    return 1;
}

std::string CVRKCtrlScrollingText::TakePendingFilePath() {
    // Only the flag is cleared. The path stays in m_strFilePath, so callers should ask
    // HasPendingFilePath first to learn whether it is new.
    m_bLegacyPathPending = false;
    return m_strFilePath;
}

std::string CVRKCtrlScrollingText::GetFileMessageID() const {
    char id[64];
    // The index is padded to two digits: 3 gives "_03" at the end and 120 gives "_120". The fixed
    // part is 25 characters, so any int fits the buffer.
    std::snprintf(id, sizeof id, "IDS_CTRL_SCROLLTEXT_FILE_%02d", GetIndex());
    return id;
}

void CVRKCtrlScrollingText::InitMessages(CVRKScreenBase* screen) {
    CVRKCtrlBase::InitMessages(screen);
    if (screen)
        screen->AddMessageToAllLanguages(GetFileMessageID(), std::string());
}

void CVRKCtrlScrollingText::RemoveMessages(CVRKScreenBase* screen) {
    CVRKCtrlBase::RemoveMessages(screen);
    if (screen)
        screen->RemoveMessageFromAllLanguages(GetFileMessageID());
}

int CVRKCtrlScrollingText::ReadTextFile(const std::string& path, std::string& text, bool html, std::string* cause) {
    std::string read, reason;
    // The kind of failure is taken from errno as the read left it, so no other call may come
    // between the two. A path that runs through something that is not a directory counts as not
    // found; errors not named here become kReadCannotOpen.
    if (!ReadRegularFile(path, read, reason, kMaxFileSize))
        return errno == ENOENT || errno == ENOTDIR ? kReadNotFound : errno == EFBIG ? kReadTooLarge : kReadCannotOpen;
    if (html) {
        read = HtmlPageAsText(read);
    } else {
        std::string characters;
        CTextFileFault fault;
        // Only plain text can fail at this step; the HTML branch has no failure result. CAUSE is
        // written in this case alone, and only when the caller passed a string for it.
        if (!UserTextToProgramText(read, characters, &fault)) {
            if (cause)
                *cause = TextFileFaultText(fault);
            return kReadUnholdable;
        }
        read = std::move(characters);
    }
    // A zero byte is left out alone.
    read.erase(std::remove(read.begin(), read.end(), '\0'), read.end());
    // TEXT is assigned only here, so after any failure the caller's string is unchanged.
    text = std::move(read);
    return kReadOK;
}

std::string CVRKCtrlScrollingText::ReadFailureText(int result, const std::string& path, const std::string& cause) {
    switch (result) {
    case kReadNotFound: return Format("Error: The specified file: '%s' could not be found.", path);
    case kReadCannotOpen: return Format("Error: The specified file: '%s' could not be opened.", path);
    case kReadTooLarge: return Format("Error: The specified file: '%s' is too large to read.", path);
    case kReadUnholdable:
        // Format takes a single value, so the cause and the end of the sentence are joined on
        // afterwards.
        return Format("Error: The specified file: '%s' could not be read: it holds ", path) + cause +
               ", which the setup's text (code page 1252) cannot hold.";
    default: return Format("Error: The specified file: '%s' could not be read.", path);
    }
}

std::string CVRKCtrlScrollingText::MakeHtml(const std::string& text) {
    // The upper-case copy serves only the search, and the text is returned in its own case. The
    // tag is sought without its closing bracket, so one with attributes counts too. A bare "Hi"
    // becomes "<html>", "Hi" and "</html>" on three lines.
    if (AsciiUpperCase(text).find("<HTML") != std::string::npos)
        return text;
    return "<html>\r\n" + text + "\r\n</html>";
}

const CFontSpec& CVRKCtrlScrollingText::MakeFont(const CVRKScreenBase* screen) {
    // HTML text gets a font made without the screen. The result is kept until
    // DestroyPreviewWindow, so a changed m_nIsHTML or another screen counts only after that.
    if (!m_font)
        m_font = MakeStyleFont(m_nIsHTML ? nullptr : screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

CPreviewWindow* CVRKCtrlScrollingText::GetPreviewWindow() const {
    // The current m_nIsHTML decides which pointer is looked at. If it changes while a window is
    // up, that window is no longer returned until the preview is created again.
    if (m_nIsHTML)
        return m_pBrowser && m_pBrowser->IsWindow() ? m_pBrowser : nullptr;
    return m_pEdit && m_pEdit->IsWindow() ? m_pEdit : nullptr;
}

int CVRKCtrlScrollingText::GetWindowKind() const {
    if (!m_nIsHTML && m_pEdit && m_pEdit->IsWindow())
        return 1;
    if (m_nIsHTML && m_pBrowser && m_pBrowser->IsWindow())
        return 2;
    return CTRL_NO_INDEX;
}

void CVRKCtrlScrollingText::SetVisible(int visible) {
    m_nVisible = visible;
    if (CPreviewWindow* window = GetPreviewWindow())
        window->ShowWindow(visible != 0);
}

void CVRKCtrlScrollingText::SetEnabled(int enabled) {
    CVRKCtrlBase::SetEnabled(enabled);
    if (!m_nIsHTML && m_pEdit && m_pEdit->IsWindow())
        m_pEdit->SetReadOnly(!enabled);
}

void CVRKCtrlScrollingText::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin,
                                                CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    if (!host || !screen)
        return;
    // Clears both window pointers, so the SetText call below only stores the text. The two
    // creation methods then hand it to their window.
    DestroyPreviewWindow();
    SetScreen(screen);
    if (IsOnCustomScreen()) {
        const CStaticLanguageManager& languages = screen->GetLanguageManager();
        std::string text = ExpandProjectVariables(languages.GetMessage(GetMessageID()));
        // The file's contents replace the typed text. Variables are expanded twice, first in the
        // path and then in what was read. If reading fails, the error sentence becomes the
        // control's text, so the user sees the reason in the preview.
        if (m_nSpecifyType == 0) {
            m_strFilePath = ExpandProjectVariables(languages.GetMessage(GetFileMessageID()));
            std::string contents, cause;
            const int result = ReadTextFile(m_strFilePath, contents, m_nIsHTML != 0, &cause);
            text = result == kReadOK ? ExpandProjectVariables(contents) : ReadFailureText(result, m_strFilePath, cause);
        }
        SetText(text);
    }
    if (m_nIsHTML)
        CreateBrowserWindow(*host, offset);
    else
        CreateEditWindow(*host, offset);
}

void CVRKCtrlScrollingText::CreateEditWindow(CControlHost& host, CPoint offset) {
    // A single-line window keeps the default scroll settings, whatever the two scroll fields say.
    CEditWindowStyle style;
    style.multiLine = m_nStyle == 1;
    if (style.multiLine) {
        style.vertScroll = m_nVertScroll != 0;
        style.horizScroll = m_nHorizScroll != 0;
    }
    // A disabled control is made read-only as well, even when ReadOnly is 0.
    style.readOnly = m_nReadOnly || !m_nEnabled;
    // Only 1 and 2 are passed on; any other stored value, such as 3, becomes 0.
    style.align = m_nTextAlign == 1 || m_nTextAlign == 2 ? m_nTextAlign : 0;
    style.rightToLeft = m_nRTLReadingOrder || m_nRightToLeft;
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pEdit = factory ? factory->CreateEdit(host, GetScreenRect(offset), m_nID, style, m_nDesignMode != 0) : nullptr;
    if (!m_pEdit) {
        DestroyPreviewWindow();
        return;
    }
    if (!m_nEnabled)
        m_pEdit->EnableWindow(false);
    m_pEdit->SetOwner(this);
    m_pEdit->SetWindowText(m_strText);
    // The screen is not null here, because CreatePreviewWindow returns early without one.
    const CStyleData& look = m_pScreen->GetStyle();
    if (look.m_nCustomColors) {
        const COLORREF text = look.m_colors[STYLE_CLR_CTRL_TEXT], background = look.m_colors[STYLE_CLR_CTRL_BG];
        // Colours go by pointer so that null, as in the other branch, can say that the style has
        // none of its own.
        m_pEdit->SetEditColors(&text, &background);
    } else {
        m_pEdit->SetEditColors(nullptr, nullptr);
    }
    m_pEdit->SetWindowFont(MakeFont(m_pScreen));
    // Visibility is applied last, when text, colours and font are in place.
    SetVisible(m_nVisible);
}

void CVRKCtrlScrollingText::CreateBrowserWindow(CControlHost& host, CPoint offset) {
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pBrowser = factory ? factory->CreateBrowser(host, GetScreenRect(offset), m_nID, m_nDesignMode != 0) : nullptr;
    if (!m_pBrowser) {
        DestroyPreviewWindow();
        return;
    }
    m_pBrowser->SetOwner(this);
    if (!m_nDesignMode)
        SetEnabled(m_nEnabled);
    // A screen that reads the file itself (License Agreement, Scrolling Text) hands the page over
    // as the text, with no path to go to: it is written like a typed text.
    if (m_nSpecifyType == 1 || (!m_nDesignMode && m_strFilePath.empty())) {
        // Set before Navigate, so that a completion arriving during that call already finds the
        // text waiting. The page itself is written in OnWindowDocumentComplete.
        m_bHtmlPending = true;
        m_pBrowser->Navigate("about:blank");
        return;
    }
    const std::optional<std::string> local = FileUrlPath(m_strFilePath);
    // Only a "file:" address is checked for existence; any other path or address counts as usable
    // and is left to the browser. A missing local file leads to the blank page.
    const bool usable = !local || PathExists(*local);
    m_pBrowser->Navigate(m_nDesignMode || !usable ? "about:blank" : m_strFilePath);
    // The editor never loads the real page; it shows the path as a label instead.
    if (m_nDesignMode)
        SetBrowserHtml(Format("Control will display: %s", m_strFilePath));
}

void CVRKCtrlScrollingText::DestroyPreviewWindow() {
    CPreviewWindow* edit = m_pEdit;
    // Each pointer is cleared before its window is destroyed, so a callback during the teardown
    // finds no window through GetPreviewWindow or GetWindowKind.
    m_pEdit = nullptr;
    DestroyControlWindow(edit);
    CPreviewWindow* browser = m_pBrowser;
    m_pBrowser = nullptr;
    DestroyControlWindow(browser);
    m_font.reset();
}

void CVRKCtrlScrollingText::Paint(CScreenCanvas*, CPainter&, CPoint) {
    if (m_nDesignMode && m_nVisible && m_nIsHTML && m_pBrowser)
        SetBrowserHtml(MakeHtml(m_strText));
}

void CVRKCtrlScrollingText::SetText(const std::string& text) {
    m_strText = text;
    switch (GetWindowKind()) {
    case 1: m_pEdit->SetWindowText(text); break;
    case 2:
        // Typed text is always wrapped as a page. With a file as the source, the text may be
        // either an address or the page itself: anything IsUrl rejects, including a plain path
        // without a scheme, is written into the window as HTML.
        if (m_nSpecifyType == 1) {
            SetBrowserHtml(MakeHtml(text));
        } else if (!IsUrl(text)) {
            SetBrowserHtml(text);
        } else if (const auto local = FileUrlPath(text); local && !PathExists(*local)) {
            m_pBrowser->Navigate(std::string());
        } else {
            // The path is remembered only when the browser is really sent there; a missing local
            // file leaves the earlier one in place.
            m_strFilePath = text;
            m_pBrowser->Navigate(text);
        }
        break;
    default: break;
    }
}

void CVRKCtrlScrollingText::SetBrowserHtml(const std::string& html) {
    if (m_pBrowser && m_pBrowser->IsWindow())
        m_pBrowser->SetHtml(html);
}

void CVRKCtrlScrollingText::OnWindowDocumentComplete(CPreviewWindow*) {
    // Only the screen's first HTML scrolling text is looked at, as the canvas always did.
    if (m_pScreen)
        for (const auto& control : m_pScreen->GetControls()) {
            auto* text = dynamic_cast<CVRKCtrlScrollingText*>(control.get());
            if (!text || !text->m_nIsHTML)
                continue;
            if (text != this)
                return;
            break;
        }
    if (m_bHtmlPending) {
        // Cleared before the text is written, so if that write brings another completion, the text
        // is not written again.
        m_bHtmlPending = false;
        SetBrowserHtml(MakeHtml(m_strText));
        SetVisible(m_nVisible);
    }
}

void CVRKCtrlScrollingText::OnWindowTab(CPreviewWindow* window, bool previous) {
    if (m_pScreen)
        m_pScreen->FocusNextTabItem(previous, window);
}

void CVRKCtrlScrollingText::OnWindowTextChanged(CPreviewWindow* window) {
    if (!window)
        return;
    CScreenCtrlMsg message(m_nID, CTRLMSG_TEXT_CHANGED);
    // The text is taken from the window. m_strText is not updated by typing and keeps what SetText
    // last gave it.
    message.AddText("Text", window->GetWindowText());
    SendMessageToScreen(message);
}

void CVRKCtrlScrollingText::OnWindowScrolled(CPreviewWindow* window, bool atEnd) {
    if (!window)
        return;
    // One scroll event sends one message: reaching the end replaces the ordinary scroll message
    // and does not follow it.
    CScreenCtrlMsg message(m_nID, atEnd ? CTRLMSG_SCROLLED_TO_END : CTRLMSG_SCROLLED);
    message.AddText("Text", window->GetWindowText());
    SendMessageToScreen(message);
}
