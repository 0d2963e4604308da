// The code editor control: QScintilla with the Lua lexer beneath the operations, command
// numbers and notifications the program's editors are written against. Lines and columns
// count characters. What QScintilla cannot show (splitters, tooltips, case options, separator
// colours, line-numbering start and style, the undo limit) is kept, so that the preferences
// file reads back as it was written.
//
// Like the library it stands in for, the registered languages, the hot-key table and the ten
// macros belong to the process: every editor shares them.
#pragma once

#include "codeedit/CodeHotKeys.h"
#include "codeedit/CodeSettings.h"
#include "codeedit/InsertText.h"
#include "codeedit/LuaLanguage.h"
#include "codeedit/ScriptFileText.h"
#include "platform/SaveTarget.h"

#include <Qsci/qsciscintilla.h>

#include <QPoint>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QsciMacro;

// A selection: the anchor (start) and the caret (end), unless normalized.
struct CCodeRange {
    CTextPosition start;
    CTextPosition end;
    bool IsEmpty() const { return start == end; }
};

// What a notification carries; the result of OnNotify goes back to the control.
struct CCodeNotify {
    int code = 0;
    // Right click: the cursor position on the screen.
    QPoint point;
    // Registered command and key down: the command number and the virtual key.
    int command = 0;
    int virtKey = 0;
};

// The token kinds the control reports for the caret (message 5000).
enum CodeTokenKind : int {
    CMTOKEN_KEYWORD = 0,
    CMTOKEN_TEXT = 1,
    CMTOKEN_OPERATOR = 2,
    CMTOKEN_LINECOMMENT = 3,
    CMTOKEN_BLOCKCOMMENT = 4,
    CMTOKEN_STRING = 5,
    CMTOKEN_NUMBER = 6,
    CMTOKEN_NONE = 255,
};

class CCodeSenseCtrl : public QsciScintilla {
    Q_OBJECT
public:
    static constexpr int kMacroCount = 10;
    // Largest macro buffer taken.
    static constexpr size_t kMaxMacroSize = 1 << 20;

    explicit CCodeSenseCtrl(QWidget* parent = nullptr);
    ~CCodeSenseCtrl() override;

    // Library: languages, hot keys and macros, shared by every control.
    static void RegisterLanguage(const std::string& name, const CCodeLanguage& language);
    // A host's own command (CMD_USER_BASE and above) with its name and description, so that
    // hot keys can be bound to it; false for a number below CMD_USER_BASE.
    static bool RegisterCommand(int command, const std::string& name, const std::string& description);
    static bool IsRegisteredCommand(int command);
    static void RegisterHotKey(const CCodeHotKey& key, int command);
    static bool UnregisterHotKey(const CCodeHotKey& key);
    static std::vector<CCodeHotKey> GetHotKeysForCmd(int command);
    // The whole table as a buffer, and back; a buffer of another layout is ignored (false).
    static std::string GetHotKeys();
    static bool SetHotKeys(const std::string& buffer);
    static void ResetDefaultHotKeys();
    static const CCodeHotKeyTable& HotKeyTable();
    // Macro i (0-9) as a buffer; empty when none was recorded. A buffer of another layout or
    // larger than kMaxMacroSize is ignored (false).
    static std::string GetMacro(int index);
    static bool SetMacro(int index, const std::string& buffer);

    // Text. The control holds its text as UTF-8 with its length, NUL characters included. A file
    // is read in the encoding it is written in (codeedit/ScriptFileText.h) and saved in it; the
    // file opened gives the encoding, and a file imported gives it while no file was opened.
    // Failures say why in REASON (when given).
    bool OpenFile(const std::string& path, std::string* reason = nullptr);
    // A file's characters as UTF-8 and the encoding they were in; false with the reason.
    static bool ReadScriptFile(const std::string& path, std::string& utf8, ScriptEncoding& encoding,
                               std::string* reason);
    // Replaces the whole text by a file's text (as ReadScriptFile gives it) as one step that
    // Undo takes back.
    void ImportText(const std::string& utf8, ScriptEncoding encoding);
    // A character the encoding cannot hold is named, with the offer to save the file as UTF-8
    // from then on; when that is declined nothing is written. The text is then not modified.
    // With EXPECTED it replaces only that file (see vrk::WriteFileAtomic), and WRITTEN (when
    // given) then describes the file written.
    bool SaveFile(const std::string& path, std::string* reason = nullptr, const vrk::CSavedFile* expected = nullptr,
                  vrk::CSavedFile* written = nullptr);
    // Writes a copy of the text: the text stays modified or not, and keeps its encoding (a
    // character it cannot hold is named with the offer to write this copy as UTF-8).
    bool SaveCopy(const std::string& path, std::string* reason = nullptr);
    // The text as the program keeps it: a character code page 1252 cannot hold is "?". For
    // comparing and checking; text to be kept goes through GetExactText.
    std::string GetText() const;
    // The text as the program keeps it; false, with the first character code page 1252 cannot
    // hold and its line (0-based), when it cannot be kept.
    bool GetExactText(std::string& text, char32_t* unheld = nullptr, int* line = nullptr) const;
    std::string GetUtf8Text() const;
    // The text as its file holds it: the encoding's bytes, a byte-order mark kept; a character
    // the encoding cannot hold is "?".
    std::string GetScriptBytes() const;
    // Replaces the whole text, which Undo does not take back.
    void SetText(const std::string& text);
    void SetUtf8Text(const std::string& utf8);
    void InsertText(const CTextPosition& at, const std::string& text);
    void AppendText(const std::string& text);
    int GetTextLength() const;
    int GetLineCount() const;
    std::string GetLineText(int line) const;
    int GetLineLength(int line) const;
    // Marks the text modified, or unmodified (a save point).
    void SetModified(bool modified);
    bool IsModified() const { return m_modifiedMark || isModified(); }
    // Inserts the text (lines separated by CR LF) at the selection's start and puts the caret
    // after it.
    void InsertTextAtCaret(const std::string& text);

