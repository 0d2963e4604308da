// One combo box of a Combo Boxes screen as its property page holds it while the page is open:
// the working copy that the page's list shows, the clipboard carries and undo snapshots keep.
// The text fields hold message IDs of the screen's message tables, not the texts themselves.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;

class CComboElement : public CObject {
    VRK_DECLARE_SERIAL(CComboElement)
public:
    void Serialize(CArchive& ar) override;
    // Adds a ComboBox element as the next child; always 1.
    int WriteXML(CXMLOutput out) const;
    // Reads the document's current child when it is a ComboBox element (1); 0, reading
    // nothing, when the child has another name. A missing field keeps its value.
    int ReadXML(CQNXMLDocument& doc);

    // The slot of the combo box on its screen, from 0; -99 while it has none.
    int m_nID = -99;
    uint8_t m_bEnabled = 0;
    uint8_t m_bVisible = 0;
    uint8_t m_bSorted = 0;
    std::string m_strCaption;
    // The session variable that receives the choice.
    std::string m_strVariable;
    std::string m_strDefaultText;
    std::string m_strItems;
    int m_nLines = 0;
    int m_nComboType = 0;
};
