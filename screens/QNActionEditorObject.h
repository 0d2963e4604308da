// A (kind, script constant) pair that the action editor offers for a screen, such as
// ("Button", "CTRL_BUTTON_01").
#pragma once

#include "platform/Archive.h"

#include <string>

class CQNActionEditorObject : public CObject {
    VRK_DECLARE_SERIAL(CQNActionEditorObject)
public:
    CQNActionEditorObject() = default;
    CQNActionEditorObject(const std::string& kind, const std::string& constant) : m_strKind(kind), m_strConstant(constant) {}

    std::string m_strKind;
    std::string m_strConstant;
};
