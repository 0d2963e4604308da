#include "importers/ProjectImportManager.h"

#include "common/FileInfo.h"
#include "common/FileInfoArray.h"
#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <filesystem>

namespace {

std::string TrimDots(std::string text) {
    const size_t first = text.find_first_not_of('.');
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of('.');
    return text.substr(first, last - first + 1);
}

} // namespace

bool CProjectImportManager::LoadImporters(const std::string& folder) {
    m_Importers.clear();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return false;
    const std::string base = WithoutTrailingSeparators(folder);

    CFileInfoArray files;
    files.AddFolder(base, "*.xml", false, CFileInfoArray::pathAscending, false);
    for (const CFileInfo& file : files) {
        CQNXMLDocument doc;
        if (!doc.LoadFile(file.GetFilePath()) || !doc.FindElement("VRK7Importer"))
            continue;
        auto importer = std::make_unique<CImporterInfo>();
        const bool complete = ReadXMLString(doc, "Extension", importer->m_strExtension) &&
                              ReadXMLString(doc, "Description", importer->m_strDescription) &&
                              ReadXMLString(doc, "DLL", importer->m_strDLL);
        if (!complete)
            continue;
        importer->m_strDLL = base + "/" + importer->m_strDLL;
        if (std::filesystem::is_regular_file(importer->m_strDLL, ec))
            m_Importers.push_back(std::move(importer));
    }
    return true;
}

bool CProjectImportManager::HasImporterFor(const std::string& path) const {
    CFileInfo info;
    if (!info.Create(path, 0))
        return false;
    const std::string extension = TrimDots(info.GetExtension());
    if (extension.empty())
        return false;
    for (const auto& importer : m_Importers)
        if (AsciiEqualNoCase(TrimDots(importer->m_strExtension), extension))
            return true;
    return false;
}

std::string CProjectImportManager::GetFileDialogFilter() const {
    std::string filter = "Project Files (*.vrk)|*.vrk|Varkona 8.0 Projects (*.vk8)|*.vk8|"
                         "Varkona 7.0 Projects (*.vk7)|*.vk7|";
    for (const auto& importer : m_Importers)
        filter += importer->m_strDescription + " (*." + importer->m_strExtension + ")|*." +
                  importer->m_strExtension + "|";
    return filter + "All Files (*.*)|*.*||";
}
