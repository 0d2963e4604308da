// A project with English (default) and French, a package "Docs" with texts in both, and four
// files: two archive files and one external file in Docs (one of them also in "Tools") and an
// archive file assigned to "docs" in other letter case. The Packages sheet's handler is stood
// in for: Open builds the page as the main frame does, Close ends it with OK or Cancel.
#pragma once

#include "model/FilePackageMap.h"
#include "model/SetupFileData.h"
#include "model/VRKPackage.h"
#include "model/document/DesignDoc.h"
#include "platform/Archive.h"
#include "platform/qt/ModalDriver.h"
#include "settings/resources/ui/PackagePropertiesDlg.h"
#include "settings/resources/ui/PackageTreeCtrl.h"
#include "settings/resources/ui/PackagesPage.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QCheckBox>
#include <QDialog>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The members are public so that table-driven cases can use the helpers through a PackagesFixture
// reference, which protected members would not allow from a derived test.
class PackagesFixture : public ::testing::Test {
public:
    void SetUp() override {
        // The data folder is put in place first, so it is there when the document is constructed.
        std::filesystem::copy(std::string(VRK_SOURCE_DIR) + "/data", m_t.MakeFolder("bin"),
                              std::filesystem::copy_options::recursive);
        MakeProject();
    }
    void TearDown() override {
        // The page works on the document through a plain pointer, so it goes first.
        m_page.reset();
        m_doc.reset();
    }
    // A fresh project, the page closed.
    void MakeProject() {
        m_page.reset();
        // Dropped separately, because make_unique would otherwise construct the new document while
        // the old one still exists, with both using m_run.
        m_doc.reset();
        m_doc = std::make_unique<CDesignDoc>(&m_run);
        m_doc->m_Languages.RemoveAll();
        for (const char* name : {"English", "French"}) {
            // The language map keeps its own entry, so the project's list gets a copy. MapLanguage
            // must find the name, as its result is dereferenced unchecked.
            auto* language = new CVRKLanguageMap(*MapLanguage(name));
            language->m_nDefault = std::string(name) == "English";
            m_doc->m_Languages.AddTail(language);
        }
        m_doc->m_Preferences.ProjectsFolder = m_t / "Projects";
        // Comes after the languages, because AddPackage creates the text tables from the project's
        // language list and SetText needs those tables.
        CVRKPackage* docs = AddPackage("Docs");
        SetText(*docs, "English", "IDS_PACKAGE_NAME", "Documentation");
        SetText(*docs, "English", "IDS_PACKAGE_DESCRIPTION", "The manuals");
        SetText(*docs, "French", "IDS_PACKAGE_NAME", "Documents");
        SetText(*docs, "French", "IDS_PACKAGE_DESCRIPTION", "Les manuels");
        // "b.txt" stands before "a.txt", so list order differs from the sorted order in the tree.
        // FilePackages and Assignments follow list order: b, a, lower, c.
        AddFile(m_doc->m_ArchiveFiles, "b.txt", {"Docs", "Tools"});
        AddFile(m_doc->m_ArchiveFiles, "a.txt", {"Docs"});
        AddFile(m_doc->m_ArchiveFiles, "lower.txt", {"docs"});
        AddFile(m_doc->m_ExternalFiles, "c.txt", {"Docs"});
    }

