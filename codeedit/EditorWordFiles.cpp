/*
 * Reads both kinds of word file through ReadWordFile, which differs between them only in the root,
 * item and detail element names.
 */
#include "codeedit/EditorWordFiles.h"

#include "common/QNXMLDocument.h"

namespace {

std::vector<CQNCodeEditOb> ReadWordFile(const std::string& path, const char* root, const char* item,
                                        const char* detail) {
    std::vector<CQNCodeEditOb> words;
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !doc.FindElement(root))
        return words;
    while (doc.FindChildElement(item)) {
        doc.EnterElement();
        // An entry without a Name is skipped, but its element is still left below so the search
        // continues among its siblings.
        if (doc.FindChildElement("Name")) {
            const std::string name = doc.GetChildElementText();
            // The detail may stand before the Name, so its search starts again at the first child.
            doc.ResetChildPosition();
            const bool hasDetail = doc.FindChildElement(detail);
            words.push_back({name, hasDetail ? name + "=" + doc.GetChildElementText() : name});
        }
        doc.LeaveElement();
    }
    return words;
}

} // namespace

std::vector<CQNCodeEditOb> ReadConstantsFile(const std::string& path) {
    return ReadWordFile(path, "Constants", "Constant", "Value");
}

std::vector<CQNCodeEditOb> ReadGlobalVariablesFile(const std::string& path) {
    return ReadWordFile(path, "Globals", "GlobalVar", "Hint");
}
