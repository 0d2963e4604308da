#include "importers/ui/ProjectImportCommand.h"

#include "importers/ui/GUIProjectImportHost.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/QtText.h"

#include <QStringList>

QString ProjectOpenFilter(const CProjectImportManager& importers) {
    QStringList filters{"Project Files (*.vrk)", "Varkona 8.0 Projects (*.vk8)", "Varkona 7.0 Projects (*.vk7)"};
    for (const auto& importer : importers.GetImporters()) {
        std::string extension = importer->m_strExtension;
        const size_t first = extension.find_first_not_of('.');
        const size_t last = extension.find_last_not_of('.');
        extension = first == std::string::npos ? std::string() : extension.substr(first, last - first + 1);
        // Importers match extensions in any letter case; Qt's patterns here do not.
        QStringList patterns{ToQt("*." + extension)};
        patterns << patterns.front().toLower() << patterns.front().toUpper();
        patterns.removeDuplicates();
        filters << ToQt(importer->m_strDescription) + " (" + patterns.join(' ') + ")";
    }
    filters << "All Files (*)";
    return filters.join(";;");
}

bool OpenWithImporter(CDesignDoc& doc, const std::string& path, QWidget* mainWindow, QWidget* outputPane,
                      CHistoryEdit* outputEdit, const CProjectImportSteps& steps) {
    if (!doc.m_Importers.HasImporterFor(path))
        return false;
    if (steps.newProject)
        steps.newProject();
    if (!doc.GetPathName().empty())
        return true;
    if (steps.updateViews)
        steps.updateViews();
    CGUIProjectImportHost host(doc, mainWindow, outputPane, outputEdit);
    host.m_chooseOutput = steps.chooseOutput;
    std::string output;
    if (doc.m_Importers.ImportProject(path, output, host) && steps.openProject)
        steps.openProject(output);
    return true;
}
