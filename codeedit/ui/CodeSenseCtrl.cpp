/*
 * Wraps QScintilla as a script editor that speaks in Windows terms: virtual keys, LOGFONT-style
 * fonts, packed colours and command numbers. Languages, commands, hot keys and macros live in one
 * process-wide library shared by the editors, while text, encoding, lexer, colours and settings
 * belong to one control. A key press goes through RunHotKey to a command number and then to
 * ExecuteCmd, which edits the text itself or passes the command to the host through OnNotify.
 * Files are decoded to UTF-8 on the way in and encoded again on the way out, with the encoding
 * remembered in between. SetLanguage has to find its language already registered, and fonts and
 * colours are applied again whenever the lexer changes.
 */
#include "codeedit/ui/CodeSenseCtrl.h"

#include "codeedit/CodeCommands.h"
#include "codeedit/ui/CodeFindDlg.h"
#include "codeedit/ui/CodeSettingsDlg.h"
#include "codeedit/ui/MonospacedFace.h"
#include "common/QNTextFile.h"
#include "platform/AtomicWrite.h"
#include "platform/ByteOrder.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/qt/QtText.h"

#include <Qsci/qscilexerlua.h>
#include <Qsci/qscimacro.h>
#include <Qsci/qsciprinter.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The Lua lexer with the keywords of the registered language.
class CLuaLexer : public QsciLexerLua {
public:
    // Scintilla takes a keyword list separated by spaces, so line breaks in the registered list
    // become spaces: "if\nthen" is stored as "if then".
    explicit CLuaLexer(const CCodeLanguage& language) {
        for (char c : language.pszKeywords)
            m_keywords += c == '\n' ? ' ' : c;
    }
    // Set 1 holds the language's own keywords; the other sets stay those of QScintilla's Lua
    // lexer. The pointer is handed out, so the string behind it has to live as long as the lexer,
    // which is why it is a member.
    const char* keywords(int set) const override {
        return set == 1 ? m_keywords.c_str() : QsciLexerLua::keywords(set);
    }

private:
    std::string m_keywords;
};

// What the editors of the process share. A hot key or macro changed through one editor is changed
// for the others at once, because none of them keeps a copy.
struct Library {
    std::map<std::string, CCodeLanguage> languages;
    CCodeHotKeyTable hotKeys = CCodeHotKeyTable::Defaults();
    std::array<std::string, CCodeSenseCtrl::kMacroCount> macros;
    struct Command {
        std::string name;
        std::string description;
    };
    std::map<int, Command> commands;
};

// Built on the first call, so a registration that runs during static initialization already finds
// a complete library.
Library& TheLibrary() {
    static Library library;
    return library;
}

// A stored macro starts with these four bytes, then the length of the rest as a little-endian
// 32-bit number, then the text QsciMacro saved. A recording of 20 bytes thus makes a buffer of 28.
// The array has no terminating NUL, so its length of 4 is passed wherever it is used.
const char kMacroMagic[4] = {'V', 'K', 'M', 'C'};

// Red sits in the lowest byte, as in a Windows COLORREF, and the top byte is ignored: 0x00FF8000
// gives red 0, green 128, blue 255.
QColor ToColor(uint32_t value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }

// The QScintilla Lua styles each colour pair and font style stands for.
struct StyleGroup {
    // Index of the foreground colour. ApplyColors takes the background from the index after it, so
    // the two must stay neighbours in the colour enumeration.
    int foreground;
    int fontStyle;
    std::vector<int> styles;
};

// ApplyColors and ApplyFont both walk this table. A lexer style that is not listed here keeps the
// window background and the base font, which are set for the whole lexer before the groups.
const std::vector<StyleGroup>& StyleGroups() {
    static const std::vector<StyleGroup> groups = {
        {CC_PLAINTEXTFOREGROUND, CF_PLAINTEXT, {QsciLexerLua::Default, QsciLexerLua::Identifier}},
        {CC_NUMERICLITERALFOREGROUND, CF_NUMERICLITERAL, {QsciLexerLua::Number}},
        {CC_KEYWORDFOREGROUND, CF_KEYWORD, {QsciLexerLua::Keyword}},
        {CC_OPERATORFOREGROUND, CF_OPERATOR, {QsciLexerLua::Operator}},
        {CC_SCOPEKEYWORDFOREGROUND, CF_SCOPEKEYWORD, {QsciLexerLua::BasicFunctions}},
        {CC_COMMENTFOREGROUND, CF_COMMENT, {QsciLexerLua::Comment, QsciLexerLua::LineComment}},
        {CC_STRINGFOREGROUND, CF_STRING,
         {QsciLexerLua::String, QsciLexerLua::Character, QsciLexerLua::LiteralString, QsciLexerLua::UnclosedString}},
    };
    return groups;
}

// Names of Lua's built-in functions count as plain text here, like other identifiers, although
// they are coloured as a group of their own. Styles without a case, white space among them, give
// CMTOKEN_NONE.
CodeTokenKind TokenOfStyle(int style) {
    switch (style) {
    case QsciLexerLua::Keyword: return CMTOKEN_KEYWORD;
    case QsciLexerLua::Identifier:
    case QsciLexerLua::BasicFunctions:
    case QsciLexerLua::StringTableMathsFunctions:
    case QsciLexerLua::CoroutinesIOSystemFacilities: return CMTOKEN_TEXT;
    case QsciLexerLua::Operator: return CMTOKEN_OPERATOR;
    case QsciLexerLua::LineComment: return CMTOKEN_LINECOMMENT;
    case QsciLexerLua::Comment: return CMTOKEN_BLOCKCOMMENT;
    case QsciLexerLua::String:
    case QsciLexerLua::Character:
    case QsciLexerLua::LiteralString:
    case QsciLexerLua::UnclosedString: return CMTOKEN_STRING;
    case QsciLexerLua::Number: return CMTOKEN_NUMBER;
    default: return CMTOKEN_NONE;
    }
}

