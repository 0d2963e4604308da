/*
 * Sets a manifest in an executable by working on a copy in memory: both files are read whole, the
 * resource is put into the image, and the executable on disk is replaced as the last step. A
 * failed step stores its code and ends the work; success leaves the previous code standing.
 */
#include "common/ManifestInjection.h"

#include "common/PEImage.h"
#include "platform/AtomicWrite.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"

#include <cerrno>
#include <vector>

namespace {

constexpr uint32_t kErrorBadExeFormat = 193;

// The system error codes that the build log shows, in the numbering of its messages.
uint32_t ErrorCode(int err) {
    switch (err) {
    case ENOENT: return 2;
    case EACCES:
    case EPERM:
    case EROFS: return 5;
    case ENOMEM: return 8;
    case ENOSPC: return 112;
    default: return uint32_t(err);
    }
}

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    std::string reason;
    return ReadRegularFile(path, bytes, reason);
}

} // namespace

bool CManifestInjection::Inject(const std::string& executable, const std::string& manifest) {
    if (!FileExists(executable) || !FileExists(manifest))
        return false;
    CPEImage::Resource resource;
    resource.type = CPEImage::ResourceId::Number(kManifestType);
    resource.name = CPEImage::ResourceId::Number(kManifestId);
    resource.language = kLanguage;
    // Cleared so that a value left over from an earlier call is not reported; a read that fails
    // without setting errno counts as EIO.
    errno = 0;
    if (!ReadAll(manifest, resource.data)) {
        m_lastError = ErrorCode(errno ? errno : EIO);
        return false;
    }
    std::vector<uint8_t> image;
    errno = 0;
    if (!ReadAll(executable, image)) {
        m_lastError = ErrorCode(errno ? errno : EIO);
        return false;
    }
    if (!CPEImage::SetResource(image, resource)) {
        m_lastError = kErrorBadExeFormat;
        return false;
    }
    // A result other than 0 is the errno value of the failed save.
    if (int err = vrk::WriteFileAtomic(executable, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()))) {
        m_lastError = ErrorCode(err);
        return false;
    }
    return true;
}