    // The pointer belongs to the document's map and ends with it; null when no entry has exactly
    // this name.
    CVRKLanguageMap* MapLanguage(const std::string& name) const {
        for (const auto& language : m_doc->m_LanguageMap.GetLanguages())
            if (language->m_strName == name)
                return language.get();
        return nullptr;
    }
    // Does not check whether the ID is taken. The list owns the package, and the pointer returned
    // is good until the package is removed.
    CVRKPackage* AddPackage(const std::string& id) {
        auto* package = new CVRKPackage;
        package->m_strID = id;
        package->SyncLanguages(m_doc->m_Languages, m_doc->m_LanguageMap);
        return m_doc->m_Packages.AddTail(package);
    }
    // Returns null when the package has no table for the language. SetText and Text dereference
    // the result, so they may be used only with a project language.
    static CVRKLanguageFile* Table(CVRKPackage& package, const std::string& language) {
        for (const auto& table : package.GetLanguages())
            if (table->m_language.m_strName == language)
                return table.get();
        return nullptr;
    }
    static void SetText(CVRKPackage& package, const std::string& language, const std::string& id,
                        const std::string& text) {
        SetPackageMessage(Table(package, language)->m_messages, id, text);
    }
    static std::string Text(CVRKPackage& package, const std::string& language, const std::string& id) {
        const CVRKMessageID* message = Table(package, language)->FindMessage(id);
        // A missing message reads as "(none)", which keeps it apart from a message whose text is
        // empty.
        return message ? message->m_strText : "(none)";
    }
    // Source and Dest are fixed by the name: "a.txt" gets "/src/a.txt" and "%AppFolder%", which
    // the tip test expects literally. The list takes over the file.
    void AddFile(CObjectList<CSetupFileData>& list, const std::string& name, std::vector<std::string> packages) {
        auto* file = new CSetupFileData;
        file->FileName = name;
        file->Source = "/src/" + name;
        file->Dest = "%AppFolder%";
        file->Packages = std::move(packages);
        list.AddTail(file);
    }
    // Compares the exact letter case, so "docs" does not find "Docs"; null when nothing matches.
    CVRKPackage* Package(const std::string& id) const {
        for (const auto& package : m_doc->m_Packages)
            if (package->m_strID == id)
                return package.get();
        return nullptr;
    }
    std::vector<std::string> IDs() const {
        std::vector<std::string> ids;
        for (const auto& package : m_doc->m_Packages)
            ids.push_back(package->m_strID);
        return ids;
    }
    // Reads package rows only, not the files below them, and needs an open page. Comparing it with
    // IDs shows whether tree and project list agree in content and order.
    std::vector<std::string> TreeTexts() const {
        std::vector<std::string> texts;
        CPackageTreeCtrl* tree = m_page->Tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts.push_back(tree->topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    // The package lists of the files as they stand in the project: archive files, then external.
    std::vector<std::vector<std::string>> FilePackages() const {
        std::vector<std::vector<std::string>> lists;
        for (const auto* list : {&m_doc->m_ArchiveFiles, &m_doc->m_ExternalFiles})
            for (const auto& file : *list)
                lists.push_back(file->Packages);
        return lists;
    }
    // The assignments recorded in the page's working copy, as ApplyToFiles would leave them.
    std::vector<std::vector<std::string>> Assignments() const {
        std::vector<std::vector<std::string>> lists;
        for (const auto* list : {&m_doc->m_ArchiveFiles, &m_doc->m_ExternalFiles})
            for (const auto& file : *list) {
                // Starts from the file's own list, which stands if the working copy has no entry
                // for this file; an entry with the same file pointer replaces it.
                std::vector<std::string> packages = file->Packages;
                for (const CFilePackageMap& map : m_page->GetFileMap().GetMaps())
                    if (map.m_pFile == file.get())
                        packages = map.m_Packages;
                lists.push_back(packages);
            }
        return lists;
    }

    void Open() {
        // The packages are saved before the page can change them, because the page edits the
        // project's list directly and Close needs the old state for Cancel.
        CArchive ar(m_saved, CArchive::store);
        m_doc->m_Packages.Serialize(ar);
        m_page = std::make_unique<CPackagesPage>(m_doc.get());
        // File map and flags are set before OnInitDialog, so that the tree can list the files from
        // the start.
        m_page->GetFileMap().BuildFromFiles(m_doc->m_ArchiveFiles, m_doc->m_ExternalFiles);
        m_page->m_bShowFiles = m_page->m_bShowInfoTips = m_page->m_bFileAssignMode = true;
        m_page->OnInitDialog();
    }
    void Close(bool ok) {
        if (ok) {
            // Only the file assignments are still pending on OK; the package edits are already in
            // the project.
            m_page->GetFileMap().ApplyToFiles();
        } else {
            // Emptied first, so that edited packages do not remain beside the saved ones. The file
            // map is simply dropped, which leaves the files as they were.
            m_doc->m_Packages.RemoveAll();
            CArchive ar(m_saved, CArchive::load);
            m_doc->m_Packages.Serialize(ar);
        }
        m_page.reset();
    }
    // Looks at package rows only. An ID that is not in the tree leaves nothing selected, without
    // failing.
    void Select(const std::string& id) {
        CPackageTreeCtrl* tree = m_page->Tree();
        tree->clearSelection();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).toStdString() == id)
                tree->topLevelItem(i)->setSelected(true);
    }
    // The properties dialog edits as EDIT says and ends with OK (or Cancel when ok is false).
    void AnswerProperties(std::function<void(CPackagePropertiesDlg&)> edit, bool ok = true) {
        // The handler outlives this call, so it captures by value. It stays on the page and
        // answers later dialogs too until replaced, and a page made by Open starts without it.
        m_page->m_runProperties = [edit, ok](CPackagePropertiesDlg& dialog) {
            WhenModalShown([&](QWidget*) {
                edit(dialog);
                if (ok)
                    static_cast<QDialog&>(dialog).accept();
                else
                    static_cast<QDialog&>(dialog).reject();
            });
            return dialog.DoModal();
        };
    }

    CTestRoots m_t;
    CTestPrompt m_prompt;
    CTestClipboard m_clipboard;
    CDesignRunState m_run;
    // Declared after m_run, to which it holds a pointer, and before the page, so that destruction
    // in reverse order takes the page first.
    std::unique_ptr<CDesignDoc> m_doc;
    std::unique_ptr<CPackagesPage> m_page;
    std::vector<uint8_t> m_saved;
};