// A line's text without its line end.
QString LineWithoutEnd(const QsciScintilla& editor, int line) {
    // QScintilla returns a line together with its line end, and CR LF is two characters, hence a
    // loop below rather than a single chop.
    QString text = editor.text(line);
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

// The editor counts a line's columns in characters, a QString in UTF-16 units, of which a
// character beyond U+FFFF (an emoji) takes two.
bool IsPairAt(const QString& text, qsizetype at) {
    // The caller guarantees that the index lies inside the text; the following unit is checked
    // here, so a lone high surrogate at the end counts as one character.
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
}

// With an emoji between a and b, column 2 is index 3: one unit for the a, two for the emoji. A
// column past the end gives the text's length.
qsizetype Utf16IndexOfColumn(const QString& text, int column) {
    qsizetype at = 0;
    for (int i = 0; i < column && at < text.size(); ++i)
        at += IsPairAt(text, at) ? 2 : 1;
    return at;
}

// The way back: index 3 in that same text is column 2. An index that falls between the halves of a
// pair counts the whole character.
int ColumnOfUtf16Index(const QString& text, qsizetype index) {
    int column = 0;
    for (qsizetype at = 0; at < index && at < text.size(); ++column)
        at += IsPairAt(text, at) ? 2 : 1;
    return column;
}

}  // namespace

// Gives the Windows virtual key for a Qt key, or 0 where there is none. Letters and digits have
// the same value in both systems, and F1 to F24 are consecutive in both, so they need no table.
int VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; mapping it to the tab key lets a binding on
    // Shift+Tab match by key and modifier.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

// The line endings a text uses, by its first line break. A text without one gets CR LF, the
// endings of every script the program writes.
QsciScintilla::EolMode EolModeOf(const std::string& text) {
    // Later breaks are not looked at: a text that starts "a\nb\r\n" counts as Unix. A CR decides
    // by its neighbour, Windows if LF follows directly and Mac otherwise.
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string::npos)
        return QsciScintilla::EolWindows;
    if (text[at] == '\n')
        return QsciScintilla::EolUnix;
    return at + 1 < text.size() && text[at + 1] == '\n' ? QsciScintilla::EolWindows : QsciScintilla::EolMac;
}

// The program's own lines (templates, action calls, imports) are written with CR LF; in a text
// of other endings they take the text's.
QString WithEndingsOf(const QsciScintilla& editor, const std::string& text) {
    // Just CR LF pairs are rewritten; a lone LF or CR in the given text goes through as it is.
    const QString converted = ToQt(text);
    switch (editor.eolMode()) {
    case QsciScintilla::EolUnix: return QString(converted).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    case QsciScintilla::EolMac: return QString(converted).replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    default: return converted;
    }
}

// Builds the modifier bits in the form the hot key table stores, so that a pressed key can be
// compared with a binding directly. Other modifiers, such as the keypad flag, are dropped and do
// not stop a match.
uint8_t HotKeyModifiersOf(Qt::KeyboardModifiers modifiers) {
    uint8_t bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= HOTKEYF_SHIFT;
    if (modifiers & Qt::ControlModifier)
        bits |= HOTKEYF_CONTROL;
    if (modifiers & Qt::AltModifier)
        bits |= HOTKEYF_ALT;
    return bits;
}

CCodeSenseCtrl::CCodeSenseCtrl(QWidget* parent) : QsciScintilla(parent), m_colors(DefaultCodeColors()) {
    // The document is held as UTF-8 from here on. GetUtf8Text and LineOfOffset depend on it, since
    // they treat Scintilla's bytes and positions as UTF-8 bytes and offsets.
    setUtf8(true);
    setEolMode(EolWindows);
    setMarginType(kBookmarkMargin, SymbolMargin);
    setMarginMarkerMask(kBookmarkMargin, 1 << kBookmarkMarker);
    setMarginWidth(kBookmarkMargin, 0);
    markerDefine(Rectangle, kBookmarkMarker);
    setMarginLineNumbers(0, false);
    setMarginWidth(0, 0);
    setMarginWidth(2, 0);
    m_settings[CS_COLORSYNTAX] = 1;
    m_settings[CS_HSCROLLBAR] = 1;
    m_settings[CS_VSCROLLBAR] = 1;
    m_settings[CS_AUTOINDENTMODE] = 1;
    m_settings[CS_TABSIZE] = 4;
    m_settings[CS_DRAGDROP] = 1;
    m_settings[CS_SMOOTHSCROLLING] = 0;
    // Runs the defaults through SetSetting, so the stored values and the state of the widget agree
    // from the start. No lexer exists yet, so the colour setting takes effect later, in
    // SetLanguage.
    for (int i = 0; i < CS_COUNT; ++i)
        SetSetting(CodeSetting(i), m_settings[i]);
    // The signals are connected after the setup above, so the initial settings reach no handler.
    connect(this, &QsciScintilla::textChanged, this, [this] { Notify(CMN_CHANGE); });
    connect(this, &QsciScintilla::selectionChanged, this, [this] { Notify(CMN_SELCHANGE); });
    // Moving the caret without selecting also counts as a selection change for the host, so one
    // user action may send CMN_SELCHANGE more than once.
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this] { Notify(CMN_SELCHANGE); });
    connect(this, &QsciScintilla::modificationChanged, this, [this] { Notify(CMN_MODIFIEDCHANGE); });
    connect(this, &QsciScintilla::linesChanged, this, [this] { UpdateLineNumberMargin(); });
}

CCodeSenseCtrl::~CCodeSenseCtrl() {
    // No notification may reach this object while QScintilla takes itself apart.
    disconnect(this, nullptr, this, nullptr);
    // The lexer is a member and is destroyed before the QScintilla base class, so the base must
    // let go of it first or it would be left with a dangling pointer.
    setLexer(nullptr);
    delete m_recorder;
}

// Registering a name again replaces the entry. An editor that already uses the language keeps its
// lexer, which copied the keywords, until SetLanguage is called on it again.
void CCodeSenseCtrl::RegisterLanguage(const std::string& name, const CCodeLanguage& language) {
    TheLibrary().languages[name] = language;
}