    // Selection.
    CCodeRange GetSel(bool normalized = true) const;
    void SetSel(const CCodeRange& range, bool makeVisible = true);
    void ReplaceSel(const std::string& text);
    // Puts the caret on the start of a line (0-based), selecting the line when asked.
    void GoToLine(int line, bool select = false);
    CodeTokenKind GetCurrentToken();

    // Editing.
    bool CanUndo() const;
    bool CanRedo() const;
    bool CanCut() const;
    bool CanCopy() const;
    bool CanPaste() const;
    // Runs a control command; false for a command this control does not have.
    bool ExecuteCmd(int command);
    void SetBookmarks(const std::vector<int>& lines);
    std::vector<int> GetBookmarks() const;
    int GetBookmarkCount() const;
    bool IsWhitespaceDisplayEnabled() const;
    void EnableWhitespaceDisplay(bool enable);
    bool IsRecordingMacro() const { return m_recorder != nullptr; }
    // Selects the next match of a one-line text after the selection, wrapping to the top when
    // asked; false when there is none. Letters match without regard to case (accented ones
    // too) unless matchCase; a whole word has no letter, digit or "_" on either side. The text
    // is the script's own (any character a UTF-8 script holds), not program text.
    bool FindNextMatch(const QString& what, bool matchCase, bool wholeWord, bool wrap);
    // The search that Find Next repeats.
    void SetLastFind(const QString& text, bool matchCase, bool wholeWord);
    // The encoding the text is saved in, and whether it holds every character of TEXT.
    ScriptEncoding GetEncoding() const { return m_encoding; }
    bool CanHold(const QString& text) const;
    // Prints the text to the printer ChoosePrinter sets up; false when it was cancelled.
    bool Print(int flags);

    // Language, colours, styles, font, line numbering, settings.
    bool SetLanguage(const std::string& name);
    const std::string& GetLanguage() const { return m_language; }
    void SetColors(const CodeColorSet& colors);
    const CodeColorSet& GetColors() const { return m_colors; }
    void SetFontStyles(const CodeFontStyleSet& styles);
    const CodeFontStyleSet& GetFontStyles() const { return m_fontStyles; }
    // A stored font height (pixels, negative for the character height) in points at DPI dots per
    // inch, and back.
    static double PointSizeOf(int height, int dpi);
    static int HeightOf(double points, int dpi);
    void SetCodeFont(const CCodeFont& font);
    const std::optional<CCodeFont>& GetCodeFont() const { return m_font; }
    void SetLineNumbering(const CLineNumbering& numbering);
    const CLineNumbering& GetLineNumbering() const { return m_lineNumbering; }
    void SetSetting(CodeSetting setting, int value);
    int GetSetting(CodeSetting setting) const { return m_settings[setting]; }
    void SetUndoLimit(int limit) { m_undoLimit = limit; }
    int GetUndoLimit() const { return m_undoLimit; }

    // The symbol margin that shows bookmarks.
    static constexpr int kBookmarkMargin = 1;
    static constexpr int kBookmarkMarker = 1;

protected:
    // A notification of the control; the result goes back to it (0 = not handled).
    virtual int OnNotify(CCodeNotify& notify);
    // Asks where a printout goes; by default the print dialog.
    virtual bool ChoosePrinter(QPrinter& printer);
    // Asks which slot (0-9) a recorded macro goes to; -1 drops it.
    virtual int ChooseMacroSlot();
    // The control's find and replace dialog, and its settings dialog (true after OK).
    virtual void ShowFindDialog(bool replace);
    virtual bool ShowPropertiesDialog();

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The text as the bytes of the file in ENCODING, which a user may turn to UTF-8; see SaveFile.
    bool FileBytes(ScriptEncoding& encoding, bool copy, std::string& bytes, std::string* reason) const;
    bool WriteFile(const std::string& path, bool copy, std::string* reason, const vrk::CSavedFile* expected = nullptr,
                   vrk::CSavedFile* written = nullptr);
    int LineOfOffset(size_t offset) const;
    int Notify(int code);
    bool RunHotKey(QKeyEvent* event);
    void ToggleMacroRecording();
    void PlayMacro(int index);
    void BookmarkJump(int command);
    void ChangeSelectionCase(bool upper);
    void ApplyColors();
    void ApplyFont();
    void UpdateLineNumberMargin();

    std::string m_language;
    std::unique_ptr<QsciLexer> m_lexer;
    std::array<int, CS_COUNT> m_settings{};
    CodeColorSet m_colors;
    CodeFontStyleSet m_fontStyles{};
    std::optional<CCodeFont> m_font;
    CLineNumbering m_lineNumbering;
    int m_undoLimit = -1;
    bool m_whitespace = false;
    // Set by SetModified(true): QScintilla itself only knows edits since its save point.
    bool m_modifiedMark = false;
    ScriptEncoding m_encoding = ScriptEncoding::CodePage1252;
    bool m_fileOpened = false;
    QsciMacro* m_recorder = nullptr;
    std::optional<CCodeHotKey> m_chordStart;
    struct LastFind {
        QString text;
        bool matchCase = false;
        bool wholeWord = false;
    } m_lastFind;
};

// The Windows virtual key of a Qt key, or 0 for a key the hot-key table cannot name.
int VirtualKeyOf(int qtKey);
// The hot-key modifier bits of Qt's keyboard modifiers.
uint8_t HotKeyModifiersOf(Qt::KeyboardModifiers modifiers);
