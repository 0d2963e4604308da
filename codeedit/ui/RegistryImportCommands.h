// The script editors' registry imports: a .REG file, or keys and values of the registry store,
// turned into Lua lines in the code editor.
#pragma once

#include "importers/registry/ImportREGFile.h"

#include <optional>
#include <string>

class CCodeSenseCtrl;
class CWorkCancel;
class QWidget;

// The REG importer's lines go in at the editor's caret.
class CCodeEditorTextSink : public CScriptTextSink {
public:
    explicit CCodeEditorTextSink(CCodeSenseCtrl& editor) : m_editor(editor) {}
    void InsertTextAtCaret(const std::string& text) override;

private:
    CCodeSenseCtrl& m_editor;
};

// Imports the file at the caret; a failure is shown ("Failed to import REG file:" and the
// reason, captioned "Error") and false returned. The lines written before it stay. What the
// import left out of the script is listed afterwards, captioned "Notice".
bool ImportREGFileIntoEditor(CCodeSenseCtrl& editor, const std::string& path, CWorkCancel* work);
// The open-file dialog for a .REG file; none when cancelled.
std::optional<std::string> ChooseREGFilePath(QWidget* parent);
// Imports the file under a working dialog with Cancel; a failure is shown as above.
bool ImportREGFileWithProgress(CCodeSenseCtrl& editor, const std::string& path, QWidget* parent);
// Import REG File: asks for the file, then imports it under a working dialog with Cancel.
void RunImportREGFileCommand(CCodeSenseCtrl& editor, QWidget* parent);
// Import Registry Values: asks for a key of the registry store and what to take from it, then
// appends the Registry statements under a working dialog with Cancel.
void RunImportRegistryValuesCommand(CCodeSenseCtrl& editor, QWidget* parent);

inline constexpr const char* kRegImportFailed = "Failed to import REG file:\r\n";
inline constexpr const char* kRegImportLeftOut =
    "These entries of the REG file were not written into the script:";
