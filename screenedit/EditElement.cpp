/*
 * Gives the edit field record its archive and XML forms from one table, kFields, whose order is
 * the order of the fields in both. Serialize, WriteXML and ReadXML only pass the record to that
 * table. StartNewRow goes through three custom functions because it is an int in memory and a byte
 * when stored.
 */
#include "screenedit/EditElement.h"

#include "screenedit/ElementXML.h"

VRK_IMPLEMENT_SERIAL(CEditElement, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

using E = CEditElement;
using Table = CFieldTable<E>;

// The start-new-row number goes into both forms as one byte.
void WriteStartNewRow(CXMLOutput out, const E& e) {
    WriteXMLByte(out, "StartNewRow", uint8_t(e.m_nStartNewRow));
}

void ReadStartNewRow(CQNXMLDocument& doc, E& e) {
    // A missing element leaves the record's number as it was.
    uint8_t value = 0;
    if (ReadXMLByte(doc, "StartNewRow", value))
        e.m_nStartNewRow = value;
}

// Runs for both directions; the number is assigned only on loading, so saving never narrows the
// record itself: 300 would be stored as 44 but stay 300 in memory.
void ExchangeStartNewRow(CArchive& ar, E& e) {
    uint8_t value = uint8_t(e.m_nStartNewRow);
    fieldtable::Exchange(ar, value);
    if (ar.IsLoading())
        e.m_nStartNewRow = value;
}

// Loading reads past the leading version: every version has the same fields.
const Table kFields = {
    Table::ArchiveVersion{1},
    {"ID", &E::m_nID},
    {"Enabled", &E::m_bEnabled},
    {"ShowButton", &E::m_bShowButton},
    {"ButtonText", &E::m_strButtonText},
    {"Visible", &E::m_bVisible},
    {"DefaultText", &E::m_strDefaultText},
    {"LabelText", &E::m_strLabelText},
    {"Mask", &E::m_strMask},
    {"Placeholder", &E::m_strPlaceholder},
    {"Variable", &E::m_strVariable},
    {"InputStyle", &E::m_nInputStyle},
    {"Alignment", &E::m_nAlignment},
    Table::Custom{WriteStartNewRow, ReadStartNewRow, ExchangeStartNewRow},
    {"Columns", &E::m_nColumns},
};

} // namespace

void CEditElement::Serialize(CArchive& ar) {
    kFields.Serialize(ar, *this);
}

int CEditElement::WriteXML(CXMLOutput out) const {
    return WriteElementXML(out, "EditField", kFields, *this);
}

int CEditElement::ReadXML(CQNXMLDocument& doc) {
    return ReadElementXML(doc, "EditField", kFields, *this);
}
