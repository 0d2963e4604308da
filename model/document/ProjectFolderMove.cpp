#include "model/document/ProjectFolderMove.h"

#include "platform/PathSeparators.h"

namespace {

constexpr std::string_view kProjectFolderConstant = "#PROJECTFILEDIR#";

// The folder of a project file, as the built-in constant takes it: cut before the last separator.
std::string FolderOfProject(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos)
        return std::string();
    return cut == 0 ? path.substr(0, 1) : WithoutTrailingSeparators(path.substr(0, cut));
}

} // namespace

CProjectFolderMove::CProjectFolderMove(const std::string& from, const std::string& to) {
    const std::string oldFolder = FolderOfProject(from);
    const std::string newFolder = FolderOfProject(to);
    if (oldFolder.empty() || newFolder.empty())
        return;
    // A root holds every path: no constant stands for it (as when a path is first stored).
    if (newFolder.size() > 1 && IsPathUnderFolder(oldFolder, newFolder)) {
        const std::string rest = oldFolder.substr(newFolder.size());
        if (rest.empty())
            return;
        m_replacement = std::string(kProjectFolderConstant) + WithForwardSlashes(rest);
    } else {
        m_replacement = oldFolder;
    }
    m_moves = true;
}

bool CProjectFolderMove::Apply(std::string_view text, std::string& moved) const {
    // The constant is expanded with its letter case as it stands, so only that form moves.
    if (!m_moves || text.find(kProjectFolderConstant) == std::string_view::npos)
        return false;
    moved.clear();
    size_t from = 0;
    for (size_t at; (at = text.find(kProjectFolderConstant, from)) != std::string_view::npos;
         from = at + kProjectFolderConstant.size())
        moved.append(text.substr(from, at - from)).append(m_replacement);
    moved.append(text.substr(from));
    return true;
}

bool CProjectFolderMove::Apply(std::string& text) const {
    std::string moved;
    if (!Apply(std::string_view(text), moved))
        return false;
    text = std::move(moved);
    return true;
}
