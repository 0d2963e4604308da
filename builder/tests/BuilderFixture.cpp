/*
 * Fills the fixture's document with one fixed small project, so that builder tests start from
 * known content. The document is emptied first, then each object is allocated and handed to one of
 * its lists or managers, and the session variables get their defaults before the product name is
 * set over them.
 */
#include "builder/tests/BuilderFixture.h"

#include "common/QNEvent.h"

VRK_IMPLEMENT_SERIAL(CDocTestScreen, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void BuilderTest::FillProject() {
    CDesignDoc& doc = Doc();
    doc.DeleteContents();
    // The first pair fixes the element type for the bare braces after it, so both lists must be of
    // one type.
    for (auto [list, name] : {std::pair{&doc.m_ArchiveFiles, "readme.txt"}, {&doc.m_ArchiveFiles, "app.exe"},
                              {&doc.m_ExternalFiles, "data.bin"}}) {
        auto* file = new CSetupFileData;
        file->FileName = name;
        file->FullName = std::string("C:\\Source\\") + name;
        file->Dest = "%AppFolder%";
        list->AddTail(file);
    }
    for (auto [list, name] : {std::pair{&doc.m_BeforeInstallingScreens, "Welcome"},
                              {&doc.m_AfterInstallingScreens, "Finished"}}) {
        auto* screen = new CDocTestScreen;
        screen->SetName(name);
        screen->GetEvents().AddTail(new CQNEvent("On Next", "Screen.Next();", ""));
        list->AddTail(screen);
    }
    auto* package = new CVRKPackage;
    package->m_strID = "Core";
    doc.m_Packages.AddTail(package);
    doc.m_UninstallData.EnsureDefaultEvents();
    doc.m_ProjectData.ProjFileDesc = "Built by a test";
    doc.m_SessionVarMgr.LoadDefaults();
    // The hex escape ends at the blank, which is no hex digit, and leaves one byte above 127 in
    // the name.
    doc.m_SessionVarMgr.SetVariable("%ProductName%", "Caf\xE9 Tools", 10);
    doc.m_BuildConfigMgr.AddBuildConfig("Default");
    doc.m_BuildConfigMgr.AddBuildConfig("Release");
    auto* english = new CVRKLanguageMap;
    english->m_strName = "English";
    english->m_nPrimary = 9;
    english->m_nDefault = 1;
    doc.m_Languages.AddTail(english);
    auto* include = new CGlobalIncludeLuaFile;
    include->Filename = "%ScriptFolder%\\common.lua";
    doc.m_GlobalIncludes.GetFiles().AddTail(include);
}
