// Recognises the header type of a DOS or Windows executable in a mapped file.
#pragma once

#include "common/MappedFile.h"

#include <string>

class CExecutableFile : public CMappedFile {
public:
    enum Error { kNoError = 0, kCannotMap = 1, kNotExecutable = 2 };
    enum Type { kUnknown = 0, kDos = 1, kNE = 2, kLE = 3, kLX = 4, kPE = 5 };

    // Maps the file and classifies it; the error is kept.
    int Open(const std::string& path);

    bool IsValid() const { return m_error == kNoError; }
    int GetError() const { return m_error; }
    int GetType() const { return m_type; }
    int32_t GetNewHeaderOffset() const { return m_newHeader; }
    std::string GetTypeName() const;

protected:
    int m_error = kCannotMap;
    int32_t m_newHeader = -1;
    int m_type = kUnknown;
};
