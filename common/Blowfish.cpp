/*
 * Enciphers and deciphers whole files in chunks, replacing the destination only once the output is
 * complete. EncryptFile and DecryptFile set the key in m_ctx, transform each chunk in place and
 * write it to a temporary file, which File::Commit renames over the destination. An early return
 * leaves the removal of that file to File's destructor. m_ctx is shared by the calls of one
 * object, so a file operation also changes the key that later block and buffer calls use.
 */
#include "common/Blowfish.h"

#include "platform/ByteOrder.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/HostPath.h"
#include "platform/OpenFile.h"
#include "platform/PathMode.h"
#include "platform/RemoveFile.h"
#include "platform/RenameFile.h"
#include "platform/UniqueFile.h"

#include <nettle/blowfish.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char kSignature[10] = {'Q', 'N', 'B', 'l', 'o', 'w', 'f', 'i', 's', 'h'};
constexpr size_t kMaxKeyBytes = 72;

// nettle reads each half big-endian; the file form stores it little-endian.
void SwapHalves(uint8_t* block) {
    // Bytes 1 2 3 4 5 6 7 8 become 4 3 2 1 8 7 6 5. A second call restores them, so the same
    // function serves before and after the cipher.
    std::swap(block[0], block[3]);
    std::swap(block[1], block[2]);
    std::swap(block[4], block[7]);
    std::swap(block[5], block[6]);
}

// A bare name, or one directly under the root, counts as having its folder without a test.
// OpenError uses the answer to tell a missing file from a missing folder.
bool FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 || FolderExists(path.substr(0, slash));
}

int OpenError(int err, const std::string& path) {
    switch (err) {
    case ENOENT: return FolderOf(path) ? CBlowfish::kFileNotFound : CBlowfish::kBadPath;
    case ENOTDIR:
    case ENAMETOOLONG: return CBlowfish::kBadPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return CBlowfish::kAccessDenied;
    case ETXTBSY:
    case EBUSY: return CBlowfish::kSharingViolation;
    case ENOMEM: return CBlowfish::kOutOfMemory;
    default: return CBlowfish::kFileError;
    }
}

// An open file descriptor; a temporary destination that was never committed is removed.
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (m_fd >= 0)
            close(m_fd);
        Discard();
    }
    int fd() const { return m_fd; }
    int OpenRead(const std::string& path) {
        m_fd = OpenFile(path, EOpenFor::Reading);
        struct stat st {};
        // Opening a folder for reading can succeed, so it is refused here with the code that
        // EISDIR gets. When the open fails, fstat is skipped and errno still belongs to OpenFile.
        if (m_fd >= 0 && fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode))
            return CBlowfish::kAccessDenied;
        return m_fd < 0 ? OpenError(errno, path) : 0;
    }
    // A temporary file beside the destination, renamed over it by Commit.
    int OpenTemp(const std::string& destination) {
        // The name starts with the destination's path, so the rename stays within one folder. Mode
        // 0600 keeps unfinished content to its owner until Commit sets the final mode.
        m_fd = CreateUniqueFile(destination + ".", "", m_temp, 0600);
        if (m_fd < 0) {
            m_temp.clear();
            return OpenError(errno, destination);
        }
        return 0;
    }
    void Discard() {
        if (!m_temp.empty())
            RemoveFile(m_temp);
        m_temp.clear();
    }
    int Commit(const std::string& destination) {
        // The umask can be read only by setting it, so it is put back at once. It matters when the
        // destination gives no mode to keep: 022 then makes 0666 & ~022 = 0644.
        mode_t mask = umask(0);
        umask(mask);
        unsigned mode = 0;
        fchmod(m_fd, GetPathMode(destination, mode) ? mode_t(mode) : 0666 & ~mask);
        // A failed close can report data that was never stored, so the rename is tried only after
        // close succeeds. Either way the descriptor is spent, and m_fd becomes -1 so that the
        // destructor does not close it again.
        const int err = close(m_fd) != 0 ? errno : RenameFile(m_temp, destination);
        if (err != 0) {
            m_fd = -1;
            int rc = OpenError(err, destination);
            Discard();
            return rc;
        }
        m_fd = -1;
        m_temp.clear();
        return 0;
    }
private:
    int m_fd = -1;
    std::string m_temp;
};

} // namespace

CBlowfish::CBlowfish() : m_ctx(std::make_unique<blowfish_ctx>()) {
    // Until a key is set, the tables hold the initial ones of an empty key.
    SetKey(nullptr, 0);
}

CBlowfish::~CBlowfish() = default;

void CBlowfish::SetKey(const uint8_t* key, size_t length) {
    static const uint8_t zero = 0;
    // The schedule wraps at the key's length, which therefore cannot be 0, and key may be null
    // here, so both are replaced.
    if (length == 0) {
        key = &zero;
        length = 1;
    }
    // The schedule consumes 72 bytes, wrapping at the key's length, so a longer key is its
    // first 72 bytes. nettle's weak-key report does not change the tables it built.
    blowfish_set_key(m_ctx.get(), std::min(length, kMaxKeyBytes), key);
}

void CBlowfish::EncryptBlock(uint8_t* block) const {
    SwapHalves(block);
    blowfish_encrypt(m_ctx.get(), 8, block, block);
    SwapHalves(block);
}

