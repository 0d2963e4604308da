// The code editor's completion on QScintilla: the code list and member lists are user lists
// with an image per kind (action, constant, global variable), argument tips and suggestions
// are call tips.
#include "actions/ActionTemplate.h"
#include "codeedit/CodeCommands.h"
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "platform/TextCase.h"
#include "platform/qt/QtText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

namespace {

// User-list ids and the image ids of the three entry kinds (action 0, constant 1, variable 2).
constexpr int kCodeListId = 1;
constexpr int kImageBase = 1;

bool InCommentOrString(CodeTokenKind kind) {
    return kind == CMTOKEN_LINECOMMENT || kind == CMTOKEN_BLOCKCOMMENT || kind == CMTOKEN_STRING;
}

// The period counts as part of an identifier so that a typed "object.member" is one word. The cast
// is needed because isalnum is undefined for negative char values.
bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

QPixmap KindImage(int kind) {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    switch (kind) {
    case 0:  // action: a purple block
        painter.setBrush(QColor(128, 64, 160));
        painter.drawRect(3, 3, 10, 10);
        break;
    case 1: {  // constant: a blue diamond
        painter.setBrush(QColor(32, 96, 200));
        const QPointF diamond[] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
        painter.drawPolygon(diamond, 4);
        break;
    }
    default:  // global variable: a teal disc
        painter.setBrush(QColor(0, 140, 130));
        painter.drawEllipse(3, 3, 10, 10);
        break;
    }
    return image;
}

} // namespace

void CQNCodeEditorWnd::SetUpCompletion() {
    // The tips and lists are the editor's own, not QScintilla's.
    setAutoCompletionSource(QsciScintilla::AcsNone);
    setCallTipsStyle(QsciScintilla::CallTipsNone);
    // Kinds 0 to 2 get image ids 1 to 3, the numbers ShowCodeList appends to its entries.
    for (int kind = 0; kind < 3; ++kind)
        registerImage(kImageBase + kind, KindImage(kind));
    connect(this, &QsciScintilla::userListActivated, this, [this](int id, const QString& text) {
        if (id == kCodeListId)
            OnCodeListChosen(text);
    });
    // A list closed without a choice must end member mode, or the next code list would still offer
    // the old object's members.
    connect(this, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, [this] {
        m_memberListMode = false;
        m_listEntries.clear();
    });
    connect(this, &QsciScintillaBase::SCN_AUTOCSELECTIONCHANGE, this,
            [this](const char* selection, int, int) { OnCodeListSelectionChanged(selection); });
}

// Takes in the identifier on both sides of the caret, starting from the character before it; the
// end column is exclusive. An empty line gives back the selection as it is.
CCodeRange CQNCodeEditorWnd::GetWordRangeAtCaret() {
    CCodeRange range = GetSel(true);
    const std::string line = GetLineText(range.end.line);
    if (line.empty())
        return range;
    const int end = FindIdentifierEnd(line, range.end.column - 1);
    const int start = FindIdentifierStart(line, end - 1);
    range.start = {range.end.line, std::max(start, 0)};
    range.end = {range.end.line, end};
    return range;
}

// Unlike GetWordRangeAtCaret this stops at the caret, so a choice from the code list replaces only
// what was typed before it.
void CQNCodeEditorWnd::SelectWordBeforeCaret() {
    const CTextPosition caret = GetSel(true).end;
    const std::string line = GetLineText(caret.line);
    if (line.empty())
        return;
    // The identifier that ends right before the caret; none leaves the caret alone.
    int start = caret.column > 0 ? FindIdentifierStart(line, caret.column - 1) : caret.column;
    if (start < 0 || start > caret.column)
        start = caret.column;
    SetSel({{caret.line, start}, caret});
}

std::string CQNCodeEditorWnd::GetCallNameBeforeParen(bool onlyActions) {
    const CTextPosition caret = GetSel(true).end;
    const std::string line = GetLineText(caret.line);
    const std::string word = WordBeforeParen(line, caret.column);
    if (word.empty())
        return word;
    // Also moves the start of the argument tip: UpdateCodeTip counts arguments from this line and
    // closes the tip when the caret goes before this position. It is set before the name is
    // checked against the actions.
    m_tipStart = caret;
    return onlyActions ? m_completion.FindEnabledAction(word) : word;
}

