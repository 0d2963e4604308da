// One thing that happened to a control of a previewed screen: which control, what happened
// and named values, handed to the screen's OnCtrlMessage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Message IDs of the preview.
enum : int {
    CTRLMSG_CLICKED = 110,
    CTRLMSG_TEXT_CHANGED = 115,
    CTRLMSG_SELECTION_CHANGED = 130,
    CTRLMSG_TREE_CHECK_CHANGED = 135,
    CTRLMSG_TIMER = 150,
    CTRLMSG_SCROLLED = 155,
    CTRLMSG_SCROLLED_TO_END = 160,
};

// Kinds of a detail: how its value stands in generated script.
enum : uint8_t { CTRLMSG_DETAIL_TEXT = 0, CTRLMSG_DETAIL_BOOLEAN = 1, CTRLMSG_DETAIL_NUMBER = 2 };

class CScreenCtrlMsgDetail {
public:
    CScreenCtrlMsgDetail() = default;
    CScreenCtrlMsgDetail(uint8_t kind, std::string name, std::string value)
        : m_nKind(kind), m_strName(std::move(name)), m_strValue(std::move(value)) {}
    virtual ~CScreenCtrlMsgDetail() = default;

    uint8_t m_nKind = CTRLMSG_DETAIL_TEXT;
    std::string m_strName;
    // "true"/"false" for booleans, decimal for numbers; texts are escaped for a script string.
    std::string m_strValue;
};

class CScreenCtrlMsg {
public:
    CScreenCtrlMsg() = default;
    CScreenCtrlMsg(int controlID, int messageID) : m_nCtrlID(controlID), m_nMsgID(messageID) {}
    virtual ~CScreenCtrlMsg() = default;

    void AddBool(const std::string& name, bool value);
    void AddNumber(const std::string& name, int value);
    // The text is escaped for a script string here.
    void AddText(const std::string& name, const std::string& text);

    // The script lines that give the message to the event: control ID, message ID and a table
    // of the details (nil without any).
    std::string BuildScriptPrefix() const;

    int m_nHandled = 0;
    int m_nCtrlID = 0;
    int m_nMsgID = 0;
    std::vector<CScreenCtrlMsgDetail> m_details;
};
