#include "model/document/VRKXMLDocumentSerializer.h"

#include "builder/config/BuildConfigManager.h"
#include "common/QNXMLDocument.h"
#include "model/DuringInstallingScreenData.h"
#include "model/ProjectData.h"
#include "model/base/SessionVariableManager.h"
#include "model/SetupFileData.h"
#include "model/UninstallData.h"
#include "model/document/VRKDocSerializeData.h"
#include "model/base/VRKLanguageMap.h"
#include "model/VRKPackage.h"
#include "model/XMLRecordLists.h"
#include "settings/GlobalIncludeLuaFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr const char* kRootName = "DocumentData";
constexpr const char* kDeclaration = "xml version=\"1.0\" encoding=\"iso-8859-1\"";
constexpr const char* kAcceptedIDs[] = {CVRKXMLDocumentSerializer::kProductID,
                                        "{C81040FA-F9D0-4DDB-AB0B-F2696E33974F}",
                                        "{70A2EE35-89A0-4c85-931E-9B04B00EB038}"};
constexpr const char* kBadFileList = "Invalid pointer to file data.";

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Enters the root's child of that name, searching from the root's first child each time so
// that the order of the sections in the file does not matter.
bool EnterSection(CQNXMLDocument& doc, const char* name) {
    doc.ResetChildPosition();
    return doc.FindChildElement(name) && doc.EnterElement();
}

// A required section that the file lacks: the load fails with its name, never silently.
std::string MissingSection(const char* name) {
    return std::string("The project file has no ") + name + " section.";
}

template <class Record, class Write>
bool WriteList(CQNXMLDocument& doc, const char* wrapper, const CObjectList<Record>& list, Write write) {
    doc.AddChildElement(wrapper);
    doc.EnterElement();
    for (const auto& record : list)
        if (!write(*record))
            return false;
    doc.LeaveElement();
    return true;
}

// Reads the records of a list section into an emptied list; a record that cannot be read
// is dropped and the next one read.
template <class Record, class Read>
void ReadList(CQNXMLDocument& doc, const char* wrapper, const char* element, CObjectList<Record>& list, Read read) {
    list.RemoveAll();
    if (!EnterSection(doc, wrapper))
        return;
    while (doc.FindChildElement(element)) {
        auto record = std::make_unique<Record>();
        if (read(*record))
            list.AddTail(record.release());
    }
    doc.LeaveElement();
}

} // namespace

void CVRKXMLDocumentSerializer::AttachData(CObject* object) {
    m_pData = nullptr;
    m_bInitialized = false;
    m_strError.clear();
    if (object && object->GetRuntimeClass() == &CVRKDocSerializeData::classInfo) {
        m_pData = static_cast<CVRKDocSerializeData*>(object);
        m_bInitialized = true;
    }
}

bool CVRKXMLDocumentSerializer::Fail(const std::string& text) {
    m_strError = text;
    return false;
}

bool CVRKXMLDocumentSerializer::WriteToText(std::string& text) {
    CQNXMLDocument doc;
    if (!WriteDocument(doc))
        return false;
    text = doc.GetDoc();
    return true;
}

bool CVRKXMLDocumentSerializer::SaveToFile(const std::string& path) {
    if (path.empty())
        return Fail("Filename cannot be empty.");
    CQNXMLDocument doc;
    if (!WriteDocument(doc))
        return false;
    // A read-only project is replaced like any other: its attributes go back to normal.
    // The new text goes to a temporary file that replaces the old one only once it is
    // complete, so a failed save leaves the old project as it was.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0)
        chmod(path.c_str(), (st.st_mode | S_IWUSR) & 07777);
    if (!doc.SaveFile(path))
        return Fail("XML save to file failed.");
    return true;
}

bool CVRKXMLDocumentSerializer::LoadFromFile(const std::string& path) {
    if (path.empty())
        return Fail("Filename cannot be empty.");
    if (!FileExists(path))
        return Fail("File not found.");
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !doc.IsWellFormed())
        return Fail("Invalid XML file.");
    doc.ResetToTop();
    if (!doc.FindNextNode(CQNXMLDocument::MNT_PROCESSING_INSTRUCTION)) {
        // Without a declaration the bytes are the program's own single-byte text: they are
        // taken unchanged, never decoded as UTF-8.
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            return Fail("Invalid XML file.");
        if (!doc.SetDocument("<?" + std::string(kDeclaration) + "?>\r\n" + bytes) || !doc.IsWellFormed())
            return Fail("Invalid XML file.");
    }
    doc.ResetToTop();
    return ReadDocument(doc);
}

