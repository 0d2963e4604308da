#include "builder/UPXPacker.h"

#include "builder/BuildReporter.h"
#include "builder/SetupBuilderReceiver.h"
#include "common/DirectoryManager.h"
#include "common/QNExecute.h"
#include "platform/FileFind.h"

namespace {
constexpr int kDataFolder = 12;
}

std::string CUPXPacker::PackerPath() {
    return GetProgramFolder(kDataFolder) + "/upx.exe";
}

int CUPXPacker::PackWithUPX(const std::string& executable) {
    const std::string packer = PackerPath();
    if (!FileExists(packer)) {
        m_reporter->ReportError("Error UPX executable not found.", kErrNotFound);
        return kErrNotFound;
    }
    CSetupBuilderReceiver receiver(m_reporter);
    uint32_t exitCode = 0;
    int result = CQNExecute().Execute(receiver, packer, "--best " + QuoteWindowsArgument(executable), "", &exitCode,
                                      nullptr);
    if (result != 0 || exitCode != 0) {
        m_reporter->ReportError("Error UPX compression failed - " + std::to_string(result) + " (" +
                                   std::to_string(exitCode) + ")",
                               kErrFailed);
        return kErrFailed;
    }
    return 0;
}
