// One edit field of an Edit Fields screen (its label, its box and the optional button beside
// it) as the screen's property page holds it while the page is open: the working copy that the
// page's list shows, the clipboard carries and undo snapshots keep. The text fields hold
// message IDs of the screen's message tables, not the texts themselves.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;

class CEditElement : public CObject {
    VRK_DECLARE_SERIAL(CEditElement)
public:
    void Serialize(CArchive& ar) override;
    // Adds an EditField element as the next child; always 1.
    int WriteXML(CXMLOutput out) const;
    // Reads the document's current child when it is an EditField element (1); 0, reading
    // nothing, when the child has another name. A missing field keeps its value.
    int ReadXML(CQNXMLDocument& doc);

    // The slot of the field on its screen, from 0; -99 while it has none.
    int m_nID = -99;
    uint8_t m_bEnabled = 0;
    uint8_t m_bShowButton = 0;
    std::string m_strButtonText;
    uint8_t m_bVisible = 0;
    std::string m_strDefaultText;
    std::string m_strLabelText;
    std::string m_strMask;
    std::string m_strPlaceholder;
    // The session variable that receives the text.
    std::string m_strVariable;
    // 0 standard, 1 password, 2 input mask.
    int m_nInputStyle = 0;
    // 0 left, 1 centre, 2 right.
    int m_nAlignment = 0;
    // Held as a number, stored as one byte.
    int m_nStartNewRow = 0;
    int m_nColumns = 0;
};
