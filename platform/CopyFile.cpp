#include "platform/CopyFile.h"

#include "platform/HostPath.h"

#include <filesystem>

int CopyFileReplacing(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(CHostPath(from).str(), CHostPath(to).str(),
                               std::filesystem::copy_options::overwrite_existing, error);
    return error.value();
}
