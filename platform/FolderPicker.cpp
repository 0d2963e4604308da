#include "platform/FolderPicker.h"

#include "platform/Prompt.h"

namespace {
CFolderPicker* g_picker = nullptr;
}

CFolderPicker* CFolderPicker::Current() { return g_picker; }

CFolderPicker* CFolderPicker::Install(CFolderPicker* picker) {
    CFolderPicker* previous = g_picker;
    g_picker = picker;
    return previous;
}

int CScriptedFolderPicker::Pick(const std::string& title, const std::string& initialFolder, unsigned flags,
                                std::string& folder) {
    m_questions.push_back({title, initialFolder, flags});
    if (m_answers.empty())
        return kUserCancelled;
    folder = m_answers.front();
    m_answers.pop_front();
    return folder.empty() ? kUserCancelled : IDOK;
}