bool CVRKXMLDocumentSerializer::ReadFromText(const std::string& text) {
    CQNXMLDocument doc;
    if (!doc.SetDocument(text) || !doc.IsWellFormed())
        return Fail("Invalid XML file.");
    doc.ResetToTop();
    return ReadDocument(doc);
}

bool CVRKXMLDocumentSerializer::WriteHeader(CQNXMLDocument& doc) {
    const bool ok = doc.AddChildElement("ProductID", kProductID) &&
                    doc.AddChildElement("ProductVersion", m_pData->m_strProgramVersion.c_str()) &&
                    doc.AddChildElement("ProductType", "");
    return ok || Fail("Failed to add main document headers.");
}

bool CVRKXMLDocumentSerializer::WriteDocument(CQNXMLDocument& doc) {
    if (!m_bInitialized || !m_pData)
        return Fail("Class has not been initialized");
    const std::string root = std::string("<") + kRootName + ">\r\n</" + kRootName + ">";
    if (!doc.SetDocument(root))
        return Fail("Failed to create empty XML document.");
    doc.ResetToTop();
    if (!doc.FindNextNode(CQNXMLDocument::MNT_PROCESSING_INSTRUCTION)) {
        doc.ResetToTop();
        doc.InsertNodeBefore(CQNXMLDocument::MNT_PROCESSING_INSTRUCTION, kDeclaration);
    }
    doc.ResetToTop();
    if (!doc.FindElement(kRootName))
        return Fail("Failed to find main document element.");
    if (!WriteHeader(doc))
        return false;

    CVRKDocSerializeData& d = *m_pData;
    if (!d.m_pArchiveFiles)
        return Fail(kBadFileList);
    auto writeFile = [&](const CSetupFileData& file) { return file.WriteXML(doc); };
    if (!WriteList(doc, "ArchiveFiles", *d.m_pArchiveFiles, writeFile))
        return false;
    if (!d.m_pExternalFiles)
        return Fail(kBadFileList);
    if (!WriteList(doc, "ExternalFiles", *d.m_pExternalFiles, writeFile))
        return false;
    if (!d.m_pBeforeScreens)
        return Fail("Invalid screen list pointer.");
    WriteXMLScreenList(doc, *d.m_pBeforeScreens, "BeforeInstallingScreens");
    if (!d.m_pDuringScreens)
        return Fail("Invalid during install screens list pointer.");
    if (!d.m_pDuringScreens->WriteXML(doc))
        return false;
    if (!d.m_pAfterScreens)
        return Fail("Invalid screen list pointer.");
    WriteXMLScreenList(doc, *d.m_pAfterScreens, "AfterInstallingScreens");
    if (!d.m_pPackages)
        return Fail("Invalid package list pointer.");
    if (!WriteList(doc, "Packages", *d.m_pPackages, [&](const CVRKPackage& package) { return package.WriteXML(doc); }))
        return false;
    if (!d.m_pUninstallData)
        return Fail("Invalid uninstall data pointer.");
    if (!d.m_pUninstallData->WriteXML(doc))
        return false;
    if (!d.m_pProjectData)
        return Fail("Invalid project data pointer.");
    if (!d.m_pProjectData->WriteXML(doc))
        return false;
    if (!d.m_pLanguages)
        return Fail("Invalid language list pointer.");
    if (!WriteList(doc, "LangSettings", *d.m_pLanguages,
                   [&](const CVRKLanguageMap& language) { return language.WriteXML(doc); }))
        return false;
    if (!d.m_pSessionVars)
        return Fail("Invalid session var manager pointer.");
    if (!d.m_pSessionVars->WriteXML(doc))
        return false;
    if (!d.m_pBuildConfigs)
        return Fail("Invalid build config manager pointer.");
    if (!d.m_pBuildConfigs->WriteXML(doc))
        return false;
    if (!d.m_pIncludes)
        return Fail("Invalid includes list pointer.");
    return WriteList(doc, "GlobalScriptIncludes", d.m_pIncludes->GetFiles(),
                     [&](const CGlobalIncludeLuaFile& include) { return include.WriteXML(doc) != 0; });
}

