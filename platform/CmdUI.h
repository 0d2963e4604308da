// What an update handler sets for one command id before a menu, toolbar or accelerator shows
// or runs it: enabled, check mark (0 off, 1 on, 2 indeterminate) and, when changed, the text.
#pragma once

#include <optional>
#include <string>

class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}

    void Enable(bool enabled = true) { m_bEnabled = enabled; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const std::string& text) { m_strText = text; }

    const int m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    std::optional<std::string> m_strText;
};