// Numbers below CMD_USER_BASE are refused because ExecuteCmd looks at registered commands first,
// and such a number could hide a built-in command.
bool CCodeSenseCtrl::RegisterCommand(int command, const std::string& name, const std::string& description) {
    if (command < CMD_USER_BASE)
        return false;
    TheLibrary().commands[command] = {name, description};
    return true;
}

bool CCodeSenseCtrl::IsRegisteredCommand(int command) { return TheLibrary().commands.count(command) != 0; }

void CCodeSenseCtrl::RegisterHotKey(const CCodeHotKey& key, int command) { TheLibrary().hotKeys.Register(key, command); }

bool CCodeSenseCtrl::UnregisterHotKey(const CCodeHotKey& key) { return TheLibrary().hotKeys.Unregister(key); }

std::vector<CCodeHotKey> CCodeSenseCtrl::GetHotKeysForCmd(int command) {
    return TheLibrary().hotKeys.GetHotKeysForCmd(command);
}

std::string CCodeSenseCtrl::GetHotKeys() { return TheLibrary().hotKeys.ToBuffer(); }

bool CCodeSenseCtrl::SetHotKeys(const std::string& buffer) { return TheLibrary().hotKeys.FromBuffer(buffer); }

void CCodeSenseCtrl::ResetDefaultHotKeys() { TheLibrary().hotKeys = CCodeHotKeyTable::Defaults(); }

const CCodeHotKeyTable& CCodeSenseCtrl::HotKeyTable() { return TheLibrary().hotKeys; }

std::string CCodeSenseCtrl::GetMacro(int index) {
    return index >= 0 && index < kMacroCount ? TheLibrary().macros[index] : std::string();
}

// Accepts an empty buffer, which clears the slot, or one with a proper header and a body that
// QsciMacro can load. On refusal the slot keeps what it had.
bool CCodeSenseCtrl::SetMacro(int index, const std::string& buffer) {
    if (index < 0 || index >= kMacroCount || buffer.size() > kMaxMacroSize)
        return false;
    if (!buffer.empty()) {
        // The size test comes first, since reading the header and subtracting 8 both need at least
        // eight bytes. The length in the header must match the body exactly: a buffer of 28 bytes
        // has to say 20.
        if (buffer.size() < 8 || buffer.compare(0, 4, kMacroMagic, 4) != 0 ||
            ReadLE<uint32_t>(reinterpret_cast<const uint8_t*>(buffer.data()) + 4) != buffer.size() - 8)
            return false;
        // A trial load without an editor, so that a body QsciMacro cannot read is turned away when
        // it is set and not when it is played.
        QsciMacro probe(nullptr);
        if (!probe.load(QString::fromLatin1(buffer.data() + 8, qsizetype(buffer.size() - 8))))
            return false;
    }
    TheLibrary().macros[index] = buffer;
    return true;
}

// Reads and decodes without touching an editor. The encoding is settled from the raw bytes before
// decoding, so it may be filled in even when the result is false; the text counts only on true.
bool CCodeSenseCtrl::ReadScriptFile(const std::string& path, std::string& utf8,
                                    ScriptEncoding& encoding, std::string* reason) {
    std::string bytes;
    if (ReadTextFileToString(path, bytes, reason) != 0)
        return false;
    encoding = EncodingOfScript(bytes);
    CTextFileFault fault;
    if (ScriptBytesToUtf8(bytes, encoding, utf8, &fault))
        return true;
    if (reason)
        *reason = "The file holds " + TextFileFaultText(fault) + ".";
    return false;
}

bool CCodeSenseCtrl::OpenFile(const std::string& path, std::string* reason) {
    std::string utf8;
    ScriptEncoding encoding;
    if (!ReadScriptFile(path, utf8, encoding, reason))
        return false;
    // State changes only after the file was read and decoded, so a failed open leaves the current
    // text alone. The encoding is set before the text because setting the text sends change
    // notifications, and a handler may ask for it.
    m_encoding = encoding;
    m_fileOpened = true;
    SetUtf8Text(utf8);
    SetModified(false);
    return true;
}

// Replaces the whole text as one undoable step, unlike SetUtf8Text, which starts a new history. If
// a file was opened in this editor, its encoding stays in force for saving and the given one is
// ignored.
void CCodeSenseCtrl::ImportText(const std::string& utf8, ScriptEncoding encoding) {
    if (!m_fileOpened)
        m_encoding = encoding;
    setEolMode(EolModeOf(utf8));
    SendScintilla(SCI_BEGINUNDOACTION);
    // The target spans the whole document, and the replacement is passed with its length, so a NUL
    // inside it does not cut it short.
    SendScintilla(SCI_SETTARGETRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.c_str());
    SendScintilla(SCI_ENDUNDOACTION);
    setCursorPosition(0, 0);
}

// Takes a byte offset into the UTF-8 text, which is the same as a Scintilla position, and returns
// a line counted from zero.
int CCodeSenseCtrl::LineOfOffset(size_t offset) const {
    return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(offset)));
}

