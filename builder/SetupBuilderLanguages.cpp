// The setup's message tables: one per project language, the default language's first. A
// language without a messages file of its own shows the default language's texts.
#include "builder/SetupBuilderBase.h"

namespace {

// Builds m_SetupLanguages from the project's m_Languages in two passes. The first finds the
// default language and loads its messages; any failure there ends the step, because the other
// languages may have to fall back on that table. The second adds a table for each language not
// marked as default, either from its own file or as a copy of the default texts.
constexpr int kErrNoDefaultLanguage = 2080;
constexpr int kErrNoDefaultMessagesFile = 2081;
constexpr int kErrReadDefaultMessages = 2082;

} // namespace

int CSetupBuilderBase::ProcessLanguages(const std::string&) {
    m_SetupLanguages.RemoveAll();
    OutputLine("Processing language modules...");

    CVRKLanguageMap* defaultLanguage = nullptr;
    for (const auto& language : m_Languages) {
        if (PumpAndPollCancelled())
            return kErrCancelled;
        if (language->m_nDefault) {
            defaultLanguage = language.get();
            break;
        }
    }
    if (!defaultLanguage) {
        ReportError("There is no default language specified for the project.", kErrNoDefaultLanguage);
        return kErrNoDefaultLanguage;
    }
    if (defaultLanguage->m_strMsgFile.empty()) {
        ReportError("Default language \"" + defaultLanguage->m_strName + "\" does not have a messages file specified.",
                    kErrNoDefaultMessagesFile);
        return kErrNoDefaultMessagesFile;
    }
    auto defaults = std::make_unique<CVRKLanguageFile>();
    std::string reason;
    if (!LoadLanguageFile(defaultLanguage->m_strMsgFile, defaults.get(), &reason)) {
        ReportError("Failed to read default messages file: " + defaultLanguage->m_strMsgFile + " (" + reason + ").",
                    kErrReadDefaultMessages);
        return kErrReadDefaultMessages;
    }
    // The default mark follows the project's setting, whatever loading the file left in this
    // field.
    defaults->m_language.m_nDefault = 1;
    // The list takes over the table from the unique_ptr. The plain pointer kept here is the source
    // of the fallback copies below, so the entry must stay in the list until the loop ends.
    const CVRKLanguageFile* defaultTable = m_SetupLanguages.AddTail(defaults.release());
    OutputLine("> Default language added: " + defaultLanguage->m_strName + " (" + defaultLanguage->m_strMsgFile + ")");

    for (const auto& language : m_Languages) {
        if (language->m_nDefault)
            continue;
        auto table = std::make_unique<CVRKLanguageFile>();
        // An empty file name and a failed load are treated alike: neither is an error, and both
        // lead to the default texts.
        if (!language->m_strMsgFile.empty() && LoadLanguageFile(language->m_strMsgFile, table.get())) {
            table->m_language.m_nDefault = 0;
            m_SetupLanguages.AddTail(table.release());
            OutputLine("> Language added: " + language->m_strName + " (" + language->m_strMsgFile + ")");
        } else {
            // A new table replaces the first one, so nothing that a failed load may have read is
            // mixed with the default texts.
            table = std::make_unique<CVRKLanguageFile>();
            CopyLanguageMap(language.get(), &table->m_language);
            // The messages are created anew because each table holds its own objects; sharing the
            // pointers would give them two owners.
            for (const auto& message : defaultTable->m_messages)
                table->m_messages.AddTail(new CVRKMessageID(message->m_strID, message->m_strText));
            table->m_language.m_nDefault = 0;
            m_SetupLanguages.AddTail(table.release());
            OutputLine("> Language added: " + language->m_strName + " (Using default language strings)");
        }
        if (PumpAndPollCancelled())
            return kErrCancelled;
    }
    return 0;
}