bool CVRKXMLDocumentSerializer::ReadHeader(CQNXMLDocument& doc) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement("ProductID"))
        return Fail("Failed to find ProductID tag.");
    const std::string id = doc.GetChildElementText();
    bool known = false;
    for (const char* accepted : kAcceptedIDs)
        known = known || id == accepted;
    if (!known)
        return Fail("Not a Varkona 9 project file.");
    m_strProductVersion.clear();
    doc.ResetChildPosition();
    if (doc.FindChildElement("ProductVersion"))
        m_strProductVersion = doc.GetChildElementText();
    return true;
}

bool CVRKXMLDocumentSerializer::ReadDocument(CQNXMLDocument& doc) {
    if (!m_bInitialized || !m_pData)
        return Fail("Class has not been initialized");
    doc.ResetToTop();
    if (!doc.FindElement(kRootName))
        return Fail("Failed to find main document element.");
    if (!ReadHeader(doc))
        return false;

    CVRKDocSerializeData& d = *m_pData;
    if (!d.m_pProjectData)
        return Fail("Invalid project data pointer.");
    XMLReadProblems problems;
    const std::string version = m_strProductVersion;
    if (!d.m_pProjectData->ReadXML(doc, {version, d.m_pInstalledPlugins, &problems}))
        return Fail(problems.empty() ? "Failed to read the project data." : problems.back());
    doc.ResetToTop();
    doc.FindElement(kRootName);

    if (!d.m_pArchiveFiles || !d.m_pExternalFiles)
        return Fail(kBadFileList);
    auto readFile = [&](CSetupFileData& file) { return file.ReadXML(doc, version); };
    ReadList(doc, "ArchiveFiles", "FileData", *d.m_pArchiveFiles, readFile);
    ReadList(doc, "ExternalFiles", "FileData", *d.m_pExternalFiles, readFile);

    // A screen list holding a screen type this program cannot make is refused whole: dropping
    // the screen would lose it at the next save.
    if (!d.m_pBeforeScreens || !d.m_pAfterScreens)
        return Fail("Invalid screen list pointer.");
    if (!ReadXMLScreenList(doc, *d.m_pBeforeScreens, "BeforeInstallingScreens", false, &problems))
        return Fail(problems.back());
    if (!d.m_pDuringScreens)
        return Fail("Invalid during install screens list pointer.");
    d.m_pDuringScreens->Reset();
    doc.ResetChildPosition();
    if (!d.m_pDuringScreens->ReadXML(doc))
        return Fail(d.m_pDuringScreens->GetErrorText());
    if (!ReadXMLScreenList(doc, *d.m_pAfterScreens, "AfterInstallingScreens", false, &problems))
        return Fail(problems.back());

    if (!d.m_pPackages)
        return Fail("Invalid package list pointer.");
    ReadList(doc, "Packages", "Package", *d.m_pPackages, [&](CVRKPackage& package) { return package.ReadXML(doc); });

    if (!d.m_pUninstallData)
        return Fail("Invalid uninstall data pointer.");
    if (!d.m_pUninstallData->ReadXML(doc, &problems))
        return Fail(problems.empty() ? "Failed to read the uninstall data." : problems.back());

    if (!d.m_pLanguages)
        return Fail("Invalid language list pointer.");
    ReadList(doc, "LangSettings", "Language", *d.m_pLanguages,
             [&](CVRKLanguageMap& language) { return language.ReadXML(doc); });

    if (!d.m_pSessionVars)
        return Fail("Invalid session var manager pointer.");
    doc.ResetChildPosition();
    if (!d.m_pSessionVars->ReadXML(doc, true))
        return Fail(MissingSection("VRK7SessionVars"));
    d.m_pSessionVars->SetDesignTimeValues();

    if (!d.m_pBuildConfigs)
        return Fail("Invalid build config manager pointer.");
    doc.ResetChildPosition();
    if (!d.m_pBuildConfigs->ReadXML(doc, d.m_pCodeSigningNotices))
        return Fail(MissingSection("BuildConfigurations"));

    if (!d.m_pIncludes)
        return Fail("Invalid includes list pointer.");
    ReadList(doc, "GlobalScriptIncludes", "GlobalIncludeScriptFile", d.m_pIncludes->GetFiles(),
             [&](CGlobalIncludeLuaFile& include) { return include.ReadXML(doc) != 0; });
    return true;
}