void CBlowfish::DecryptBlock(uint8_t* block) const {
    SwapHalves(block);
    blowfish_decrypt(m_ctx.get(), 8, block, block);
    SwapHalves(block);
}

size_t CBlowfish::EncryptBuffer(uint8_t* buffer, size_t length, bool pad) const {
    if (pad) {
        // A length of 13 gets 3 bytes of value 3, and 16 gets 8 bytes of value 8. A whole multiple
        // still grows by a block, so the last byte of a padded buffer is always its count.
        uint8_t count = uint8_t(8 - length % 8);
        std::memset(buffer + length, count, count);
        length += count;
    }
    for (size_t i = 0; i + 8 <= length; i += 8)
        EncryptBlock(buffer + i);
    return length;
}

void CBlowfish::DecryptBuffer(uint8_t* buffer, size_t length) const {
    for (size_t i = 0; i + 8 <= length; i += 8)
        DecryptBlock(buffer + i);
}

int CBlowfish::DecryptFile(const std::string& source, const std::string& destination, const std::string& key) {
    SetKey(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    File in, out;
    if (int rc = in.OpenRead(source))
        return rc;
    if (int rc = out.OpenTemp(destination))
        return rc;
    struct stat st {};
    if (fstat(in.fd(), &st) != 0)
        return kFileError;
    const uint64_t sourceLength = uint64_t(st.st_size);
    if (sourceLength == 0)
        return out.Commit(destination);

    bool signature = false;
    uint64_t plainLength = 0;
    if (sourceLength >= kHeaderSize) {
        uint8_t header[kHeaderSize];
        if (ReadFull(in.fd(), header, kHeaderSize) != ssize_t(kHeaderSize))
            return kFileError;
        if (std::memcmp(header, kSignature, sizeof kSignature) == 0) {
            signature = true;
            plainLength = ReadLE<uint32_t>(header + 10);
            uint64_t cipherLength = sourceLength - kHeaderSize;
            // A plain length of 13 accepts 13 to 21 bytes after the header. The sums are 64-bit,
            // so adding 8 to a 32-bit length cannot wrap.
            if (plainLength > cipherLength || cipherLength > plainLength + 8)
                return kBadLength;
        }
    }
    // Without the signature, the bytes read as a header are cipher text, so reading starts again
    // at 0.
    if (lseek(in.fd(), signature ? off_t(kHeaderSize) : 0, SEEK_SET) < 0)
        return kFileError;

    std::vector<uint8_t> chunk;
    try {
        chunk.resize(kChunkSize);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    uint64_t written = 0;
    for (;;) {
        ssize_t n = ReadFull(in.fd(), chunk.data(), kChunkSize);
        if (n < 0)
            return kFileError;
        if (n == 0)
            break;
        // A final partial block is deciphered over zeros and only its present bytes written.
        size_t whole = (size_t(n) + 7) / 8 * 8;
        // With n = 13, whole is 16 and three bytes are cleared. kChunkSize is a multiple of 8, so
        // whole never passes the end of the buffer.
        std::memset(chunk.data() + n, 0, whole - size_t(n));
        DecryptBuffer(chunk.data(), whole);
        if (!WriteFull(out.fd(), chunk.data(), size_t(n)))
            return kFileError;
        written += uint64_t(n);
    }

    uint64_t finalLength = written;
    if (signature) {
        if (written < plainLength || written > plainLength + 8)
            return kBadLength;
        finalLength = plainLength;
    } else {
        if (written < 8)
            return kBadPadding;
        uint8_t tail[8];
        // The last eight bytes may span two chunks, as when 32771 were written, so they are read
        // back from the output file.
        if (pread(out.fd(), tail, 8, off_t(written - 8)) != 8)
            return kFileError;
        uint8_t count = tail[7];
        if (count > 8)
            return kBadPadding;
        // With 16 bytes written and a last byte of 3, tail[6] and tail[5] must be 3 as well, and
        // 13 bytes remain.
        for (int i = 1; i < count; ++i)
            if (tail[7 - i] != count)
                return kBadPadding;
        finalLength = written - count;
    }
    if (ftruncate(out.fd(), off_t(finalLength)) != 0)
        return kFileError;
    return out.Commit(destination);
}

int CBlowfish::EncryptFile(const std::string& source, const std::string& destination, const std::string& key) {
    SetKey(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    File in, out;
    if (int rc = in.OpenRead(source))
        return rc;
    if (int rc = out.OpenTemp(destination))
        return rc;
    std::vector<uint8_t> chunk;
    try {
        chunk.resize(kChunkSize + 8);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    bool any = false;
    for (;;) {
        ssize_t n = ReadFull(in.fd(), chunk.data(), kChunkSize);
        if (n < 0)
            return kFileError;
        // A source of exactly 32768 bytes fills the first chunk, which goes out unpadded. The next
        // read gives 0 bytes and, as any is set, a block of padding alone follows, 32776 bytes in
        // all.
        bool last = size_t(n) < kChunkSize;
        if (last && n == 0 && !any)
            break; // an empty source gives an empty file
        any = true;
        size_t length = EncryptBuffer(chunk.data(), size_t(n), last);
        if (!WriteFull(out.fd(), chunk.data(), length))
            return kFileError;
        if (last)
            break;
    }
    return out.Commit(destination);
}
