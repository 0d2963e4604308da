// Hostile message files and language maps: reading must end with a result, never a crash, and
// a table that reads must write again and read back the same messages (an ID that could not be
// an element name would break the file it is written to).
#include "common/QNXMLDocument.h"
#include "model/base/VRKLanguageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQNXMLDocument doc;
    doc.SetDocument(std::string(reinterpret_cast<const char*>(data), size));
    if (!doc.FindElement("VRK70Messages"))
        return 0;
    CVRKLanguageFile table;
    if (!table.ReadXML(doc))
        return 0;
    CQNXMLDocument out;
    if (!table.WriteXML(out, true))
        std::abort();
    CQNXMLDocument again(out.GetDoc());
    CVRKLanguageFile back;
    if (!again.FindElement("VRK70Messages") || !back.ReadXML(again) ||
        back.m_messages.GetCount() != table.m_messages.GetCount())
        std::abort();
    for (size_t i = 0; i < table.m_messages.GetCount(); ++i)
        if (back.m_messages[i]->m_strID != table.m_messages[i]->m_strID)
            std::abort();
    return 0;
}