// Encodes the text for writing, asking the user when the encoding cannot hold a character. On a
// yes the caller's encoding becomes UTF-8; on any other answer the result is false and nothing has
// changed. The member encoding is left to WriteFile, because the write may still fail.
bool CCodeSenseCtrl::FileBytes(ScriptEncoding& encoding, bool copy, std::string& bytes, std::string* reason) const {
    const std::string utf8 = GetUtf8Text();
    CTextConversionFault fault;
    if (Utf8ToScriptBytes(utf8, encoding, bytes, &fault))
        return true;
    const std::string unheld = "Line " + std::to_string(LineOfOffset(fault.offset) + 1) +
                               " holds the character " + CharacterLabel(fault.character) +
                               ", which " + ScriptEncodingName(encoding) +
                               ", the encoding of this file, cannot hold.";
    const std::string question = copy ? "Save this copy as UTF-8?" : "Save the file as UTF-8 from now on?";
    if (ShowMessage(unheld + "\r\n\r\n" + question, "Save", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        if (reason)
            *reason = unheld + " Nothing was written.";
        return false;
    }
    encoding = ScriptEncoding::Utf8;
    bytes = utf8;
    return true;
}

bool CCodeSenseCtrl::WriteFile(const std::string& path, bool copy, std::string* reason, const vrk::CSavedFile* expected,
                               vrk::CSavedFile* written) {
    // A local copy, since FileBytes may switch it to UTF-8. The member takes the new value after
    // the write has succeeded, and not for a copy, so a failed save or a saved copy leaves the
    // document's encoding and modified state alone.
    ScriptEncoding encoding = m_encoding;
    std::string bytes;
    if (!FileBytes(encoding, copy, bytes, reason))
        return false;
    if (vrk::WriteFileAtomic(path, bytes, reason, expected, written) != 0)
        return false;
    if (!copy) {
        m_encoding = encoding;
        SetModified(false);
    }
    return true;
}

bool CCodeSenseCtrl::SaveFile(const std::string& path, std::string* reason, const vrk::CSavedFile* expected,
                              vrk::CSavedFile* written) {
    return WriteFile(path, false, reason, expected, written);
}

bool CCodeSenseCtrl::SaveCopy(const std::string& path, std::string* reason) { return WriteFile(path, true, reason); }

// The length is asked for separately instead of relying on a terminator, so NUL characters inside
// the text survive. The bytes are copied at once because Scintilla's pointer holds only until the
// next change to the document.
std::string CCodeSenseCtrl::GetUtf8Text() const {
    const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    const long length = SendScintilla(SCI_GETLENGTH);
    return data ? std::string(data, size_t(length)) : std::string();
}

// Gives the text in the file's encoding without asking the user anything. If a character does not
// fit, the result is that of GetText instead; WriteFile goes through FileBytes, which asks.
std::string CCodeSenseCtrl::GetScriptBytes() const {
    std::string bytes;
    if (Utf8ToScriptBytes(GetUtf8Text(), m_encoding, bytes))
        return bytes;
    return GetText();
}

std::string CCodeSenseCtrl::GetText() const {
    const std::string utf8 = GetUtf8Text();
    return FromQt(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

// Unlike GetText, this reports a character the 8-bit text cannot hold instead of converting
// regardless. Both output pointers may be null, and the line is counted from zero.
bool CCodeSenseCtrl::GetExactText(std::string& text, char32_t* unheld, int* line) const {
    const std::string utf8 = GetUtf8Text();
    CTextConversionFault fault;
    if (Utf8ToText(utf8, text, &fault))
        return true;
    if (unheld)
        *unheld = fault.character;
    if (line)
        *line = LineOfOffset(fault.offset);
    return false;
}

void CCodeSenseCtrl::SetText(const std::string& text) {
    SetUtf8Text(TextToUtf8(text));
}

// Lines typed into a text keep the endings it came with: a file is saved as it was opened.
void CCodeSenseCtrl::SetUtf8Text(const std::string& utf8) {
    setEolMode(EolModeOf(utf8));
    // Given with its length, a NUL character does not end the text.
    const bool readOnly = isReadOnly();
    // Scintilla ignores changes to a read-only document, including those made by the program, so
    // the flag is lifted for the replacement and put back afterwards.
    setReadOnly(false);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.c_str());
    // Drops the history, so undo cannot bring back the text that was here before.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    setReadOnly(readOnly);
}

void CCodeSenseCtrl::InsertText(const CTextPosition& at, const std::string& text) {
    insertAt(WithEndingsOf(*this, text), at.line, at.column);
}

void CCodeSenseCtrl::AppendText(const std::string& text) { append(WithEndingsOf(*this, text)); }

// Counts UTF-16 units and includes the line ends, so an emoji counts as two. GetLineLength differs
// on both points: it counts characters and leaves the line end out.
int CCodeSenseCtrl::GetTextLength() const { return int(text().size()); }

int CCodeSenseCtrl::GetLineCount() const { return lines(); }

std::string CCodeSenseCtrl::GetLineText(int line) const {
    if (line < 0 || line >= lines())
        return std::string();
    return FromQt(LineWithoutEnd(*this, line));
}

// Returns -1 for a line that does not exist, which keeps it apart from an empty line with length
// 0.
int CCodeSenseCtrl::GetLineLength(int line) const {
    if (line < 0 || line >= lines())
        return -1;
    const QString text = LineWithoutEnd(*this, line);
    return ColumnOfUtf16Index(text, text.size());
}

// QScintilla lets a program clear its modified state but ignores a request to set it, so a
// separate mark records the latter. The host is told when the combined answer changes, not on each
// call.
void CCodeSenseCtrl::SetModified(bool modified) {
    const bool before = IsModified();
    m_modifiedMark = modified;
    if (!modified)
        setModified(false);
    if (IsModified() != before)
        Notify(CMN_MODIFIEDCHANGE);
}

void CCodeSenseCtrl::InsertTextAtCaret(const std::string& text) {
    // The text goes in ahead of the selection and does not replace it; afterwards the selection
    // collapses to the caret position worked out from the start and the inserted text.
    const CCodeRange sel = GetSel(true);
    InsertText(sel.start, text);
    const CTextPosition caret = CaretAfterInsert(sel.start, text);
    SetSel({caret, caret});
}

// The start is the anchor and the end is the caret, so a selection dragged backwards has its start
// after its end. Normalizing swaps them into text order and loses that direction.
CCodeRange CCodeSenseCtrl::GetSel(bool normalized) const {
    auto at = [this](long position) {
        CTextPosition pos;
        lineIndexFromPosition(int(position), &pos.line, &pos.column);
        return pos;
    };
    CCodeRange range{at(SendScintilla(SCI_GETANCHOR)), at(SendScintilla(SCI_GETCURRENTPOS))};
    if (normalized && (range.end.line < range.start.line ||
                       (range.end.line == range.start.line && range.end.column < range.start.column)))
        std::swap(range.start, range.end);
    return range;
}

// The end of the range becomes the caret, so a range from GetSel(false) restores the selection
// along with its direction.
void CCodeSenseCtrl::SetSel(const CCodeRange& range, bool makeVisible) {
    setSelection(range.start.line, range.start.column, range.end.line, range.end.column);
    if (makeVisible)
        ensureCursorVisible();
}

void CCodeSenseCtrl::ReplaceSel(const std::string& text) {
    replaceSelectedText(WithEndingsOf(*this, text));
}

void CCodeSenseCtrl::GoToLine(int line, bool select) {
    line = std::clamp(line, 0, std::max(0, lines() - 1));
    if (select)
        setSelection(line, 0, line, GetLineLength(line));
    else
        setCursorPosition(line, 0);
    ensureLineVisible(line);
}

CodeTokenKind CCodeSenseCtrl::GetCurrentToken() {
    if (!lexer())
        return CMTOKEN_NONE;
    // Scintilla styles text lazily, so a part that has not been shown may not be styled yet.
    // Styling up to the end first makes the style read below current.
    SendScintilla(SCI_COLOURISE, 0L, -1L);
    const long position = SendScintilla(SCI_GETCURRENTPOS);
    // The token the caret stands in or right after.
    const long probe = position > 0 ? SendScintilla(SCI_POSITIONBEFORE, position) : position;
    return TokenOfStyle(int(SendScintilla(SCI_GETSTYLEAT, probe)));
}

bool CCodeSenseCtrl::CanUndo() const { return isUndoAvailable(); }

bool CCodeSenseCtrl::CanRedo() const { return isRedoAvailable(); }

bool CCodeSenseCtrl::CanCut() const { return hasSelectedText() && !isReadOnly(); }

bool CCodeSenseCtrl::CanCopy() const { return hasSelectedText(); }

bool CCodeSenseCtrl::CanPaste() const {
    return !isReadOnly() && !QApplication::clipboard()->text().isEmpty();
}

// True means the command is known here, not that it changed something: an undo with no history
// still returns true. RunHotKey relies on this, because false lets the key be typed as usual.
// Registered commands come first, then macros, then the built-in ones.
bool CCodeSenseCtrl::ExecuteCmd(int command) {
    if (IsRegisteredCommand(command)) {
        CCodeNotify notify;
        notify.code = CMN_REGISTEREDCMD;
        notify.command = command;
        OnNotify(notify);
        return true;
    }
    // The macro commands are consecutive, so subtracting the first gives the slot, and
    // CMD_PLAYMACRO1 plays slot 0.
    if (command >= CMD_PLAYMACRO1 && command <= CMD_PLAYMACRO10) {
        PlayMacro(command - CMD_PLAYMACRO1);
        return true;
    }
    switch (command) {
    case CMD_UPPERCASESELECTION: ChangeSelectionCase(true); return true;
    case CMD_LOWERCASESELECTION: ChangeSelectionCase(false); return true;
    case CMD_UNDO: undo(); return true;
    case CMD_REDO: redo(); return true;
    case CMD_CUT: cut(); return true;
    case CMD_COPY: copy(); return true;
    case CMD_PASTE: paste(); return true;
    case CMD_SELECTALL: selectAll(); return true;
    case CMD_REPLACE: ShowFindDialog(true); return true;
    case CMD_FIND: ShowFindDialog(false); return true;
    // Repeats the search kept by SetLastFind, wrapping at the end of the text. With no earlier
    // search it opens the find dialog instead.
    case CMD_FINDNEXT:
        if (m_lastFind.text.isEmpty())
            ShowFindDialog(false);
        else
            FindNextMatch(m_lastFind.text, m_lastFind.matchCase, m_lastFind.wholeWord, true);
        return true;
    case CMD_TOGGLEWHITESPACEDISPLAY: EnableWhitespaceDisplay(!m_whitespace); return true;
    case CMD_DELETE: SendScintilla(SCI_CLEAR); return true;
    case CMD_BOOKMARKTOGGLE: {
        int line = 0, column = 0;
        getCursorPosition(&line, &column);
        if (markersAtLine(line) & (1 << kBookmarkMarker))
            markerDelete(line, kBookmarkMarker);
        else
            markerAdd(line, kBookmarkMarker);
        return true;
    }
    case CMD_BOOKMARKPREV:
    case CMD_BOOKMARKNEXT:
    case CMD_BOOKMARKJUMPTOFIRST:
    case CMD_BOOKMARKJUMPTOLAST: BookmarkJump(command); return true;
    case CMD_BOOKMARKCLEARALL: markerDeleteAll(kBookmarkMarker); return true;
    case CMD_SCROLLTOCARET: ensureCursorVisible(); return true;
    case CMD_RECORDMACRO: ToggleMacroRecording(); return true;
    case CMD_PROPERTIES:
        if (ShowPropertiesDialog())
            Notify(CMN_PROPSCHANGE);
        return true;
    case CMD_CODELIST: Notify(CMN_CODELIST); return true;
    case CMD_CODETIP: Notify(CMN_CODETIP); return true;
    default: return false;
    }
}

void CCodeSenseCtrl::ChangeSelectionCase(bool upper) {
    // By the 8-bit text's own letters: every letter keeps a partner inside U+0000-U+00FF, so
    // the text keeps its length and the selection stays where it was.
    const CCodeRange sel = GetSel(false);
    if (sel.IsEmpty())
        return;
    // Text that converts exactly goes the 8-bit way; one character that does not fit sends the
    // whole selection the Unicode way.
    if (std::string text; FromQtExact(selectedText(), text)) {
        ReplaceSel(upper ? Latin1UpperCase(text) : Latin1LowerCase(text));
    } else {
        // A letter beyond the code page takes Unicode's case and is never lost.
        QString letters = selectedText();
        for (QChar& c : letters)
            c = upper ? c.toUpper() : c.toLower();
        replaceSelectedText(letters);
    }
    // Replacing the text drops the selection, so it is set again by its old positions. They still
    // fit because both ways keep the length: QChar changes one unit into one, so the letter ß
    // stays ß and does not grow to SS.
    SetSel(sel);
}

// Searches line by line, with line ends stripped, so a needle that contains a line break finds
// nothing. On success the match is selected; on failure the selection stays as it was.
bool CCodeSenseCtrl::FindNextMatch(const QString& needle, bool matchCase, bool wholeWord, bool wrap) {
    if (needle.isEmpty())
        return false;
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // An underscore is part of a word, so a whole-word search for cat passes over my_cat.
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == '_'; };
    // Searches one line from a column; the match's first and last column, or none.
    auto search = [&](int line, int from) -> std::optional<std::pair<int, int>> {
        const QString text = LineWithoutEnd(*this, line);
        // Indexes here are UTF-16 units, columns outside are characters, hence the conversions.
        // After a rejected match the search moves on by one unit, so an overlapping match is not
        // missed. Whole word, cat in "concat cat": index 3 fails because n stands before it, index
        // 7 is taken, giving columns 7 to 10.
        for (qsizetype at = text.indexOf(needle, Utf16IndexOfColumn(text, from), sensitivity); at >= 0;
             at = text.indexOf(needle, at + 1, sensitivity)) {
            const qsizetype end = at + needle.size();
            if (!wholeWord || ((at == 0 || !isWordChar(text[at - 1])) && (end >= text.size() || !isWordChar(text[end]))))
                return std::pair(ColumnOfUtf16Index(text, at), ColumnOfUtf16Index(text, end));
        }
        return std::nullopt;
    };
    // Starting at the end of the selection makes a repeated search move past the match it selected
    // last time.
    const CTextPosition start = GetSel(true).end;
    const int count = lines();
    for (int step = 0; step <= count; ++step) {
        if (!wrap && start.line + step >= count)
            break;
        const int line = (start.line + step) % std::max(count, 1);
        const int from = step == 0 ? start.column : 0;
        const auto found = search(line, from);
        // Back on the start line after wrapping, only what lies before the start counts.
        if (found && !(step == count && found->first >= start.column)) {
            SetSel({{line, found->first}, {line, found->second}});
            return true;
        }
    }
    return false;
}

void CCodeSenseCtrl::SetLastFind(const QString& text, bool matchCase, bool wholeWord) {
    m_lastFind = {text, matchCase, wholeWord};
}

bool CCodeSenseCtrl::CanHold(const QString& text) const {
    // Only code page 1252 needs the test; with another encoding the answer is yes without looking
    // at the text.
    if (m_encoding != ScriptEncoding::CodePage1252)
        return true;
    std::string held;
    return FromQtExact(text, held);
}

void CCodeSenseCtrl::BookmarkJump(int command) {
    const std::vector<int> marks = GetBookmarks();
    if (marks.empty())
        return;
    int line = 0, column = 0;
    getCursorPosition(&line, &column);
    int target = marks.front();
    switch (command) {
    case CMD_BOOKMARKJUMPTOLAST: target = marks.back(); break;
    case CMD_BOOKMARKNEXT: {
        // Past the last one the search starts again at the top.
        const auto next = std::upper_bound(marks.begin(), marks.end(), line);
        target = next == marks.end() ? marks.front() : *next;
        break;
    }
    case CMD_BOOKMARKPREV: {
        // Finds the first mark at or after the caret, so the one before it lies strictly above the
        // caret's line. If there is none, the jump wraps to the last mark.
        const auto next = std::lower_bound(marks.begin(), marks.end(), line);
        target = next == marks.begin() ? marks.back() : *(next - 1);
        break;
    }
    default: break;
    }
    GoToLine(target);
}

// Replaces the present marks. Lines outside the text are skipped, so the text has to be loaded
// before its bookmarks are restored.
void CCodeSenseCtrl::SetBookmarks(const std::vector<int>& lines) {
    markerDeleteAll(kBookmarkMarker);
    for (int line : lines)
        if (line >= 0 && line < this->lines())
            markerAdd(line, kBookmarkMarker);
}

std::vector<int> CCodeSenseCtrl::GetBookmarks() const {
    std::vector<int> marks;
    // The search continues from the line after each hit and ends when Scintilla reports -1, which
    // also gives the ascending order BookmarkJump needs.
    for (int line = markerFindNext(0, 1 << kBookmarkMarker); line >= 0;
         line = markerFindNext(line + 1, 1 << kBookmarkMarker))
        marks.push_back(line);
    return marks;
}

int CCodeSenseCtrl::GetBookmarkCount() const { return int(GetBookmarks().size()); }

bool CCodeSenseCtrl::IsWhitespaceDisplayEnabled() const { return m_whitespace; }

void CCodeSenseCtrl::EnableWhitespaceDisplay(bool enable) {
    m_whitespace = enable;
    setWhitespaceVisibility(enable ? WsVisible : WsInvisible);
}

// The first call starts a recording, the second ends it and asks for a slot. Whether a recorder
// exists is the sign that recording is under way, so it is deleted and cleared before the dialog
// opens. Cancelling the dialog discards the recording.
void CCodeSenseCtrl::ToggleMacroRecording() {
    if (!m_recorder) {
        m_recorder = new QsciMacro(this);
        m_recorder->startRecording();
        return;
    }
    m_recorder->endRecording();
    const QByteArray recorded = m_recorder->save().toLatin1();
    delete m_recorder;
    m_recorder = nullptr;
    const int slot = ChooseMacroSlot();
    if (slot < 0 || slot >= kMacroCount)
        return;
    // Builds the layout SetMacro checks. For a recording of 20 bytes the size field is 14 00 00 00
    // in hexadecimal.
    std::string buffer(kMacroMagic, 4);
    uint8_t size[4];
    WriteLE<uint32_t>(size, uint32_t(recorded.size()));
    buffer.append(reinterpret_cast<const char*>(size), 4);
    buffer.append(recorded.constData(), size_t(recorded.size()));
    SetMacro(slot, buffer);
}

void CCodeSenseCtrl::PlayMacro(int index) {
    const std::string& buffer = TheLibrary().macros[index];
    // A buffer of eight bytes or fewer has no recording in it. Nothing plays while recording,
    // which keeps one macro from being recorded into another or into itself.
    if (buffer.size() <= 8 || m_recorder)
        return;
    QsciMacro macro(this);
    if (macro.load(QString::fromLatin1(buffer.data() + 8, qsizetype(buffer.size() - 8))))
        macro.play();
}

bool CCodeSenseCtrl::Print(int) {
    QsciPrinter printer;
    if (!ChoosePrinter(printer))
        return false;
    return printer.printRange(this) > 0;
}

bool CCodeSenseCtrl::SetLanguage(const std::string& name) {
    const auto it = TheLibrary().languages.find(name);
    if (it == TheLibrary().languages.end())
        return false;
    m_language = name;
    // The old lexer has to be detached before the assignment below destroys it.
    setLexer(nullptr);
    m_lexer = std::make_unique<CLuaLexer>(it->second);
    // With colouring switched off the lexer is still made and styled but not attached, so
    // SetSetting can attach it later without looking up the language again.
    if (m_settings[CS_COLORSYNTAX])
        setLexer(m_lexer.get());
    ApplyColors();
    ApplyFont();
    return true;
}

void CCodeSenseCtrl::SetColors(const CodeColorSet& colors) {
    m_colors = colors;
    ApplyColors();
}

// An entry equal to kDefaultCodeColor is skipped, leaving the colour that is in place. Without a
// lexer the editor's own paper and text colour are used; with one, the lexer's styles carry them.
void CCodeSenseCtrl::ApplyColors() {
    auto apply = [this](int index, auto&& setter) {
        if (m_colors[index] != kDefaultCodeColor)
            setter(ToColor(m_colors[index]));
    };
    apply(CC_LINENUMBERFOREGROUND, [this](QColor c) { setMarginsForegroundColor(c); });
    apply(CC_LINENUMBERBACKGROUND, [this](QColor c) { setMarginsBackgroundColor(c); });
    apply(CC_BOOKMARKFOREGROUND, [this](QColor c) { setMarkerForegroundColor(c, kBookmarkMarker); });
    apply(CC_BOOKMARKBACKGROUND, [this](QColor c) { setMarkerBackgroundColor(c, kBookmarkMarker); });
    apply(CC_LEFTMARGINBACKGROUND, [this](QColor c) { setMarginBackgroundColor(kBookmarkMargin, c); });
    apply(CC_HIGHLIGHTEDLINE, [this](QColor c) { setCaretLineBackgroundColor(c); });
    QsciLexer* lex = m_lexer.get();
    if (!lex) {
        apply(CC_WINDOWBACKGROUND, [this](QColor c) { setPaper(c); });
        apply(CC_PLAINTEXTFOREGROUND, [this](QColor c) { setColor(c); });
        return;
    }
    // Style -1 stands for every style of the lexer. This must come before the groups, whose own
    // backgrounds would otherwise be overwritten.
    apply(CC_WINDOWBACKGROUND, [lex](QColor c) {
        lex->setDefaultPaper(c);
        lex->setPaper(c, -1);
    });
    for (const StyleGroup& group : StyleGroups()) {
        for (int style : group.styles) {
            apply(group.foreground, [lex, style](QColor c) { lex->setColor(c, style); });
            apply(group.foreground + 1, [lex, style](QColor c) { lex->setPaper(c, style); });
        }
    }
}

void CCodeSenseCtrl::SetFontStyles(const CodeFontStyleSet& styles) {
    m_fontStyles = styles;
    ApplyFont();
}

void CCodeSenseCtrl::SetCodeFont(const CCodeFont& font) {
    m_font = font;
    ApplyFont();
}

// A point is 1/72 inch, so 16 pixels at 96 dpi are 12 points. The sign is dropped because a
// LOGFONT height may be negative, and a dpi of zero or less counts as 96.
double CCodeSenseCtrl::PointSizeOf(int height, int dpi) {
    return std::abs(height) * 72.0 / (dpi > 0 ? dpi : 96);
}

// The reverse, with the negative sign by which a LOGFONT means character height: 12 points at 96
// dpi give -16. Rounding to whole pixels makes it inexact, as 10 points give -13, which reads back
// as 9.75.
int CCodeSenseCtrl::HeightOf(double points, int dpi) {
    return -int(std::lround(points * (dpi > 0 ? dpi : 96) / 72.0));
}

// Does nothing until a font has been set. The base font goes to the whole lexer first and the
// groups then refine it, so that order matters.
void CCodeSenseCtrl::ApplyFont() {
    if (!m_font)
        return;
    QFont base(ToQt(m_font->lfFaceName));
    base.setStyleHint(QFont::TypeWriter);
    // The stored height is in pixels of the screen; the editor's styles take points.
    if (m_font->lfHeight != 0)
        base.setPointSize(std::max(1, int(std::lround(PointSizeOf(m_font->lfHeight, logicalDpiY())))));
    // A weight of 0 means no preference in a LOGFONT and becomes 400, normal. The clamp keeps
    // other values within the 1 to 1000 that QFont accepts.
    base.setWeight(QFont::Weight(std::clamp(int(m_font->lfWeight == 0 ? 400 : m_font->lfWeight), 1, 1000)));
    base.setItalic(m_font->lfItalic != 0);
    base.setUnderline(m_font->lfUnderline != 0);
    base.setStrikeOut(m_font->lfStrikeOut != 0);
    // A face this system lacks gives way to a monospaced one.
    base = WithMonospacedFace(base);
    setFont(base);
    setMarginsFont(base);
    if (QsciLexer* lex = m_lexer.get()) {
        lex->setDefaultFont(base);
        lex->setFont(base, -1);
        for (const StyleGroup& group : StyleGroups()) {
            QFont styled = base;
            const uint8_t bits = m_fontStyles[group.fontStyle];
            // Group styles only add to the base font: with a bold base, a group without the bold
            // bit is still bold.
            styled.setBold((bits & kFontStyleBold) != 0 || base.bold());
            styled.setItalic((bits & kFontStyleItalic) != 0 || base.italic());
            styled.setUnderline((bits & kFontStyleUnderline) != 0 || base.underline());
            for (int style : group.styles)
                lex->setFont(styled, style);
        }
    }
    UpdateLineNumberMargin();
}

void CCodeSenseCtrl::SetLineNumbering(const CLineNumbering& numbering) {
    m_lineNumbering = numbering;
    UpdateLineNumberMargin();
}

void CCodeSenseCtrl::UpdateLineNumberMargin() {
    setMarginLineNumbers(0, m_lineNumbering.Enabled != 0);
    if (!m_lineNumbering.Enabled) {
        setMarginWidth(0, 0);
        return;
    }
    // Wide enough for the last line's number with a digit to spare (the margin's own padding
    // takes about that), at least five digits; it widens as the text grows past 9,999 lines.
    const int digits = int(std::to_string(std::max(lines(), 1)).size());
    // The width is that of a sample string: 00000 for 120 lines, 000000 for 12,000. It is measured
    // in the margin's font, which is why ApplyFont ends by calling this method.
    setMarginWidth(0, QString(std::max(digits, 4) + 1, '0'));
}

// The value is stored first, even where the switch does nothing with it, so it can be read back
// unchanged.
void CCodeSenseCtrl::SetSetting(CodeSetting setting, int value) {
    m_settings[setting] = value;
    switch (setting) {
    case CS_COLORSYNTAX:
        // The lexer is created by SetLanguage, so before that call there is nothing to attach.
        // Attaching or detaching changes which styles are in force, so colours and font are
        // applied again.
        setLexer(value && m_lexer ? m_lexer.get() : nullptr);
        ApplyColors();
        ApplyFont();
        break;
    case CS_HSCROLLBAR: SendScintilla(SCI_SETHSCROLLBAR, long(value != 0)); break;
    case CS_VSCROLLBAR: setVerticalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff); break;
    case CS_AUTOINDENTMODE: setAutoIndent(value != 0); break;
    case CS_TABEXPAND: setIndentationsUseTabs(value == 0); break;
    case CS_TABSIZE:
        // Zero or a negative size leaves the editor at its previous tab width.
        if (value > 0)
            setTabWidth(value);
        break;
    case CS_LEFTMARGIN: setMarginWidth(kBookmarkMargin, value ? 16 : 0); break;
    case CS_COLUMNSEL: SendScintilla(SCI_SETSELECTIONMODE, long(value ? SC_SEL_RECTANGLE : SC_SEL_STREAM)); break;
    default: break;  // Kept for the preferences file; this control has no such option.
    }
}

