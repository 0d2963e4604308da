// A longer text in a scrollable area of a screen: plain text in an edit window or HTML in a
// browser window, typed into the control (its message) or read from a file whose path is a
// second message of the control. In a preview the plain window reports scrolling (155, and
// 160 once the last line shows).
#pragma once

#include "platform/ControlWindows.h"
#include "screens/VRKCtrlBase.h"

#include <optional>
#include <string>

class CVRKCtrlScrollingText : public CVRKCtrlBase, public CControlWindowOwner {
    VRK_DECLARE_SERIAL(CVRKCtrlScrollingText)
public:
    // ReadTextFile's results.
    enum { kReadOK = 0, kReadNotFound = 1, kReadCannotOpen = 2, kReadTooLarge = 3, kReadUnholdable = 4 };
    static constexpr uint64_t kMaxFileSize = 10485760;

    CVRKCtrlScrollingText();
    ~CVRKCtrlScrollingText() override;
    CVRKCtrlScrollingText(const CVRKCtrlScrollingText&) = delete;
    CVRKCtrlScrollingText& operator=(const CVRKCtrlScrollingText&) = delete;

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    void SetVisible(int visible) override;
    void SetEnabled(int enabled) override;
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override;
    // In design mode an HTML window is given the text again (the editor repaints it).
    void Paint(CScreenCanvas* context, CPainter& painter, CPoint origin) override;
    CPreviewWindow* GetPreviewWindow() const override;
    void SetText(const std::string& text) override;
    // The text message, and the file message with an empty path.
    void InitMessages(CVRKScreenBase* screen) override;
    void RemoveMessages(CVRKScreenBase* screen) override;
    bool HasPendingFilePath() const override { return m_bLegacyPathPending; }
    std::string TakePendingFilePath() override;
    bool LoadsTextFromFile() const override { return m_nSpecifyType == 0; }
    bool ShowsHtml() const override { return m_nIsHTML != 0; }

    // Reads a text file of at most kMaxFileSize bytes as program text; zero characters are left
    // out. A plain text is read by its mark, as UTF-8 or as code page 1252 (common/UserTextFile.h),
    // and a character the program's text cannot hold is kReadUnholdable, named in CAUSE; an HTML
    // page is read by the encoding it declares (screens/HtmlPageText.h).
    static int ReadTextFile(const std::string& path, std::string& text, bool html = false, std::string* cause = nullptr);
    // What the control shows in place of a file ReadTextFile could not read: the reason for
    // RESULT with the path, and the CAUSE it gave.
    static std::string ReadFailureText(int result, const std::string& path, const std::string& cause = {});
    // The text as an HTML document: unchanged when it holds "<html" in any letter case.
    static std::string MakeHtml(const std::string& text);
    std::string GetFileMessageID() const;
    // Writes an HTML text into the browser window.
    void SetBrowserHtml(const std::string& html);
    // 1: a plain window exists, 2: an HTML window exists, else -99.
    int GetWindowKind() const;
    const CFontSpec& MakeFont(const CVRKScreenBase* screen);
    // The browser finished its page: the text waiting for it is written.
    void OnWindowDocumentComplete(CPreviewWindow* window) override;

    const std::string& GetText() const { return m_strText; }
    const std::string& GetFilePath() const { return m_strFilePath; }
    bool IsHtmlPending() const { return m_bHtmlPending; }
    int GetIsHTML() const { return m_nIsHTML; }
    void SetIsHTML(int html) { m_nIsHTML = html; }
    int GetSpecifyType() const { return m_nSpecifyType; }
    void SetSpecifyType(int type) { m_nSpecifyType = type; }
    int GetStyle() const { return m_nStyle; }
    void SetStyle(int style) { m_nStyle = style; }
    int GetReadOnly() const { return m_nReadOnly; }
    void SetReadOnly(int readOnly) { m_nReadOnly = readOnly; }
    int GetVertScroll() const { return m_nVertScroll; }
    void SetVertScroll(int scroll) { m_nVertScroll = scroll; }
    const std::string& GetVariable() const { return m_strVariable; }
    void SetVariable(const std::string& variable) { m_strVariable = variable; }

    void OnWindowClicked(CPreviewWindow*) override {}
    void OnWindowTab(CPreviewWindow* window, bool previous) override;
    void OnWindowTextChanged(CPreviewWindow* window) override;
    void OnWindowScrolled(CPreviewWindow* window, bool atEnd) override;

private:
    static const CFieldTable<CVRKCtrlScrollingText>& TypeFields();
    static void ReadLegacyFilePath(CQNXMLDocument& doc, CVRKCtrlScrollingText& control);
    void CreateEditWindow(CControlHost& host, CPoint offset);
    void CreateBrowserWindow(CControlHost& host, CPoint offset);

    int m_nIsHTML = 0;
    int m_nTextAlign = 0;
    int m_nVertScroll = 1;
    int m_nHorizScroll = 0;
    int m_nRTLReadingOrder = 0;
    int m_nStyle = 1;
    int m_nReadOnly = 0;
    int m_nSpecifyType = 1;
    std::string m_strText;
    std::optional<CFontSpec> m_font;
    std::string m_strVariable;
    std::string m_strFilePath;
    bool m_bLegacyPathPending = false;
    bool m_bHtmlPending = false;
    CEditWindow* m_pEdit = nullptr;
    CBrowserWindow* m_pBrowser = nullptr;
};
