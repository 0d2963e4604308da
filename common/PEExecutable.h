// A mapped PE image: its data directories and the translation of relative addresses into
// places in the file. Both the 32-bit and the 64-bit optional header are read at their own
// layout, so 64-bit images show their directories too.
#pragma once

#include "common/ExecutableFile.h"
#include "common/PEImage.h"

#include <string>

class CPEExecutable : public CExecutableFile {
public:
    // As CExecutableFile::Open; a file that is not a PE image gets kNotExecutable.
    int Open(const std::string& path);

    bool IsPE() const { return m_image.IsValid(); }
    const CPEImage& GetImage() const { return m_image; }
    int GetNumberOfSections() const { return int(m_image.Sections().size()); }

    // Relative address and size of data directory 0-15; -1 for an index of 16 or more.
    int64_t GetDirectoryAddress(int index) const;
    int64_t GetDirectorySize(int index) const;
    // File offset of a relative address, or -1 when no section holds it.
    int64_t GetFileOffset(uint32_t address) const { return m_image.RvaToOffset(address); }
    // The bytes at a relative address when length bytes from there lie in the file, else null.
    const uint8_t* GetPointerFromAddress(uint32_t address, size_t length = 1) const;
    // The start of a directory's contents; null for an address of 0, an index above 15 or
    // contents outside the file.
    const uint8_t* GetDirectoryPointer(int index) const;

private:
    CPEImage m_image;
};
