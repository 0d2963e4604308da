// Feeds arbitrary bytes to the code preferences reader as the text of "_codeprefs.xml". Besides
// memory errors it traps when a hot-key buffer the table accepts does not write back as the
// same bytes.
#include "codeedit/CodeHotKeys.h"
#include "codeedit/CodePreferences.h"
#include "common/QNXMLDocument.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQNXMLDocument xml(std::string(reinterpret_cast<const char*>(data), size));
    CCodePreferences prefs;
    ReadCodePreferences(xml, prefs);
    for (const std::string* buffer : {prefs.hotKeys ? &*prefs.hotKeys : nullptr,
                                      prefs.macros[0] ? &*prefs.macros[0] : nullptr}) {
        if (!buffer)
            continue;
        CCodeHotKeyTable table;
        if (table.FromBuffer(*buffer) && table.ToBuffer() != *buffer)
            std::abort();
    }
    return 0;
}
