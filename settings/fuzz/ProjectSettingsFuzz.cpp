// Hostile project data through the readers of build configurations, global script includes
// and OS conditions. The first byte chooses the form: "x" reads the rest as a project file's
// XML, anything else as the archive form (undo snapshots, the build copy).
#include "builder/config/BuildConfigManager.h"
#include "builder/config/CertificatePassword.h"
#include "common/QNXMLDocument.h"
#include "settings/GlobalIncludeLuaFile.h"
#include "settings/OSConditionManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Passwords found in the input must not reach any real folder: a store below a file
    // can never be created.
    CCertificatePassword::SetStoreFolder("/dev/null/passwords");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const COSConditionManager osManager;
    CBuildConfigManager configs;
    CGlobalIncludeLuaFileManager includes;
    OSCondition condition;
    if (data[0] == 'x') {
        CQNXMLDocument doc(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
        if (!doc.FindElement())
            return 0;
        CCodeSigningNotices notices;
        configs.ReadXML(doc, &notices);
        osManager.ReadConditionXML(doc, condition, "9.1.5.0");
        osManager.ReadConditionXML(doc, condition, "8.0.0.0");
        CQNXMLDocument out("<Out/>");
        out.FindElement();
        configs.WriteXML(out);
        osManager.WriteConditionXML(out, condition);
        return 0;
    }
    std::vector<uint8_t> buffer(data + 1, data + size);
    try {
        CArchive ar(buffer, CArchive::load);
        configs.Serialize(ar);
        includes.Serialize(ar);
        osManager.SerializeCondition(ar, condition);
    } catch (const CArchiveException&) {
        return 0;
    }
    std::vector<uint8_t> again;
    CArchive out(again, CArchive::store);
    configs.Serialize(out);
    includes.Serialize(out);
    osManager.SerializeCondition(out, condition);
    return 0;
}
