#include "builder/UPXPacker.h"

#include "builder/BuildReporter.h"
#include "builder/SetupBuilderReceiver.h"
#include "builder/ToolOutcome.h"
#include "common/DirectoryManager.h"
#include "common/MappedFile.h"
#include "common/PEImage.h"
#include "common/QNExecute.h"
#include "platform/FileFind.h"

namespace {
constexpr int kDataFolder = 12;

// What is wrong with the packed file, as the rest of a sentence, or empty when it is a whole
// program for MACHINE.
std::string PackedImageFault(const std::string& executable, uint16_t machine) {
    CMappedFile file;
    if (const int status = file.Open(executable); status != CMappedFile::kMapped)
        return std::string("left no whole program image: ") +
               (status == CMappedFile::kCannotOpen ? "the file cannot be opened" : "the file cannot be read");
    if (std::string fault = CPEImage::WholeImageFault(file.GetView(), file.GetSize()); !fault.empty())
        return "left no whole program image: " + fault;
    if (std::string fault = CPEImage::ProgramFault(file.GetView(), file.GetSize(), machine); !fault.empty())
        return "left another program than the engine: " + fault;
    return {};
}

} // namespace

std::string CUPXPacker::PackerPath() {
    return GetProgramFolder(kDataFolder) + "/upx.exe";
}

int CUPXPacker::PackWithUPX(const std::string& executable, uint16_t machine) {
    const std::string packer = PackerPath();
    if (!FileExists(packer)) {
        m_reporter->ReportError("Error UPX executable not found.", kErrNotFound);
        return kErrNotFound;
    }
    CSetupBuilderReceiver receiver(m_reporter);
    uint32_t exitCode = 0;
    int result = CQNExecute().Execute(receiver, packer, "--best " + QuoteWindowsArgument(executable), "", &exitCode,
                                      nullptr);
    // A packer can end well and still leave its output empty, cut short, or another program in
    // its place: the engine is used only as a whole program of the launcher's machine.
    const std::string fault = result == 0 && exitCode == 0 ? PackedImageFault(executable, machine) : std::string();
    if (result != 0 || exitCode != 0 || !fault.empty()) {
        // The packer says why on its last line, on standard error when it wrote there.
        std::vector<std::string> lines = receiver.LastLines(true, 1);
        if (lines.empty())
            lines = receiver.LastLines(false, 1);
        const std::string last = lines.empty() ? std::string() : ToolLineAsText(lines.front());
        const std::string left = fault.empty() ? std::string() : ", but " + fault;
        m_reporter->ReportError("Error UPX compression failed - " + std::to_string(result) + " (" +
                                    std::to_string(exitCode) + "): " + packer + ToolEnding(result, exitCode) +
                                    " packing " + executable + left +
                                    (last.empty() ? "; it wrote nothing" : "; its last line: \"" + last + "\""),
                                kErrFailed);
        return kErrFailed;
    }
    return 0;
}
