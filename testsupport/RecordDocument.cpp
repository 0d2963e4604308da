/*
 * Builds a small document around a record's XML and lists child names by moving the document's own
 * child position.
 */
#include "testsupport/RecordDocument.h"

CQNXMLDocument RecordDoc(const std::string& inner) {
    CQNXMLDocument doc("<Rec>" + inner + "</Rec>");
    doc.FindElement("Rec");
    return doc;
}

std::vector<std::string> ChildNames(CQNXMLDocument& doc) {
    std::vector<std::string> names;
    // Earlier searches may have moved the position; the walk must start at the first child.
    doc.ResetChildPosition();
    while (doc.FindChildElement())
        names.push_back(doc.GetChildElementName());
    return names;
}
