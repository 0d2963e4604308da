/*
 * Checks that project data survives its two stored forms, XML and archive, and how reading treats
 * files that are incomplete or partly broken. One helper gives a project distinct values, two more
 * write and read it below a root element, and the round-trip tests compare the written text or
 * bytes as a whole, so that a field lost on one side shows as a difference. Two rules run through
 * the reading tests: a single value missing from the file keeps what the object had, while a
 * missing list ends up empty or, for events, with the defaults.
 */
#include "model/ProjectData.h"
#include "common/QNXMLDocument.h"
#include "model/base/SessionVariableManager.h"

#include "platform/tests/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

// Every field and every list set to a value of its own, so that a swapped or missed field shows.
void FillEveryField(CProjectData& p) {
    // A new project has Create at 1 and the privilege level at 2. Both get another value here, so
    // that a field which is not carried over shows up as its default.
    p.Create = 0;
    // The ampersand here and the angle brackets further down force the XML writer to escape and
    // the reader to undo it.
    p.Filename = "%AppFolder%\\install & log.txt";
    p.WriteMode = 1;
    p.ActionDetailLevel = 2;
    p.EnableSilentMode = 1;
    p.StartInSilentMode = 1;
    p.VerifyArchive = 1;
    p.UserProfile = 1;
    p.UserPrivilegeLevel = 1;
    p.ProjectTheme = "Blue <Sky>";
    p.ProjFileDesc = "desc";
    p.ProjFileAuthor = "author";
    p.ProjFileCompany = "company";
    p.ProjFileCopyright = "(c) 2026";
    p.ProjFileURL = "https://example.invalid/";
    p.ProjFileEmail = "a@example.invalid";
    p.ProjFileNotes = "line 1\r\nline 2";
    p.ProjFileCreatedVer = "7.0.0.0";
    p.ProjFileSavedVer = "7.0.6.1";
    p.BaseFolderArchive = "/src/archive";
    p.BaseFolderExternal = "/src/external";
    p.SetSkin(true, "/skins/Office.cjstyles", "Blue");

    CMainWindowSettings& w = p.MainWindow;
    w.ShowBackGroundWindow = 1;
    w.WindowStyle = 2;
    w.WindowAppearance = 3;
    w.SolidBackColor = 0x010203;
    w.GradientBackColor = 0x040506;
    w.GradientForeColor = 0x070809;
    w.ImageFile = "%SrcDir%\\back.png";
    w.UseCustomIcon = 1;
    w.CustomIcon = "%SrcDir%\\app.ico";
    w.HideTaskbarIcon = 1;
    w.AlwaysOnTop = 1;
    w.Headline = "Head";
    w.HeadlineFont.FontName = "Serif";
    w.HeadlineTextColor = 0x111111;
    w.Headline3DColor = 0x222222;
    w.HeadlineAlign = 1;
    w.Headline3d = 0;
    w.SubHeading = "Sub";
    w.SubHeadingFont.Height = -20;
    w.SubHeadingTextColor = 0x333333;
    w.SubHeading3DColor = 0x444444;
    w.SubHeadingAlign = 2;
    w.SubHeading3d = 0;
    w.Footer = "Foot";
    w.FooterFont.Weight = 700;
    w.FooterTextColor = 0x555555;
    w.Footer3DColor = 0x666666;
    w.FooterAlign = 1;
    w.Footer3d = 1;

    CVRKSetupRequirements& r = p.Requirements;
    const COSConditionManager conditions;
    // A new condition accepts all systems. It is cleared first so that the two added systems are a
    // real restriction; otherwise a condition lost on the way would read back as the same default.
    COSConditionManager::ClearAllOS(r.OSCond);
    conditions.AddCondition(r.OSCond, OSCODE_WIN7, 0xFFFF);
    conditions.AddCondition(r.OSCond, OSCODE_WIN10, 0xFFFF);
    conditions.PrepareCondition(r.OSCond, OS_CONDITION_WORDS);
    r.ScreenWidth = 800;
    r.ScreenHeight = 600;
    r.ColorDepth = 16;
    r.RAM = 512;
    r.AdminReq = 0;
    r.Action = 2;

    auto* plugin = p.ActionPlugins.AddTail(new CActionPluginInfo);
    plugin->m_strRelativePath = "Zip/Zip.lmd";
    plugin->m_BuildConfigs = {"Release"};

    auto* module = p.DependencyModules.AddTail(new CSetupDependency);
    module->Name = "Runtime";
    module->RevisionDate = "Thursday, March 05, 2026";
    module->RuntimeTempFolder = "%TempFolder%\\rt";
    module->Description = "The runtime";
    module->DetectScript = "function Detect() return x < 2; end";
    module->DetectFunction = "Detect";
    module->InstallScript = "File.Run(\"%TempFolder%\\\\rt\\\\setup.exe\");";
    module->SupportFiles.AddTail(new CDependencyFile("/deps/rt/setup.exe"));
    module->SupportFiles.AddTail(new CDependencyFile("/deps/rt/data.cab"));
    module->BuildConfigs = {"Release", "Debug"};
    p.DependencyModules.AddTail(new CSetupDependency)->Name = "Second";

    auto* primer = p.PrimerFiles.AddTail(new CPrimerFile);
    primer->SourcePath = "%SrcDir%\\helper.dll";
    primer->DeleteOnExit = 0;
    primer->NeededByUninstall = 1;
    primer->BuildConfigs = {"Debug"};

    // A new project already contains the start-up event, so the result of FindEvent can be used
    // without a check.
    p.FindEvent(kEventOnStartup)->m_strScript = "Dialog.Message(\"a\", \"<b>\");";
    p.Events.AddTail(new CQNEvent("Custom", "x = 1;", "number n"));
}

