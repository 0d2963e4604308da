// A file only its owner may read, holding a secret for one run of another program that reads
// it (a code-signing password): removed when the object goes, and removed should a signal end
// the process first, so that the secret never outlives the run in clear.
#pragma once

#include <string>
#include <string_view>

class CPrivateFile {
public:
    CPrivateFile() = default;
    CPrivateFile(const CPrivateFile&) = delete;
    CPrivateFile& operator=(const CPrivateFile&) = delete;
    ~CPrivateFile();

    // Writes BYTES to a new file of mode 0600 named "<FOLDER>/<PREFIX>" and eight hex digits no
    // other file there has (program text; FOLDER may end in "/"). 0, or the errno of the step
    // that failed; the file is then removed and Path stays empty.
    int Create(const std::string& folder, const std::string& prefix, std::string_view bytes);
    // The file's name, empty until Create succeeded.
    const std::string& Path() const { return m_path; }

private:
    void Remove();

    std::string m_path;
};