// Answers true when the key is used up here; otherwise keyPressEvent hands it to the control.
bool CQNCodeEditorWnd::OnCompletionKey(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ControlModifier);
    const bool ctrlSpace = event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier);
    if ((tab || ctrlSpace) && m_suggestionMode) {
        // The whole word is replaced, not just completed: with "Fil" starting at column 4 and a
        // suggestion of 9 characters the caret ends at column 13.
        SetSel(GetWordRangeAtCaret());
        const CCodeRange sel = GetSel(true);
        ReplaceSel(m_suggestion);
        const CTextPosition caret{sel.start.line, sel.start.column + int(m_suggestion.size())};
        SetSel({caret, caret});
        m_suggestionMode = false;
        m_listJustAccepted = false;
        CloseCodeTip();
        UpdateHelpLine();
        return true;
    }
    if ((tab || ctrlSpace) && m_listJustAccepted) {
        m_listJustAccepted = false;
        UpdateHelpLine();
        return true;
    }
    // Closes the member list but still answers false, so the key goes on to move or delete in the
    // text.
    if (m_memberListMode && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Left)) {
        m_listJustAccepted = false;
        m_memberListMode = false;
        cancelList();
    }
    return false;
}

// Runs after the character is in the text, so the word read below already contains it.
void CQNCodeEditorWnd::OnCharTyped(char c) {
    m_listJustAccepted = false;
    if (c == '(' || c == ')') {
        if (c == ')' || m_suggestionMode) {
            m_suggestionMode = false;
            CloseCodeTip();
        }
        ExecuteCmd(CMD_CODETIP);
    }
    // A suggestion belongs to the word as it stood before this character, so it is dropped here
    // and looked up again below.
    if (m_suggestionMode) {
        m_suggestionMode = false;
        CloseCodeTip();
    }
    const CCodeRange range = GetWordRangeAtCaret();
    const std::string line = GetLineText(range.end.line);
    // An empty or out-of-bounds range gives an empty word, which keeps substr within the line and
    // rules out a suggestion.
    const std::string word =
        range.start.line == range.end.line && range.end.column <= int(line.size()) && range.start.column < range.end.column
            ? line.substr(size_t(range.start.column), size_t(range.end.column - range.start.column))
            : std::string();
    if (c == '.') {
        m_memberNames = m_completion.BuildMemberList(word);
        if (!m_memberNames.empty()) {
            // Set before the command so that ShowCodeList uses the members just collected instead
            // of looking for an object itself.
            m_memberListMode = true;
            ExecuteCmd(CMD_CODELIST);
        }
    }
    std::string suggestion;
    // No suggestion appears while a list is open, inside a comment or string, or when it would
    // equal what is already typed.
    if (!word.empty() && IsIdentifierChar(word.back()) && !isListActive() && !InCommentOrString(GetCurrentToken()) &&
        m_completion.FindSuggestion(word, suggestion) && suggestion != word) {
        m_suggestion = suggestion;
        m_suggestionMode = true;
        ExecuteCmd(CMD_CODETIP);
    }
    UpdateCodeTip();
    UpdateHelpLine();
}

