/*
 * Tests the single records of a project one at a time: setup dependencies, primer files, system
 * requirements and the settings of the background window. Template helpers pass a record through
 * XML below a root element or through an archive, and several round trips write the result again
 * and compare it with the first form. The records differ in what a missing element means: plain
 * fields keep their value, but an absent list of build configurations gives "All" for a dependency
 * and nothing for a primer file.
 */
#include "common/QNXMLDocument.h"
#include "model/MainWindowSettings.h"
#include "model/PrimerFile.h"
#include "model/SetupDependency.h"
#include "model/VRKSetupRequirements.h"
#include "model/XMLRecordLists.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

// The record's XML form written below a root element.
template <class T> std::string WriteRecord(const T& record) {
    CQNXMLDocument doc;
    doc.AddElement("r");
    EXPECT_TRUE(record.WriteXML(doc));
    return doc.GetDoc();
}

// Reads the record from the children of the root of an XML text.
template <class T> bool ReadRecord(T& record, const std::string& xml) {
    CQNXMLDocument doc;
    // FindElement has to step onto the root first, because ReadXML searches below the current
    // element. A text that does not parse gives false, like a record that is not found.
    if (!doc.SetDocument(xml) || !doc.FindElement())
        return false;
    return record.ReadXML(doc);
}

// The record is not const because Serialize is the same method for storing and loading; the
// archive's mode decides the direction.
template <class T> std::vector<uint8_t> Store(T& record) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    record.Serialize(ar);
    return bytes;
}

// Works on a copy of the bytes, so the caller can still compare the original. An unread rest fails
// the test, because it means that storing wrote more than loading takes.
template <class T> void Load(T& record, std::vector<uint8_t> bytes) {
    CArchive ar(bytes, CArchive::load);
    record.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0u);
}

// The caller must hand the module to a list, which then owns it.
CSetupDependency* NewModule(const std::string& name) {
    auto* module = new CSetupDependency;
    module->Name = name;
    module->RevisionDate = "Monday, January 05, 2026";
    module->RuntimeTempFolder = "%TempFolder%\\" + name;
    module->Description = name + " & more";
    module->DetectScript = "function Is" + name + "() return a < b; end";
    module->DetectFunction = "Is" + name;
    module->InstallScript = "install();";
    auto* file = module->SupportFiles.AddTail(new CDependencyFile("/deps/" + name + ".exe"));
    // Too large for 32 bits, so a size cut to that width would show.
    file->Size = 5000000000ull;
    file->StoredSize = 123;
    file->LocatedPath = "/found/" + name + ".exe";
    module->BuildConfigs = {"Release"};
    return module;
}

} // namespace

TEST(DependencyModule, RevisionDateIsTheLongEnglishDate) {
    struct tm day {};
    // struct tm counts years from 1900 and months from 0, so month 2 is March.
    day.tm_year = 2026 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 5;
    // Noon keeps a clock change from moving the time into a neighbouring day.
    day.tm_hour = 12;
    // mktime works out the day of the week, which the fields above leave at 0, meaning Sunday. The
    // text needs it for "Thursday".
    mktime(&day);
    EXPECT_EQ(FormatRevisionDate(day), "Thursday, March 05, 2026");

    CSetupDependency module;
    EXPECT_EQ(module.BuildConfigs, std::vector<std::string>{"All"});
    EXPECT_NE(module.RevisionDate.find(", 20"), std::string::npos) << module.RevisionDate;
}