std::string WriteProject(const CProjectData& p) {
    CQNXMLDocument doc;
    doc.AddElement("setup_project");
    EXPECT_TRUE(p.WriteXML(doc));
    return doc.GetDoc();
}

bool ReadProject(CProjectData& p, const std::string& xml, XMLReadProblems* problems = nullptr) {
    CQNXMLDocument doc;
    // The project is read from below the root, so FindElement must first step onto it. The
    // problems pointer may stay null when a test does not look at the reports on broken records.
    if (!doc.SetDocument(xml) || !doc.FindElement())
        return false;
    ProjectDataReadContext context;
    context.problems = problems;
    return p.ReadXML(doc, context);
}

std::vector<std::string> EventNames(const CProjectData& p) {
    std::vector<std::string> names;
    for (const auto& event : p.Events)
        names.push_back(event->m_strName);
    return names;
}

const std::vector<std::string> kDefaultEventNames = {kEventGlobalFunctions, kEventOnStartup,
                                                     kEventOnPreInstall,    kEventOnInstallError,
                                                     kEventOnPostInstall,   kEventOnShutdown};

} // namespace

TEST(ProjectData, EveryFieldRoundTripsThroughXmlByteForByte) {
    CProjectData original;
    FillEveryField(original);
    const std::string xml = WriteProject(original);

    CProjectData read;
    // Neither the default 2 nor the stored 1, so the 1 checked below has to come from the XML.
    read.UserPrivilegeLevel = 0;
    XMLReadProblems problems;
    ASSERT_TRUE(ReadProject(read, xml, &problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(WriteProject(read), xml);
    // Spot checks that the text above is not trivially equal because a field was never written.
    EXPECT_EQ(read.UserPrivilegeLevel, 1);
    EXPECT_EQ(read.DependencyModules[0]->SupportFiles[1]->File, "/deps/rt/data.cab");
    EXPECT_EQ(read.Requirements.OSCond, original.Requirements.OSCond);
    // The comparison above would also hold if both conditions accepted all systems; this shows
    // that the restriction is there.
    EXPECT_FALSE(COSConditionManager::IsAllOS(read.Requirements.OSCond));
    EXPECT_EQ(read.MainWindow.FooterFont.Weight, 700);
    // Six defaults and "Custom": reading replaces the list and does not add the defaults a second
    // time.
    EXPECT_EQ(read.Events.GetCount(), 7u);
    // Stored as "Custom": FindEvent ignores letter case.
    EXPECT_EQ(read.FindEvent("custom")->m_strArgs, "number n");
    EXPECT_EQ(read.SkinSubStyle, "Blue");
}

TEST(ProjectData, XmlFormKeepsTheFileOrderOfItsSections) {
    CProjectData p;
    const std::string xml = WriteProject(p);
    // Some tags have no closing bracket, so that they match whether the element is written empty,
    // with attributes or with content.
    const std::vector<std::string> order = {
        "<LogFile>",     "<UserPrivilegeLevel>", "<MainWindowSettings>", "<SetupRequirements>",
        "<Launcher/>",   "<ProjectTheme>",       "<ProjFileNotes",       "<ProjFileCopyright",
        "<UseSkinFile>", "<ActionPlugins",       "<DependencyModules",   "<PrimerFiles",
        "<Events>"};
    size_t at = 0;
    for (const std::string& tag : order) {
        // Each search starts where the last tag was found, so a tag that exists but stands too
        // early is reported like one that is missing.
        const size_t found = xml.find(tag, at);
        ASSERT_NE(found, std::string::npos) << tag << " missing or out of order in\n" << xml;
        at = found;
    }
}

TEST(ProjectData, EveryFieldRoundTripsThroughTheArchiveExceptThePrivilegeLevel) {
    CProjectData original;
    FillEveryField(original);
    const std::vector<uint8_t> bytes = StoreObject(original);

    CProjectData loaded;
    // 0 differs from the default 2 and from the stored project's 1, so a change made by loading
    // would show.
    loaded.UserPrivilegeLevel = 0;
    loaded.PrimerFiles.AddTail(new CPrimerFile);
    EXPECT_EQ(LoadObject(loaded, bytes), 0u);
    EXPECT_EQ(StoreObject(loaded), bytes);
    EXPECT_EQ(loaded.UserPrivilegeLevel, 0) << "an undo step or the build copy must not change it";
    EXPECT_EQ(loaded.PrimerFiles.GetCount(), 1u) << "the list is emptied before it is loaded";
    // The XML forms agree apart from the privilege level, which the archive does not carry.
    loaded.UserPrivilegeLevel = original.UserPrivilegeLevel;
    EXPECT_EQ(WriteProject(loaded), WriteProject(original));
}

TEST(ProjectData, ArchiveStartsWithItsVersionAndLogSettings) {
    CProjectData p;
    // One letter keeps the string to two bytes, the length 1 and the character itself.
    p.Filename = "L";
    const std::vector<uint8_t> bytes = StoreObject(p);
    // The version is the number 1 in four bytes, lowest byte first. These 14 bytes pin the start
    // of the stored form: moving a field or changing its width changes them.
    const std::vector<uint8_t> head = {1,
                                       0,
                                       0,
                                       0,
                                       /*Create*/ 1,
                                       /*"L"*/ 1,
                                       'L',
                                       /*WriteMode*/ 0,
                                       /*ActionDetailLevel*/ 1,
                                       0,
                                       0,
                                       0,
                                       0,
                                       /*background window version*/ 1};
    // Without this stop, the range below would run past the end of a shorter result.
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
}

TEST(ProjectData, NewProjectHasTheSixDefaultEventsInOrder) {
    CProjectData p;
    EXPECT_EQ(EventNames(p), kDefaultEventNames);
    EXPECT_EQ(p.FindEvent("ON INSTALL ERROR")->m_strArgs,
              "number e_ErrorCode, string e_ErrorMsgID");
    EXPECT_NE(p.FindEvent(kEventOnShutdown)->m_strScript.find("g_HandleSystemReboot();\r\n"),
              std::string::npos);
    EXPECT_EQ(p.Create, 1);
    EXPECT_EQ(p.Filename, "%TempFolder%\\%ProductName% Setup Log.txt");
    EXPECT_EQ(p.UserPrivilegeLevel, 2);
    EXPECT_EQ(p.ProjectTheme, "Default");
}

TEST(ProjectData, ReadingAddsOnlyTheMissingDefaultEvents) {
    struct Row {
        const char* events;
        std::vector<std::string> names;
        const char* why;
    };
    const Row rows[] = {
        {"", kDefaultEventNames, "no Events element at all"},
        {"<Events/>", kDefaultEventNames, "an empty list"},
        {"<Events><Event><Name>on startup</Name><Args/><Script>x();</Script></Event>"
         "<Event><Name>Custom</Name><Args/><Script/></Event></Events>",
         {"on startup", "Custom", kEventGlobalFunctions, kEventOnPreInstall, kEventOnInstallError,
          kEventOnPostInstall, kEventOnShutdown},
         "a start-up event in other letter case is not added twice"},
    };
    for (const Row& row : rows) {
        CProjectData p;
        // Must be gone in all three rows, also where the file has no Events element, so the list
        // has to be emptied even when there is nothing to read into it.
        p.Events.AddTail(new CQNEvent("Stale", "", ""));
        ASSERT_TRUE(
            ReadProject(p, std::string("<r><ProjectData>") + row.events + "</ProjectData></r>"))
            << row.why;
        // In the third row the file's events come first, with their own spelling, and then the
        // five defaults the file lacks, in their usual order. "on startup" counts as the sixth
        // default, so the total is seven.
        EXPECT_EQ(EventNames(p), row.names) << row.why;
    }
}

TEST(ProjectData, MissingElementsKeepTheirValuesAndMissingListsReadEmpty) {
    CProjectData p;
    FillEveryField(p);
    // The Other element shows that reading goes past siblings to reach the section. LogFile holds
    // just one of its fields, so the others must keep their values.
    ASSERT_TRUE(ReadProject(p, "<r><Other/><ProjectData><ProjectTheme>Green</ProjectTheme>"
                               "<LogFile><WriteMode>0</WriteMode></LogFile></ProjectData></r>"));
    EXPECT_EQ(p.ProjectTheme, "Green");
    EXPECT_EQ(p.WriteMode, 0);
    EXPECT_EQ(p.ActionDetailLevel, 2) << "a field missing from the file keeps its value";
    EXPECT_EQ(p.ProjFileSavedVer, "7.0.6.1");
    EXPECT_EQ(p.MainWindow.Headline, "Head");
    EXPECT_EQ(p.Requirements.ScreenWidth, 800);
    // The filled project had two modules, one primer file and one plugin, so empty lists here mean
    // that they were cleared.
    EXPECT_TRUE(p.DependencyModules.IsEmpty());
    EXPECT_TRUE(p.PrimerFiles.IsEmpty());
    EXPECT_TRUE(p.ActionPlugins.IsEmpty());
}

TEST(ProjectData, FileWithoutProjectDataIsRefusedAndChangesNothing) {
    CProjectData p;
    p.ProjectTheme = "Mine";
    EXPECT_FALSE(ReadProject(p, "<r><DuringInstScreenData/></r>"));
    EXPECT_EQ(p.ProjectTheme, "Mine");
    EXPECT_EQ(p.Events.GetCount(), 6u);
}

TEST(ProjectData, TheSectionAmongTheRootsChildrenIsReadAndOneDeeperIsStillFound) {
    struct Row {
        const char* xml;
        const char* theme;
        const char* why;
    };
    // In the first row the nested section stands earlier in the text, so a plain search from the
    // top would give "Deep". The second row has no section among the root's children, and then the
    // deeper one is taken.
    const Row rows[] = {
        {"<r><Files><File><ProjectData><ProjectTheme>Deep</ProjectTheme></ProjectData></File></Files>"
         "<ProjectData><ProjectTheme>Top</ProjectTheme></ProjectData></r>",
         "Top", "the root's own section, not one inside an earlier section"},
        {"<r><Files><ProjectData><ProjectTheme>Deep</ProjectTheme></ProjectData></Files></r>", "Deep",
         "a file with the section elsewhere is read as it always was"},
    };
    for (const Row& row : rows) {
        CProjectData p;
        ASSERT_TRUE(ReadProject(p, row.xml)) << row.why;
        EXPECT_EQ(p.ProjectTheme, row.theme) << row.why;
    }
}

TEST(ProjectData, OneBrokenRecordInTheMiddleOfEachListIsReportedAndTheOthersRead) {
    // In both lists the second record lacks a required element: the plugin its RelativePath, the
    // event its Script. The first plugin has no BuildConfigs and the first event no Args, and
    // these are not errors.
    const std::string xml =
        "<r><ProjectData>"
        "<ActionPlugins><Plugin><RelativePath>A.lmd</RelativePath></Plugin>"
        "<Plugin><BuildConfigs><Cfg>Debug</Cfg></BuildConfigs></Plugin>"
        "<Plugin><RelativePath>C.lmd</RelativePath><BuildConfigs><Cfg>Release</Cfg>"
        "</BuildConfigs></Plugin></ActionPlugins>"
        "<Events><Event><Name>First</Name><Script>one();</Script></Event>"
        "<Event><Name>Broken</Name><Args>a</Args></Event>"
        "<Event><Name>Third</Name><Args>b</Args><Script>three();</Script></Event></Events>"
        "</ProjectData></r>";
    CProjectData p;
    XMLReadProblems problems;
    ASSERT_TRUE(ReadProject(p, xml, &problems));
    // The read as a whole still succeeds; broken records are just listed. The numbers count from
    // 1, so "Plugin 2" is index 1 of the list.
    EXPECT_EQ(problems, (XMLReadProblems{"Plugin 2 of ActionPlugins could not be read.",
                                         "Event 2 of Events could not be read."}));

    // The broken plugin keeps its place, so the third one is still at index 2.
    ASSERT_EQ(p.ActionPlugins.GetCount(), 3u);
    EXPECT_EQ(p.ActionPlugins[0]->m_strRelativePath, "A.lmd");
    EXPECT_EQ(p.ActionPlugins[2]->m_strRelativePath, "C.lmd");
    EXPECT_EQ(p.ActionPlugins[2]->m_BuildConfigs, std::vector<std::string>{"Release"});

    // At least three, because the default events missing from the file are added after them.
    ASSERT_GE(p.Events.GetCount(), 3u);
    EXPECT_EQ(p.Events[0]->m_strScript, "one();");
    EXPECT_EQ(p.Events[1]->m_strName, "Broken") << "the failed record keeps what could be read";
    EXPECT_EQ(p.Events[2]->m_strName, "Third");
    EXPECT_EQ(p.Events[2]->m_strArgs, "b");
    EXPECT_EQ(p.Events[2]->m_strScript, "three();");
}

TEST(ProjectData, ConstantExpansionReachesTheTextsThatGoToTheSetup) {
    CSessionVariableManager vars;
    vars.SetVariable("%V%", "value", 0);
    CProjectData p;
    FillEveryField(p);
    // Pointers to the strings inside p. They stay usable because no list grows and no string is
    // moved after they are taken.
    std::vector<std::string*> expanded = {&p.Filename,
                                          &p.PrimerFiles[0]->SourcePath,
                                          &p.MainWindow.ImageFile,
                                          &p.MainWindow.CustomIcon,
                                          &p.MainWindow.Headline,
                                          &p.MainWindow.SubHeading,
                                          &p.MainWindow.Footer};
    CSetupDependency& module = *p.DependencyModules[0];
    for (std::string* text :
         {&module.Name, &module.RevisionDate, &module.RuntimeTempFolder, &module.Description,
          &module.DetectScript, &module.DetectFunction, &module.InstallScript,
          &module.SupportFiles[0]->File, &module.SupportFiles[1]->File})
        expanded.push_back(text);
    // Assigned before the addresses are taken, since giving the vector new contents afterwards
    // could move its strings.
    p.WorkStrings = {"a", "b"};
    for (std::string& text : p.WorkStrings)
        expanded.push_back(&text);
    const std::vector<std::string*> kept = {&p.ProjFileDesc, &p.ProjectTheme, &p.SkinFilename,
                                            &p.Events[0]->m_strScript,
                                            &p.ActionPlugins[0]->m_strRelativePath};
    // The constant goes at the end, because some of these texts already contain others, such as
    // %SrcDir%, that vars does not define. Checking the end avoids depending on what becomes of
    // those.
    for (std::string* text : expanded)
        *text += " %V%";
    for (std::string* text : kept)
        *text += " %V%";

    p.ExpandConstants(vars);
    for (std::string* text : expanded)
        EXPECT_TRUE(text->ends_with(" value")) << *text;
    for (std::string* text : kept)
        EXPECT_TRUE(text->ends_with(" %V%")) << *text;
}
