/*
 * Maps a file and works out its header type from the MZ header and the signature of the newer
 * header it points to. Open sets m_error ahead of each step, so an early return already carries
 * the right code.
 */
#include "common/ExecutableFile.h"

#include "platform/ByteOrder.h"

#include <cstring>

int CExecutableFile::Open(const std::string& path) {
    m_error = kCannotMap;
    m_newHeader = -1;
    m_type = kUnknown;
    if (CMappedFile::Open(path) != kMapped)
        return m_error;
    m_error = kNotExecutable;
    const uint8_t* v = GetView();
    const uint32_t size = GetSize();
    // 64 bytes cover both header fields read below, at offsets 24 and 60.
    if (size < 64 || v[0] != 'M' || v[1] != 'Z')
        return m_error;
    m_error = kNoError;
    if (ReadLE<uint16_t>(v + 24) < 64) {
        m_type = kDos;
        return m_error;
    }
    uint32_t offset = ReadLE<uint32_t>(v + 60);
    // An offset outside the file leaves the type kUnknown and m_newHeader -1, while m_error stays
    // kNoError.
    if (offset > 0x7FFFFFFFu || offset >= size)
        return m_error;
    m_newHeader = int32_t(offset);
    const size_t left = size - offset;
    const uint8_t* h = v + offset;
    if (left >= 4 && std::memcmp(h, "PE\0\0", 4) == 0)
        m_type = kPE;
    else if (left >= 2 && std::memcmp(h, "LE", 2) == 0)
        m_type = kLE;
    else if (left >= 2 && std::memcmp(h, "NE", 2) == 0)
        m_type = kNE;
    else if (left >= 2 && std::memcmp(h, "LX", 2) == 0)
        m_type = kLX;
    return m_error;
}

std::string CExecutableFile::GetTypeName() const {
    switch (m_type) {
    case kDos: return "DOS";
    case kNE: return "NE";
    case kLE: return "VXD";
    case kLX: return "LX";
    case kPE: return "PE";
    default: return "Invalid";
    }
}