TEST(DependencyModule, ArchiveKeepsEverythingAndXmlOnlyTheSupportFilePaths) {
    CObjectList<CSetupDependency> modules;
    modules.AddTail(NewModule("One"));
    // The second module gets another support file with an empty path, to show that such an entry
    // is not dropped.
    modules.AddTail(NewModule("Two"))->SupportFiles.AddTail(new CDependencyFile(""));

    std::vector<uint8_t> bytes;
    {
        CArchive ar(bytes, CArchive::store);
        modules.Serialize(ar);
    }
    CObjectList<CSetupDependency> loaded;
    {
        CArchive ar(bytes, CArchive::load);
        loaded.Serialize(ar);
    }
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_EQ(loaded[1]->SupportFiles[0]->LocatedPath, "/found/Two.exe");
    EXPECT_EQ(loaded[1]->SupportFiles[0]->Size, 5000000000ull);
    std::vector<uint8_t> again;
    {
        CArchive ar(again, CArchive::store);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(again, bytes);

    CQNXMLDocument doc;
    doc.AddElement("r");
    ASSERT_TRUE(WriteXMLDependencyModules(doc, modules));
    const std::string xml = doc.GetDoc();
    CObjectList<CSetupDependency> read;
    CQNXMLDocument in(xml);
    in.FindElement();
    ASSERT_TRUE(ReadXMLDependencyModules(in, read));
    ASSERT_EQ(read.GetCount(), 2u);
    const CSetupDependency& two = *read[1];
    EXPECT_EQ(two.Name, "Two");
    EXPECT_EQ(two.Description, "Two & more");
    EXPECT_EQ(two.DetectScript, "function IsTwo() return a < b; end");
    EXPECT_EQ(two.RuntimeTempFolder, "%TempFolder%\\Two");
    EXPECT_EQ(two.BuildConfigs, std::vector<std::string>{"Release"});
    ASSERT_EQ(two.SupportFiles.GetCount(), 2u);
    EXPECT_EQ(two.SupportFiles[0]->File, "/deps/Two.exe");
    // The XML holds the path of a support file and no more, so the located path and the size come
    // back as a new object has them.
    EXPECT_EQ(two.SupportFiles[0]->LocatedPath, "");
    EXPECT_EQ(two.SupportFiles[0]->Size, 0u);
    EXPECT_EQ(two.SupportFiles[1]->File, "");

    CQNXMLDocument out;
    out.AddElement("r");
    WriteXMLDependencyModules(out, read);
    EXPECT_EQ(out.GetDoc(), xml);
}

TEST(DependencyModule, MissingPartsOfAnElement) {
    CSetupDependency module;
    // All three values are set beforehand, to show which ones reading replaces: the file and the
    // configurations go, the description stays.
    module.SupportFiles.AddTail(new CDependencyFile("/old"));
    module.BuildConfigs = {"Debug"};
    module.Description = "kept";
    ASSERT_TRUE(ReadRecord(module, "<r><Other/><Dependency><Name>N</Name></Dependency></r>"));
    EXPECT_EQ(module.Name, "N");
    EXPECT_EQ(module.Description, "kept");
    EXPECT_TRUE(module.SupportFiles.IsEmpty()) << "existing support files are deleted first";
    EXPECT_EQ(module.BuildConfigs, std::vector<std::string>{"All"})
        << "an older module is in every configuration";

    EXPECT_FALSE(ReadRecord(module, "<r><PrimerFile/></r>"));
}

TEST(PrimerFile, DefaultsFlagsAndConfigurations) {
    CPrimerFile fresh;
    EXPECT_EQ(fresh.DeleteOnExit, 1);
    EXPECT_EQ(fresh.NeededByUninstall, 0);
    EXPECT_EQ(fresh.BuildConfigs, std::vector<std::string>{"All"});

    struct Row {
        const char* children;
        int32_t deleteOnExit;
        std::vector<std::string> configs;
        const char* why;
    };
    // A new primer file has the configuration "All" and the third row expects none, so the list is
    // emptied even when the element is missing, while DeleteOnExit keeps its default of 1.
    const Row rows[] = {
        {"<DeleteOnExit>0</DeleteOnExit><BuildConfigs/>", 0, {}, "0 reads back as off"},
        {"<DeleteOnExit>7</DeleteOnExit><BuildConfigs><Cfg>A</Cfg><Cfg>B</Cfg></BuildConfigs>",
         7,
         {"A", "B"},
         "any other number is kept and counts as on"},
        {"<SourcePath>x</SourcePath>",
         1,
         {},
         "no BuildConfigs means no configuration, unlike a module"},
    };
    for (const Row& row : rows) {
        CPrimerFile file;
        ASSERT_TRUE(
            ReadRecord(file, std::string("<r><PrimerFile>") + row.children + "</PrimerFile></r>"))
            << row.why;
        EXPECT_EQ(file.DeleteOnExit, row.deleteOnExit) << row.why;
        EXPECT_EQ(file.BuildConfigs, row.configs) << row.why;
    }
}

TEST(PrimerFile, ListRoundTripsInBothForms) {
    CObjectList<CPrimerFile> files;
    auto* a = files.AddTail(new CPrimerFile);
    a->SourcePath = "%SrcDir%\\a <1>.dll";
    a->DeleteOnExit = 0;
    a->NeededByUninstall = 1;
    a->BuildConfigs = {"Debug", "Release"};
    files.AddTail(new CPrimerFile)->SourcePath = "/b.dat";

    CQNXMLDocument doc;
    doc.AddElement("r");
    ASSERT_TRUE(WriteXMLPrimerFiles(doc, files));
    const std::string xml = doc.GetDoc();
    EXPECT_NE(xml.find("<DeleteOnExit>0</DeleteOnExit>"), std::string::npos);

    CObjectList<CPrimerFile> read;
    // Has to be gone after reading, or the count below would be three.
    read.AddTail(new CPrimerFile);
    CQNXMLDocument in(xml);
    in.FindElement();
    ASSERT_TRUE(ReadXMLPrimerFiles(in, read));
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read[0]->SourcePath, "%SrcDir%\\a <1>.dll");
    EXPECT_EQ(read[0]->NeededByUninstall, 1);
    EXPECT_EQ(read[0]->BuildConfigs, (std::vector<std::string>{"Debug", "Release"}));
    EXPECT_EQ(read[1]->DeleteOnExit, 1);

    std::vector<uint8_t> bytes;
    {
        CArchive ar(bytes, CArchive::store);
        files.Serialize(ar);
    }
    CObjectList<CPrimerFile> loaded;
    CArchive ar(bytes, CArchive::load);
    loaded.Serialize(ar);
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_EQ(loaded[0]->SourcePath, a->SourcePath);
    EXPECT_EQ(loaded[0]->DeleteOnExit, 0);
    EXPECT_EQ(loaded[0]->NeededByUninstall, 1);
    EXPECT_EQ(loaded[0]->BuildConfigs, a->BuildConfigs);
}

