/*
 * Answers package lookups from screens with the packages of the document that is current at that
 * moment. A lookup by id walks the document's package list and wraps the record found in a small
 * view, which reads the record live and holds no copy of its values. The single source object is
 * registered through InstallDocumentPackages, which has to run before lookups can reach it.
 */
#include "model/document/DocumentPackages.h"

#include "model/VRKPackage.h"
#include "model/document/DesignDoc.h"
#include "screens/ScreenPackages.h"

#include <map>
#include <memory>

namespace {

// A package record as a package tree reads it.
class CPackageView : public CScreenPackage {
public:
    explicit CPackageView(CVRKPackage* package) : m_package(package) {}
    int GetInstall() const override { return m_package->m_nInstall; }
    int GetEnabled() const override { return m_package->m_nEnabled; }
    int GetAddSpace() const override { return m_package->m_nAddSpace; }
    int64_t GetSizeFigure() const override { return m_package->m_nSize; }
    void SelectLanguage(const CVRKLanguageMap& language) override {
        m_package->GetLanguageManager().SelectLanguage(language.m_nPrimary, language.m_secondary);
    }
    std::string GetPackageMessage(const std::string& id) const override {
        return m_package->GetLanguageManager().GetMessage(id);
    }

private:
    // Not owned: the document's list holds the record.
    CVRKPackage* m_package;
};

class CDocumentPackages : public CScreenPackageSource {
public:
    CScreenPackage* FindPackage(const std::string& id) override {
        CDesignDoc* doc = CDesignDoc::GetCurrent();
        if (!doc)
            return nullptr;
        for (const auto& package : doc->m_Packages)
            if (package->m_strID == id) {
                // One view per package record, kept while the program runs: a view is only
                // ever asked about while its package is in the open project.
                std::unique_ptr<CPackageView>& view = m_views[package.get()];
                if (!view)
                    view = std::make_unique<CPackageView>(package.get());
                return view.get();
            }
        return nullptr;
    }

private:
    // Keyed by record address, which is also all that a view stores. If a later record lands on
    // the same address, the old view still points to the right one.
    std::map<const CVRKPackage*, std::unique_ptr<CPackageView>> m_views;
};

} // namespace

void InstallDocumentPackages() {
    // Static, because the address handed to Install must stay valid after this function returns.
    static CDocumentPackages packages;
    if (CScreenPackageSource::Current() != &packages)
        CScreenPackageSource::Install(&packages);
}
