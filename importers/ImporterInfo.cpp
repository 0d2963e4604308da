/*
 * Opens an importer's library, calls its one exported function and closes it again, all within a
 * single call.
 */
#include "importers/ImporterInfo.h"

#include "importers/ProjectImporterInterface.h"
#include "platform/HostText.h"
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

int CImporterInfo::Convert(const std::string& input, const std::string& output,
                           CProjectImporterInterface& callback) const {
    void* library = OpenSharedLibrary(m_strDLL);
    if (!library) {
        callback.Error(("Could not load DLL: " + m_strDLL).c_str());
        return 0;
    }
    int result = 0;
    auto convert = reinterpret_cast<VRK7ImpConvertFileFunc>(dlsym(library, kImporterConvertExport));
    if (!convert)
        callback.Error(("Invalid import DLL: " + m_strDLL).c_str());
    else
        result = convert(TextToUtf8(input).c_str(), TextToUtf8(output).c_str(), &callback);
    // Only after convert has returned, since its code lives in the library; result is a plain int
    // and outlasts it.
    dlclose(library);
    return result;
}
