// A document as a record's XML reader or writer sees it, for the tests of records that read and
// write themselves as children of their element.
#pragma once

#include "common/QNXMLDocument.h"

#include <string>
#include <vector>

// A document of one element Rec holding INNER, with Rec the current element.
CQNXMLDocument RecordDoc(const std::string& inner = std::string());

// The names of the current element's children, in document order.
std::vector<std::string> ChildNames(CQNXMLDocument& doc);