TEST(SetupRequirements, DefaultsAndBothForms) {
    CVRKSetupRequirements fresh;
    EXPECT_EQ(fresh.AdminReq, 1);
    EXPECT_EQ(fresh.OSCond.size(), OS_CONDITION_WORDS);
    EXPECT_TRUE(COSConditionManager::IsAllOS(fresh.OSCond));

    CVRKSetupRequirements r;
    r.OSCond[2] = 0xFFFF;
    r.ScreenWidth = 1024;
    r.ScreenHeight = 768;
    r.ColorDepth = 32;
    // A negative number, to show that the sign survives both forms.
    r.RAM = -1;
    r.AdminReq = 0;
    r.Action = 3;
    const std::string xml = WriteRecord(r);
    CVRKSetupRequirements read;
    ASSERT_TRUE(ReadRecord(read, xml));
    EXPECT_EQ(WriteRecord(read), xml);
    EXPECT_EQ(read.RAM, -1);

    const std::vector<uint8_t> bytes = Store(r);
    CVRKSetupRequirements loaded;
    Load(loaded, bytes);
    EXPECT_EQ(Store(loaded), bytes);
    EXPECT_EQ(loaded.OSCond, r.OSCond);
}

TEST(SetupRequirements, ShortConditionsArePreparedAndWordsCutTo16Bits) {
    CVRKSetupRequirements r;
    // Ten words instead of the full number, and the last is too large: 70000 is 65536 + 4464, so
    // 4464 is left in 16 bits. Index 15 lies beyond the ten and is filled with 0.
    ASSERT_TRUE(ReadRecord(
        r, "<r><SetupRequirements><OSCond><OS>0</OS><OS>0</OS><OS>0</OS><OS>0</OS><OS>0</OS>"
           "<OS>0</OS><OS>0</OS><OS>0</OS><OS>65535</OS><OS>70000</OS></OSCond>"
           "<RAM>256</RAM></SetupRequirements></r>"));
    ASSERT_EQ(r.OSCond.size(), OS_CONDITION_WORDS);
    EXPECT_EQ(r.OSCond[8], 0xFFFF);
    EXPECT_EQ(r.OSCond[9], 70000 & 0xFFFF);
    EXPECT_EQ(r.OSCond[15], 0) << "words the file lacks are added";
    EXPECT_EQ(r.RAM, 256);
    EXPECT_EQ(r.AdminReq, 1) << "a missing element keeps the field";

    CVRKSetupRequirements untouched;
    untouched.ScreenWidth = 5;
    // The record's element is missing, so the call fails, and the width set above shows that no
    // defaults were put in.
    EXPECT_FALSE(ReadRecord(untouched, "<r><Other/></r>"));
    EXPECT_EQ(untouched.ScreenWidth, 5);
}

