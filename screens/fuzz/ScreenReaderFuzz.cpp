// Hostile screens from project files and archives: reading must end with a result or the
// archive's error, never a crash, and what was read must write again.
#include "common/QNXMLDocument.h"
#include "screens/VRKScreenBase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Controls that read only the common children and stay inside their element, as the oldest
// group boxes did: the hardest case for the reader's position.
CVRKCtrlBase* MakePlainControl() { return new CVRKCtrlBase(CTRL_TYPE_BUTTON); }

bool RegisterControls() {
    for (int type = 1; type <= 14; ++type)
        CVRKCtrlBase::RegisterType(type, &MakePlainControl);
    return true;
}

} // namespace

// The first byte chooses the form: 'X' for the Screen element, anything else for the archive.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = RegisterControls();
    (void)registered;
    if (size == 0)
        return 0;
    CVRKScreenBase screen;
    if (data[0] == 'X') {
        CQNXMLDocument doc;
        doc.SetDocument(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        doc.FindElement();
        if (screen.ReadXML(doc, 1)) {
            CQNXMLDocument out;
            out.AddElement("Screens");
            screen.WriteXML(out, 1);
        }
        return 0;
    }
    std::vector<uint8_t> bytes(data + 1, data + size);
    try {
        CArchive ar(bytes, CArchive::load);
        screen.Serialize(ar);
    } catch (const CArchiveException&) {
    }
    return 0;
}
