// The XML form shared by the screen pages' element records: one element named after the kind
// of record, its children the record's fields in table order.
#pragma once

#include "common/QNXMLDocument.h"
#include "common/XMLOutput.h"
#include "model/base/FieldTable.h"

// Adds the record's element as the next child of the current element; always 1.
template <class R>
int WriteElementXML(CXMLOutput out, const char* element, const CFieldTable<R>& fields,
                    const R& record) {
    out.Open(element);
    fields.WriteXML(out, record);
    out.Close();
    return 1;
}

// Reads the document's current child when it has the element's name (1); 0, reading nothing,
// when it has another. The caller must stand on the parent: a document positioned on the
// element itself is read as having the wrong name.
template <class R>
int ReadElementXML(CQNXMLDocument& doc, const char* element, const CFieldTable<R>& fields,
                   R& record) {
    if (doc.GetChildElementName() != element)
        return 0;
    doc.EnterElement();
    fields.ReadXML(doc, record);
    doc.LeaveElement();
    return 1;
}