// The result goes back through OnNotify: 1 when a list was shown, 0 when the caret is in a comment
// or string or there is nothing to list.
int CQNCodeEditorWnd::ShowCodeList() {
    if (InCommentOrString(GetCurrentToken()))
        return 0;
    const CTextPosition caret = GetSel(true).end;
    if (!m_memberListMode) {
        const std::string line = GetLineText(caret.line);
        const std::string before = line.substr(0, size_t(std::clamp(caret.column, 0, int(line.size()))));
        const int start = before.empty() ? -1 : FindIdentifierStart(before, int(before.size()) - 1);
        if (start >= 0 && start < int(before.size())) {
            m_memberNames = m_completion.BuildMemberList(before.substr(size_t(start)));
            m_memberListMode = !m_memberNames.empty();
        }
    }
    // The two vectors run in parallel: CodeListEntryTip uses an entry's index to find its kind, so
    // both must be filled together.
    m_listEntries.clear();
    m_listKinds.clear();
    if (m_memberListMode) {
        // Each member goes to the top of the list in turn.
        m_listEntries.assign(m_memberNames.rbegin(), m_memberNames.rend());
        m_listKinds.assign(m_listEntries.size(), 0);
    } else {
        for (const auto& definition : m_completion.GetActionTemplates()) {
            m_listEntries.push_back(definition->m_strName);
            m_listKinds.push_back(0);
        }
        for (const CQNCodeEditOb& constant : m_completion.GetConstants()) {
            m_listEntries.push_back(constant.m_strName);
            m_listKinds.push_back(1);
        }
        for (const CQNCodeEditOb& global : m_completion.GetGlobalVariables()) {
            m_listEntries.push_back(global.m_strName);
            m_listKinds.push_back(2);
        }
    }
    if (m_listEntries.empty())
        return 0;
    QStringList items;
    // QScintilla reads the number after "?" as a registered image id, so a constant named Foo
    // becomes "Foo?2".
    for (size_t i = 0; i < m_listEntries.size(); ++i)
        items << ToQt(m_listEntries[i]) + "?" + QString::number(kImageBase + m_listKinds[i]);
    // The entries are not sorted; without custom order Scintilla would take them as sorted and its
    // lookup by prefix could miss entries.
    SendScintilla(SCI_AUTOCSETORDER, long(SC_ORDER_CUSTOM));
    showUserList(kCodeListId, items);
    // The first entry that begins with the word before the caret, letter case aside (for a
    // member list, with what was typed after the object's "."); a word that begins none leaves
    // the list on its first entry.
    std::string word = GetCallNameBeforeParen(false);
    // For "File.Co" only "Co" is compared. A word that ends in the period becomes empty, and the
    // test below keeps an empty word from matching the first entry.
    if (m_memberListMode)
        word = word.substr(word.rfind('.') == std::string::npos ? 0 : word.rfind('.') + 1);
    const auto match = std::find_if(m_listEntries.begin(), m_listEntries.end(), [&](const std::string& entry) {
        return !word.empty() && AsciiStartsWithNoCase(entry, word);
    });
    if (match != m_listEntries.end())
        SendScintilla(SCI_AUTOCSELECT, 0UL, match->c_str());
    return 1;
}

void CQNCodeEditorWnd::OnCodeListChosen(const QString& text) {
    std::string chosen = FromQt(text);
    // Selects the typed beginning first, so that the chosen name replaces it instead of following
    // it.
    SelectWordBeforeCaret();
    m_listJustAccepted = true;
    if (m_memberListMode) {
        m_memberListMode = false;
        const CCodeRange sel = GetSel(true);
        const std::string line = GetLineText(sel.start.line);
        const std::string selected =
            sel.start.line == sel.end.line
                ? line.substr(size_t(sel.start.column), size_t(std::max(sel.end.column - sel.start.column, 0)))
                : std::string();
        // A member entry holds only the member's name, so the object is put back: "File.Co" with
        // "Copy" chosen gives "File.Copy". Without a period in the selection one is added unless
        // the line ends in one.
        const size_t dot = selected.rfind('.');
        if (dot != std::string::npos)
            chosen = selected.substr(0, dot + 1) + chosen;
        else
            chosen = selected + (!line.empty() && line.back() == '.' ? "" : ".") + chosen;
    }
    const CCodeRange sel = GetSel(true);
    ReplaceSel(chosen);
    const CTextPosition caret{sel.start.line, sel.start.column + int(chosen.size())};
    SetSel({caret, caret});
    m_listEntries.clear();
    setFocus();
    UpdateHelpLine();
}

// The first entry of that name decides the kind. Constants have a hint only in the script editor;
// an empty result makes the caller hide the tooltip.
std::string CQNCodeEditorWnd::CodeListEntryTip(const std::string& entry) const {
    const auto at = std::find(m_listEntries.begin(), m_listEntries.end(), entry);
    if (at == m_listEntries.end())
        return std::string();
    std::string tip;
    switch (m_listKinds[size_t(at - m_listEntries.begin())]) {
    case 0:
        if (const CActionTemplate* definition = FindActionTemplate(entry))
            tip = definition->GetPrototype();
        break;
    case 1:
        if (m_host == CodeEditorHost::ScriptEditor)
            tip = m_completion.GetConstantHint(entry);
        break;
    default: tip = m_completion.GetVariableHint(entry); break;
    }
    return TruncateTipText(tip);
}

