/*
 * Loads dependency modules from XML template files and puts copies of them into a project.
 * LoadTemplates passes the files of the templates folder to ReadTemplateFile and keeps the modules
 * that come back in m_templates, which AddToProject later searches by name. WriteTemplateFile
 * produces the same format that ReadTemplateFile accepts, with ROOT as the outer element in both,
 * so a change to one side needs the other to follow.
 */
#include "settings/resources/DependencyModuleTemplateManager.h"

#include "common/DirectoryManager.h"
#include "common/FileInfoArray.h"
#include "common/QNXMLDocument.h"
#include "model/SetupDependency.h"
#include "platform/PathSeparators.h"
#include "platform/TextCase.h"

#include <ctime>

namespace {

constexpr int kTemplatesFolder = 9;

bool SameName(const std::string& a, const std::string& b) {
    return Latin1UpperCase(a) == Latin1UpperCase(b);
}

} // namespace

void CDependencyModuleTemplateManager::LoadTemplates() {
    // Emptied first, so that loading again replaces the templates instead of doubling them.
    m_templates.RemoveAll();
    CFileInfoArray files;
    files.AddFolder(WithoutTrailingSeparators(GetProgramFolder(kTemplatesFolder)), "*.xml", false,
                    CFileInfoArray::noSort, false);
    // A null result means the file is no template and it is passed over; release hands a module
    // that was read to the list.
    for (int i = 0; i < files.GetSize(); ++i)
        if (std::unique_ptr<CSetupDependency> module = ReadTemplateFile(files[i].GetFilePath()))
            m_templates.AddTail(module.release());
}

bool CDependencyModuleTemplateManager::AddToProject(const std::string& name,
                                                    CObjectList<CSetupDependency>& project) const {
    const CSetupDependency* found = nullptr;
    for (const auto& module : m_templates)
        if (SameName(module->Name, name)) {
            found = module.get();
            break;
        }
    if (!found)
        return false;
    for (const auto& module : project)
        if (SameName(module->Name, name))
            return true;
    // The module is copied by storing it into a memory buffer and loading a new object from that,
    // so what Serialize covers is what the project gets. Later edits in the project do not touch
    // the template.
    std::vector<uint8_t> buffer;
    CArchive store(buffer, CArchive::store);
    // Storing leaves the template as it is.
    const_cast<CSetupDependency*>(found)->Serialize(store);
    auto copy = std::make_unique<CSetupDependency>();
    CArchive load(buffer, CArchive::load);
    copy->Serialize(load);
    project.AddTail(copy.release());
    return true;
}

std::unique_ptr<CSetupDependency> CDependencyModuleTemplateManager::ReadTemplateFile(const std::string& path) {
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !doc.IsWellFormed() || !doc.FindElement(ROOT))
        return nullptr;
    auto module = std::make_unique<CSetupDependency>();
    if (!module->ReadXML(doc))
        return nullptr;
    return module;
}

bool CDependencyModuleTemplateManager::WriteTemplateFile(CSetupDependency& module, const std::string& path) {
    // The new date goes into the caller's module and stays there even when the save fails. If the
    // local time cannot be had, the old date is kept.
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    if (localtime_r(&now, &local))
        module.RevisionDate = FormatRevisionDate(local);
    CQNXMLDocument doc;
    doc.AddElement(ROOT);
    module.WriteXML(CXMLOutput(doc));
    return doc.SaveFile(path);
}
