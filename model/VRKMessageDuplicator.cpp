/*
 * Rewrites numbered messages in a screen's live tables from an earlier copy of them. Two language
 * managers, one over the copy and one over the screen, are kept on the same language, so each text
 * lands in the language it came from.
 */
#include "model/VRKMessageDuplicator.h"

#include "model/base/StaticLanguageManager.h"
#include "model/base/VRKLanguageFile.h"
#include "screens/VRKScreenBase.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string FormatID(const std::string& format, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format.c_str(), number);
    return buffer;
}

} // namespace

void CVRKMessageDuplicator::CopyScreenMessages(CQNXMLDocument& snapshot, CVRKScreenBase* screen,
                                               int32_t count, const std::vector<int32_t>& from,
                                               const std::vector<int32_t>& to,
                                               const std::vector<std::string>& idFormats) {
    if (!screen)
        return;
    // Never read past either index list, whatever count says.
    const size_t n = std::min({size_t(std::max(count, 0)), from.size(), to.size()});

    // Declared before the manager that points to it, so the list outlives its user.
    CObjectList<CVRKLanguageFile> saved;
    ReadXMLLanguages(snapshot, saved);
    CStaticLanguageManager old;
    old.SetLanguageList(&saved);

    CStaticLanguageManager& current = screen->GetLanguageManager();
    CVRKLanguageFile* const wasSelected = current.GetSelectedLanguage();
    for (const auto& table : screen->GetLanguages()) {
        const CVRKLanguageMap& language = table->m_language;
        current.SelectLanguage(language.m_nPrimary, language.m_secondary);
        old.SelectLanguage(language.m_nPrimary, language.m_secondary);
        // With from {0, 1}, to {1, 2} and the format "ID_%d", ID_2 takes the old ID_1 and ID_3 the
        // old ID_2, while ID_1 is not written.
        for (size_t i = 0; i < n; ++i)
            for (const std::string& format : idFormats)
                current.SetMessage(FormatID(format, to[i] + 1),
                                   old.GetMessage(FormatID(format, from[i] + 1)));
    }
    // The loop moves the screen's own selection, so the language selected before is put back.
    if (wasSelected)
        current.SelectLanguage(wasSelected->m_language.m_nPrimary,
                               wasSelected->m_language.m_secondary);
}