void CQNCodeEditorWnd::OnCodeListSelectionChanged(const char* selection) {
    const std::string tip = CodeListEntryTip(selection ? selection : "");
    if (tip.empty()) {
        QToolTip::hideText();
        return;
    }
    const int position = int(SendScintilla(SCI_GETCURRENTPOS));
    const QPoint at(int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, long(position))),
                    int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, long(position))));
    QToolTip::showText(viewport()->mapToGlobal(at + QPoint(220, 0)), ToQt(tip), this);
}

// A pending suggestion comes before a function tip. For the latter the word before the parenthesis
// is tried first, then the call at the caret; a name without a template leaves the present tip as
// it is.
void CQNCodeEditorWnd::ShowCodeTip() {
    if (InCommentOrString(GetCurrentToken()))
        return;
    std::string text;
    CCodeTip::Kind kind = CCodeTip::none;
    if (m_suggestionMode) {
        kind = CCodeTip::plain;
        text = m_suggestion;
    } else {
        std::string name = GetCallNameBeforeParen(true);
        if (name.empty())
            name = GetActionNameAtCaret();
        const CActionTemplate* definition = name.empty() ? nullptr : FindActionTemplate(name);
        if (!definition)
            return;
        kind = CCodeTip::function;
        text = definition->GetPrototype();
        m_tipFunction = name;
    }
    m_tip = {kind, text, 0, 0};
    const bool suggestion = kind == CCodeTip::plain;
    // Scintilla colours are written blue, green, red, so 0xC00000 is a blue for the highlighted
    // argument.
    SendScintilla(SCI_CALLTIPSETBACK, long(suggestion ? 0x000000 : 0xFFFFFF));
    SendScintilla(SCI_CALLTIPSETFORE, long(suggestion ? 0xFFFFFF : 0x000000));
    SendScintilla(SCI_CALLTIPSETFOREHLT, long(0xC00000));
    // The bytes must be in the document's own encoding, since Scintilla reads the tip in the
    // document's code page.
    const QByteArray bytes = isUtf8() ? ToQt(text).toUtf8() : QByteArray::fromStdString(text);
    SendScintilla(SCI_CALLTIPSHOW, SendScintilla(SCI_GETCURRENTPOS), bytes.constData());
    if (kind == CCodeTip::function)
        UpdateCodeTip();
}

void CQNCodeEditorWnd::UpdateCodeTip() {
    if (m_tip.kind == CCodeTip::none || m_suggestionMode)
        return;
    // Scintilla may have closed the tip by itself; m_tip is then cleared to match.
    if (m_tip.kind != CCodeTip::function || !SendScintilla(SCI_CALLTIPACTIVE)) {
        CloseCodeTip();
        return;
    }
    const CTextPosition caret = GetSel(true).end;
    if (caret.line < m_tipStart.line || (caret.line == m_tipStart.line && caret.column < m_tipStart.column)) {
        CloseCodeTip();
        return;
    }
    std::vector<std::string> lines;
    // A call may run over several lines, so the argument is counted over the lines from the tip's
    // start to the caret.
    for (int line = m_tipStart.line; line <= caret.line; ++line)
        lines.push_back(GetLineText(line));
    const int argument = GetCurrentArgumentIndex(lines, caret.column);
    const CActionTemplate* definition = FindActionTemplate(m_tipFunction);
    if (argument < 0 || !definition) {
        CloseCodeTip();
        return;
    }
    int start = 0, length = 0;
    // A span starting at 10 with length 6 is highlighted from 10 to 16, the end being exclusive.
    ArgumentSpanOfPrototype(*definition, argument, start, length);
    m_tip.highlightStart = start;
    m_tip.highlightEnd = start + length;
    SendScintilla(SCI_CALLTIPSETHLT, long(start), long(start + length));
}

void CQNCodeEditorWnd::CloseCodeTip() {
    if (SendScintilla(SCI_CALLTIPACTIVE))
        SendScintilla(SCI_CALLTIPCANCEL);
    m_tip = CCodeTip();
}
