// What a build ships, read back before it takes the final names: the tools the build runs (the
// packer, the signing tool) can end well and still hand back the wrong thing, and the old set
// must then stay where it is. The setup is read through the descriptor that wrote it and the
// segments by the staged names the build holds, so nothing put in the output folder since is read
// in their place.
#include "builder/SetupArchive.h"

#include "builder/SetupBuilderBase.h"
#include "builder/TargetNames.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "common/PEExecutable.h"
#include "common/PEImage.h"
#include "platform/FileDescriptor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// How much of the setup is read to know the launcher's headers.
constexpr size_t kLauncherHeadersRead = size_t(1) << 20;

} // namespace

int CSetupArchive::ReadBackOutput() {
    if (m_outputFiles.empty() || m_setupFd < 0 || !m_pBuilder)
        return 0;
    const OutputFile& setup = m_outputFiles.front();
    const CVRK7BuildSettings* settings = m_pBuilder->GetBuildSettings();
    const CBuildConfig* config = settings ? settings->m_pBuildConfig : nullptr;
    // A setup the signing tool gave back is that tool's: the failure names it.
    const std::string signer =
        config && config->CodeSigning.CodeSignSetups ? config->CodeSigning.CodeSignLocation : std::string();
    auto fail = [&](const OutputFile& file, const std::string& why) {
        m_pBuilder->ReportError("Error adding file to archive: " + file.final + " (" + file.staged +
                                    ") (read back before it is put in place, " + why +
                                    (signer.empty() || &file != &setup
                                         ? std::string()
                                         : "; the code signing tool " + signer + " wrote it last") +
                                    "); the old setup stays",
                                kErrAddFile);
        return kErrAddFile;
    };

    struct stat status {};
    if (::fstat(m_setupFd, &status) != 0)
        return fail(setup, "the setup cannot be read (" + std::string(std::strerror(errno)) + ")");
    std::vector<uint8_t> start(size_t(std::min<uint64_t>(uint64_t(status.st_size), kLauncherHeadersRead)));
    const ssize_t read = ReadFullAt(m_setupFd, start.data(), start.size(), 0);
    if (read < 0)
        return fail(setup, "the setup cannot be read (" + std::string(std::strerror(errno)) + ")");
    start.resize(size_t(read));
    uint16_t machine = 0;
    if (CPEExecutable launcher; launcher.Open(m_strLauncherPath) == CExecutableFile::kNoError)
        machine = launcher.GetImage().Machine();
    if (const std::string fault = CPEImage::ProgramFault(start.data(), start.size(), machine); !fault.empty())
        return fail(setup, "the setup is no program of the launcher's: " + fault);
    const std::optional<SetupShape> shape = ReadSetupShape(m_setupFd);
    if (!shape)
        return fail(setup, "the setup's head cannot be read where the build put it");

    // Every segment but the last is as long as the first file; together they carry what the
    // head says. (A configuration this program cannot read gives no total: then only the
    // segments' lengths are held to the head's first file.)
    const uint64_t first = shape->firstFileSize;
    const size_t written = m_outputFiles.size() - 1;
    if (!shape->segmented && written != 0)
        return fail(setup, "its head says it has no segments, and the build wrote " + std::to_string(written));
    // The data past the first file, where the head gives the total.
    const bool totalKnown = shape->total.has_value();
    const uint64_t rest = totalKnown && *shape->total > first ? *shape->total - first : 0;
    if (!shape->segmented && rest != 0)
        return fail(setup, "its head says it carries " + std::to_string(*shape->total) + " bytes, and it holds " +
                               std::to_string(first));
    const uint64_t segments = totalKnown && first != 0 ? (rest + first - 1) / first : written;
    if (written != segments)
        return fail(setup, "its head says it has " + std::to_string(segments) + " segments, and the build wrote " +
                               std::to_string(written));
    for (size_t i = 1; i < m_outputFiles.size(); ++i) {
        const OutputFile& segment = m_outputFiles[i];
        // A staged name that holds another file now is refused by name when the set is put in
        // place.
        if (!StagedIsOwn(segment))
            continue;
        const std::optional<CFileStamp> stamp = m_outFolder.StampOf(FileNameOf(segment.staged));
        if (!stamp)
            continue;
        const uint64_t size = uint64_t(stamp->size);
        const bool last = i == m_outputFiles.size() - 1;
        // The last segment's length is known only where the head gives the total.
        const bool known = !last || totalKnown;
        const uint64_t expected = !last ? first : rest - (segments - 1) * first;
        if (known ? size != expected : size == 0 || size > first)
            return fail(segment, "the segment holds " + std::to_string(size) + " bytes where the setup's head says " +
                                     (known ? std::to_string(expected) : "1 to " + std::to_string(first)));
    }
    return 0;
}