TEST(BackgroundWindow, DefaultsAndHexadecimalColours) {
    CMainWindowSettings w;
    EXPECT_EQ(w.ShowBackGroundWindow, 0);
    EXPECT_EQ(w.WindowAppearance, 1);
    EXPECT_EQ(w.Headline, "%ProductName%");
    EXPECT_EQ(w.SubHeading, "v%ProductVer%");
    EXPECT_EQ(w.Footer, "%Copyright%. All rights reserved. %CompanyURL%");
    EXPECT_EQ(w.HeadlineFont.Height, -37);
    EXPECT_EQ(w.HeadlineFont.Italic, 1);
    EXPECT_EQ(w.FooterFont.Italic, 0);

    const std::string xml = WriteRecord(w);
    // Colours are written as six hexadecimal digits in lower case without a prefix, and the format
    // attribute tells the reader how to take the digits.
    EXPECT_NE(xml.find("<SolidBackColor format=\"hex\">008080</SolidBackColor>"), std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<GradientForeColor format=\"hex\">5971b6</GradientForeColor>"),
              std::string::npos);

    CMainWindowSettings read;
    // Cleared first so that the result has to come from the file: 65280 is 255 * 256, which is
    // 0x00FF00.
    read.SolidBackColor = 0;
    ASSERT_TRUE(ReadRecord(
        read, "<r><MainWindowSettings><SolidBackColor format=\"dec\">65280</SolidBackColor>"
              "</MainWindowSettings></r>"));
    EXPECT_EQ(read.SolidBackColor, 0x00FF00u) << "a colour written in decimal still reads";
}

TEST(BackgroundWindow, EachTextLineKeepsItsOwnFieldsInBothForms) {
    CMainWindowSettings w;
    // Headline, sub-heading and footer have fields of the same kinds. Each kind is changed on some
    // lines and not on others, so a value stored under a neighbouring line shows: Footer3d becomes
    // 1 and SubHeading3d 0, while Headline3d stays 1.
    w.Footer3d = 1;
    w.SubHeading3d = 0;
    w.HeadlineAlign = 2;
    w.SubHeadingFont.FontName = "Sub Face";
    w.FooterTextColor = 0x123456;

    CMainWindowSettings viaXml;
    ASSERT_TRUE(ReadRecord(viaXml, WriteRecord(w)));
    CMainWindowSettings viaArchive;
    Load(viaArchive, Store(w));
    // Both ways back are held to the same values, including ones that were not changed, such as
    // Headline3d and the footer's font name.
    for (const CMainWindowSettings* read : {&viaXml, &viaArchive}) {
        EXPECT_EQ(read->Footer3d, 1);
        EXPECT_EQ(read->SubHeading3d, 0);
        EXPECT_EQ(read->Headline3d, 1);
        EXPECT_EQ(read->HeadlineAlign, 2);
        EXPECT_EQ(read->SubHeadingAlign, 0);
        EXPECT_EQ(read->SubHeadingFont.FontName, "Sub Face");
        EXPECT_EQ(read->FooterFont.FontName, "Arial");
        EXPECT_EQ(read->FooterTextColor, 0x123456u);
    }
    EXPECT_EQ(WriteRecord(viaXml), WriteRecord(w));
    EXPECT_EQ(Store(viaArchive), Store(w));
}

TEST(BackgroundWindow, MissingFontElementKeepsTheFont) {
    CMainWindowSettings w;
    w.FooterFont.FontName = "Mine";
    // The element HeadingFont goes to HeadlineFont. The footer's font element is absent, so "Mine"
    // must stay.
    ASSERT_TRUE(
        ReadRecord(w, "<r><MainWindowSettings><HeadingFont><FontData><FontName>Head Face</FontName>"
                      "</FontData></HeadingFont></MainWindowSettings></r>"));
    EXPECT_EQ(w.FooterFont.FontName, "Mine");
    EXPECT_EQ(w.HeadlineFont.FontName, "Head Face");
    EXPECT_FALSE(ReadRecord(w, "<r/>"));
}
