/*
 * Joins a mapped file with the PE parser: opening maps the file and parses the view, and the
 * accessors turn directory entries and relative addresses into pointers into that view.
 */
#include "common/PEExecutable.h"

int CPEExecutable::Open(const std::string& path) {
    // The parsed image points into the mapped bytes, so it is dropped before the mapping is
    // replaced.
    m_image = CPEImage();
    CExecutableFile::Open(path);
    if (m_error == kNoError && (m_type != kPE || !m_image.Parse(GetView(), GetSize())))
        m_error = kNotExecutable;
    return m_error;
}

int64_t CPEExecutable::GetDirectoryAddress(int index) const {
    return index < 0 || index >= 16 ? -1 : int64_t(m_image.GetDirectory(index).address);
}

int64_t CPEExecutable::GetDirectorySize(int index) const {
    return index < 0 || index >= 16 ? -1 : int64_t(m_image.GetDirectory(index).size);
}

const uint8_t* CPEExecutable::GetPointerFromAddress(uint32_t address, size_t length) const {
    if (!m_image.RvaInFile(address, length))
        return nullptr;
    return GetView() + m_image.RvaToOffset(address);
}

const uint8_t* CPEExecutable::GetDirectoryPointer(int index) const {
    if (index < 0 || index >= 16)
        return nullptr;
    CPEImage::Directory d = m_image.GetDirectory(index);
    // A directory of size 0 is still checked for one byte, so that its start lies in the file.
    return d.address == 0 ? nullptr : GetPointerFromAddress(d.address, d.size ? d.size : 1);
}
