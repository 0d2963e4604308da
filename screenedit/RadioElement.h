// One radio button of a Radio Buttons screen as its property page holds it while the page is
// open: the working copy that the page's list shows, the clipboard carries and undo snapshots
// keep. The caption is the message ID of the button's label.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;

class CRadioElement : public CObject {
    VRK_DECLARE_SERIAL(CRadioElement)
public:
    void Serialize(CArchive& ar) override;
    // Adds a RadioButton element as the next child; always 1.
    int WriteXML(CXMLOutput out) const;
    // Reads the document's current child when it is a RadioButton element (1); 0, reading
    // nothing, when the child has another name. A missing field keeps its value.
    int ReadXML(CQNXMLDocument& doc);

    // The slot of the button on its screen, from 0; -99 while it has none.
    int m_nID = -99;
    uint8_t m_bEnabled = 0;
    uint8_t m_bVisible = 0;
    std::string m_strCaption;
};
