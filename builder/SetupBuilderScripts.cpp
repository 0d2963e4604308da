// The build's script steps: the global include files read into the build copy with the
// generated constants include first, and every script the setup carries (events, dependency
// scripts, include files) compiled (never run) with Lua 5.1 so that a syntax error stops the
// build with the place it was found.
#include "builder/SetupBuilderBase.h"

#include "common/DirectoryManager.h"
#include "common/LuaCompile.h"
#include "common/QNTextFile.h"
#include "common/QNXMLDocument.h"
#include "common/TextFormatting.h"
#include "platform/PathSeparators.h"

namespace {

constexpr int kControlIdsFile = 19;
constexpr int kConstantsFile = 20;
constexpr const char* kGeneratedIncludeName = "Constant Definitions";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string ChildText(CQNXMLDocument& doc, const char* name, bool& found) {
    doc.ResetChildPosition();
    found = doc.FindChildElement(name);
    return found ? doc.GetChildElementText() : std::string();
}

// Appends a "name=value;" line for each usable constant of a constants file; false when the
// file cannot be read or is no constants file.
bool AppendConstantLines(const std::string& path, std::string& script) {
    CQNXMLDocument doc;
    if (!doc.LoadFile(path))
        return false;
    doc.ResetToTop();
    if (!doc.FindElement("Constants"))
        return false;
    while (doc.FindChildElement("Constant")) {
        doc.EnterElement();
        bool hasName = false, hasValue = false;
        const std::string name = ChildText(doc, "Name", hasName);
        const std::string value = ChildText(doc, "Value", hasValue);
        doc.LeaveElement();
        if (hasName && hasValue)
            script += name + "=" + value + ";\r\n";
    }
    return true;
}

// The place a script file's error names: the file, in the bracket that the error line closes.
std::string ScriptFileLocation(const std::string& file) {
    return "[Location=\"Global Script File: " + file + "\"";
}

} // namespace

int CSetupBuilderBase::IncludeGlobalScripts() {
    OutputLine("Including global script files...");
    for (const auto& include : m_GlobalIncludes.GetFiles()) {
        const std::string path = m_GlobalIncludes.GetIncludePath(include->Filename);
        std::string text, reason;
        if (ReadTextFileToString(path, text, &reason) != 0) {
            ReportError("Failed to load global include file: " + path + " (" + reason + ")", kErrScriptInclude);
            return kErrScriptInclude;
        }
        OutputLine("> Including script file: " + WithForwardSlashes(include->Filename));
        // The setup runs every include before its first screen: one that does not compile
        // would stop the setup there, so it stops the build here, with its file and line.
        if (const int rc = ReportScriptError(text, ScriptFileLocation(path)))
            return rc;
        include->Script = std::move(text);
    }

    std::string script;
    for (const int id : {kConstantsFile, kControlIdsFile}) {
        const std::string path = GetProgramFile(id);
        if (!AppendConstantLines(path, script)) {
            ReportError("Could not locate constants file: " + path, kErrConstantsFile);
            return kErrConstantsFile;
        }
    }
    if (const int rc = ReportScriptError(script, ScriptFileLocation(kGeneratedIncludeName)))
        return rc;
    auto* generated = new CGlobalIncludeLuaFile;
    generated->Filename = kGeneratedIncludeName;
    generated->Script = script;
    m_GlobalIncludes.GetFiles().InsertAt(0, generated);
    return 0;
}

int CSetupBuilderBase::CheckScript(CObjectList<CQNEvent>* events, const std::string& location) {
    if (!events)
        return 0;
    int result = 0;
    for (const auto& event : *events) {
        if (result)
            break;
        result = ReportScriptError(event->m_strScript, "[Location=\"" + location + "\", Event \"" +
                                                           event->m_strName + "\"");
        PumpMessages();
        if (IsCancelled() && result == 0) {
            ReportError(kCancelledText, kErrCancelled);
            result = kErrCancelled;
        }
    }
    return result;
}

int CSetupBuilderBase::CheckScreenListScripts(CObjectList<CVRKScreenBase>& screens, const std::string& label) {
    int result = 0;
    for (const auto& screen : screens) {
        if (result)
            break;
        result = CheckScript(&screen->GetEvents(), label + ": " + screen->GetName());
        PumpMessages();
        if (IsCancelled() && result == 0) {
            ReportError(kCancelledText, kErrCancelled);
            result = kErrCancelled;
        }
    }
    return result;
}

int CSetupBuilderBase::ReportScriptError(const std::string& script, const std::string& location) {
    // Each check compiles in a fresh Lua state of its own and never runs the chunk.
    std::string message;
    if (CompileLuaChunk(script, location, message))
        return 0;
    int line = 0;
    std::string detail, source;
    ParseScriptError(message, script, line, detail, source);
    // Lua gives no place for a script it refuses as a whole (too many constants for one chunk):
    // its words are the detail then, never an empty pair of brackets.
    if (detail.empty() && source.empty())
        detail = message + " (Lua refused the script as a whole and names no line in it)";
    // A mark Lua does not read is named, not only the first of its bytes ("near 'ï'").
    if (line == 1 && script.starts_with(kUtf8ByteOrderMark))
        detail += " (the script starts with a UTF-8 byte-order mark, which Lua does not read: save it without one)";
    // The script's bytes are quoted: an escape sequence or a NUL in them must show as text, not
    // act on the terminal or the log that shows the error.
    ReportError("Script Error: " + EscapeControlCharacters(location) + ", Line=" + std::to_string(line) +
                    "] Error Detail: [" + EscapeControlCharacters(detail) + "] in [" +
                    EscapeControlCharacters(source) + "]",
                kErrScript);
    return kErrScript;
}
