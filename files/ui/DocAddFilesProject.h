// The add-files map's view of the open project document.
#pragma once

#include "files/AddFilesToProjectManager.h"
#include "model/document/DesignDoc.h"
#include "model/document/DesignTimePath.h"

// Forwards its calls to the document and keeps no copy, so an answer reflects the document's state
// at the time of the call.
class CDocAddFilesProject : public CAddFilesProject {
public:
    // Holds a reference, so the document must outlive this object.
    explicit CDocAddFilesProject(CDesignDoc& doc) : m_doc(doc) {}

    void RefreshConstants() override { m_doc.SetBuiltInConstants(); }
    std::string Expand(const std::string& text) const override { return m_doc.ExpandDesignTimePath(text); }
    std::string Contract(const std::string& path) const override { return ContractDesignTimePath(m_doc, path); }
    std::string WindowsFolder() const override { return m_doc.m_strWindowsFolder; }
    std::string SystemFolder() const override { return m_doc.m_strSystemFolder; }
    std::string BaseFolder(bool archive) const override {
        // True picks the base folder for archive files, false the one for external files.
        return archive ? m_doc.m_ProjectData.BaseFolderArchive : m_doc.m_ProjectData.BaseFolderExternal;
    }
    std::string DefaultDestination(const std::string& folder, const std::string& base,
                                   const std::string& constant) const override {
        // A static function, so the result does not depend on which document m_doc is.
        return CDesignDoc::GetDefaultDestination(folder, base, constant);
    }
    // Takes the entry by non-const reference, so the call may change it.
    bool ReadFileVitals(CSetupFileData& entry) override { return m_doc.UpdateFileVitals(entry); }
    const CPreferences& Preferences() const override { return m_doc.m_Preferences; }
    bool ShouldCreateShortcut(const std::string& extension) const override {
        return m_doc.ShouldCreateShortcut(extension);
    }

private:
    CDesignDoc& m_doc;
};