int CCodeSenseCtrl::Notify(int code) {
    CCodeNotify notify;
    notify.code = code;
    return OnNotify(notify);
}

// The default handler ignores the notification. Its zero lets contextMenuEvent go on to the
// standard menu; a handler that shows its own menu returns something else.
int CCodeSenseCtrl::OnNotify(CCodeNotify&) { return 0; }

bool CCodeSenseCtrl::ChoosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
}

// The names count from 1 and the slots from 0, so Macro 1 is slot 0. Cancelling gives -1, which
// ToggleMacroRecording takes as a wish to drop the recording.
int CCodeSenseCtrl::ChooseMacroSlot() {
    QStringList names;
    for (int i = 1; i <= kMacroCount; ++i)
        names << tr("Macro %1").arg(i);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, tr("Record Macro"), tr("Keep the recorded macro as:"), names, 0,
                                                 false, &ok);
    return ok ? int(names.indexOf(chosen)) : -1;
}

void CCodeSenseCtrl::ShowFindDialog(bool replace) {
    CCodeFindDlg dialog(this, replace);
    dialog.DoModal();
}

bool CCodeSenseCtrl::ShowPropertiesDialog() {
    CCodeSettingsDlg dialog(this);
    return dialog.DoModal() == IDOK;
}

// Returns true when the key was used up and must not be typed. A key bound by itself wins over the
// same key as the start of a chord, since the chord is tried only after the single binding has
// failed.
bool CCodeSenseCtrl::RunHotKey(QKeyEvent* event) {
    const int virtKey = VirtualKeyOf(event->key());
    // Modifier keys pressed alone have no mapping and leave here, before the pending chord is
    // looked at. Pressing Ctrl on the way to the second key therefore does not end the chord.
    if (virtKey == 0)
        return false;
    const uint8_t modifiers = HotKeyModifiersOf(event->modifiers());
    const CCodeHotKeyTable& table = TheLibrary().hotKeys;
    if (m_chordStart) {
        CCodeHotKey chord = *m_chordStart;
        // Cleared before the command runs, so a command that opens a dialog or handles further
        // keys does not find the old chord still pending.
        m_chordStart.reset();
        chord.byModifiers2 = modifiers;
        chord.nVirtKey2 = uint8_t(virtKey);
        const int command = table.FindCommand(chord);
        if (command >= 0)
            ExecuteCmd(command);
        // A chord that binds nothing ends there: its second key is not typed.
        return true;
    }
    // A key bound to a command this editor does not have (another host's) types as usual.
    if (const int command = table.FindCommand({modifiers, uint8_t(virtKey)}); command >= 0 && ExecuteCmd(command))
        return true;
    if (table.StartsChord(modifiers, uint8_t(virtKey))) {
        m_chordStart = CCodeHotKey{modifiers, uint8_t(virtKey)};
        return true;
    }
    return false;
}

// The host hears of the key before hot keys are tried, whether or not one matches. The virtual key
// is 0 for a key without a Windows equivalent.
void CCodeSenseCtrl::keyPressEvent(QKeyEvent* event) {
    CCodeNotify notify;
    notify.code = CMN_KEYDOWN;
    notify.virtKey = VirtualKeyOf(event->key());
    OnNotify(notify);
    if (RunHotKey(event)) {
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void CCodeSenseCtrl::contextMenuEvent(QContextMenuEvent* event) {
    CCodeNotify notify;
    notify.code = CMN_RCLICK;
    notify.point = event->globalPos();
    // A result other than zero means the host dealt with the click, so the standard menu is
    // suppressed and the event ends here.
    if (OnNotify(notify) == 0)
        QsciScintilla::contextMenuEvent(event);
    else
        event->accept();
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_CodeSenseCtrl.cpp"
