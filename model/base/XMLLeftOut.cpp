#include "model/base/XMLLeftOut.h"

#include "common/QNXMLDocument.h"

void MarkLeftOutElement(CQNXMLDocument& doc, uint32_t pos) {
    if (!pos)
        return;
    // Without recursion: a hostile file may nest deeper than the stack goes.
    uint32_t node = pos;
    for (;;) {
        doc.MarkVisited(node);
        if (const uint32_t child = doc.ElementAt(node).iElemChild) {
            node = child;
            continue;
        }
        while (node != pos && !doc.ElementAt(node).iElemNext)
            node = doc.ElementAt(node).iElemParent;
        if (node == pos)
            return;
        node = doc.ElementAt(node).iElemNext;
    }
}
