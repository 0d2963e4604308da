// For readers that leave a record of a project file out and say so: everything in its element
// counts as seen, so that the element's children are not reported once more as unknown.
#pragma once

#include <cstdint>

class CQNXMLDocument;

// Marks the element at pos and all it holds as visited (see CQNXMLDocument::TrackVisits).
void MarkLeftOutElement(CQNXMLDocument& doc, uint32_t pos);
