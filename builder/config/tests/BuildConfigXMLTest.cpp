/*
 * Checks how build configurations travel between memory and the XML project file, and what becomes
 * of settings in an older form on the way. The tests wrap XML text with RecordDoc, run ReadXML or
 * WriteXML on it and compare fields, element order or the archive bytes from StoreObject.
 * Passwords found in a project move to the store folder of CCertificatePassword, which is shared
 * state, so the fixture sets it before a test and resets it afterwards. Conversions and password
 * failures are reported through CCodeSigningNotices while ReadXML itself still succeeds.
 */
#include "builder/config/BuildConfigManager.h"
#include "builder/config/CertificatePassword.h"
#include "model/base/XMLValues.h"
#include "testsupport/RecordDocument.h"
#include "testsupport/TempFolder.h"

#include "platform/tests/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
// function that returns a configuration. After a failed read the caller still gets the
// configuration and its own checks run too.
CBuildConfig ReadOne(const std::string& inner, CCodeSigningNotices* notices = nullptr) {
    CQNXMLDocument doc = RecordDoc("<BuildConfig>" + inner + "</BuildConfig>");
    CBuildConfig config;
    EXPECT_TRUE(config.ReadXML(doc, notices));
    return config;
}

} // namespace

TEST(CompressionTypeXML, WrittenAsOneElementWithFourAttributes) {
    CQNXMLDocument doc = RecordDoc();
    ASSERT_TRUE(CCompressionType(CCompressionType::LZMA2_HIGH, 27, 273, 12).WriteXML(doc));
    EXPECT_EQ(doc.GetDoc(), "<Rec>\r\n<CompressionType CompressionSetting=\"LZMA2_HIGH\" "
                            "DictionarySize=\"27\" WordSize=\"273\" CPUThreads=\"12\"/>\r\n</Rec>");
    // An empty document lacks the Rec element that RecordDoc supplies, and WriteXML answers false.
    CQNXMLDocument none;
    EXPECT_FALSE(CCompressionType().WriteXML(none));
}

// An attribute that is refused or absent leaves the dictionary and word size as they were, while
// the type and thread count fall back to a default. In the third row the absent name gives
// LZMA_HIGH (1), 17 and 20 are refused so 20 and 64 stay, and 16 threads become 2 because the new
// type is no LZMA2 type. Numbers are read up to the first character that is no digit: "22abc"
// counts as 22.
TEST(CompressionTypeXML, ReadingGoesThroughTheCheckingSetters) {
    struct Row {
        const char* attributes;
        CCompressionType expected;
    };
    // Starting from LZMA2_LOW, 20, 64, 4.
    const Row rows[] = {
        {R"(CompressionSetting="LZMA_LOW" DictionarySize="30" WordSize="8" CPUThreads="1")",
         {0, 30, 8, 1}},
        {R"(CompressionSetting="lzma2_high" DictionarySize="24" WordSize="32" CPUThreads="2")",
         {1, 24, 32, 2}},
        {R"(DictionarySize="17" WordSize="20" CPUThreads="16")", {1, 20, 64, 2}},
        {R"(CompressionSetting="LZMA2_LOW" DictionarySize="31" WordSize="273" CPUThreads="16")",
         {2, 20, 273, 16}},
        {R"(CompressionSetting="LZMA2_HIGH" DictionarySize="16" WordSize="x" CPUThreads="0")",
         {3, 16, 64, 8}},
        {R"(CompressionSetting="LZMA_HIGH" DictionarySize="22abc" CPUThreads="abc")", {1, 22, 64, 2}},
    };
    for (const Row& row : rows) {
        // The element in front shows that CompressionType need not be the first child.
        CQNXMLDocument doc =
            RecordDoc(std::string("<Other/><CompressionType ") + row.attributes + "/>");
        CCompressionType c(CCompressionType::LZMA2_LOW, 20, 64, 4);
        EXPECT_TRUE(c.ReadXML(doc));
        EXPECT_EQ(c, row.expected) << row.attributes;
    }
    // Without the element ReadXML returns false and must not touch any value, unlike an element
    // with missing attributes, which resets the type.
    CQNXMLDocument missing = RecordDoc("<Other/>");
    CCompressionType kept(CCompressionType::LZMA2_LOW, 20, 64, 4);
    EXPECT_FALSE(kept.ReadXML(missing));
    EXPECT_EQ(kept, CCompressionType(CCompressionType::LZMA2_LOW, 20, 64, 4));
}

// The store folder is set through a static call and outlasts the test object, so TearDown must
// reset it or later tests would inherit this folder.
class BuildConfigXMLTest : public ::testing::Test {
protected:
    void SetUp() override { CCertificatePassword::SetStoreFolder(m_temp / "passwords"); }
    void TearDown() override { CCertificatePassword::SetStoreFolder(""); }
    CTempFolder m_temp;
};

TEST_F(BuildConfigXMLTest, ProjectSectionRoundTripsInTheWrittenOrder) {
    CBuildConfigManager manager;
    CBuildConfig* release = manager.AddBuildConfig("Release");
    release->OutputFolder = "/tmp/out";
    // Larger than 4294967295, so the value survives only if writing and reading both keep 64 bits.
    release->CustomSegSize = 5000000000ull;
    release->PreBuildWait = 1;
    release->Platform = 1;
    release->CodeSigning.CodeSignSetups = 1;
    // In memory the password field holds a reference, not a password; it is written as
    // CodeSignCertificatePasswordSourceSHA256, a different element from the one that once held the
    // password itself.
    release->CodeSigning.CodeSignCertificatePasswordSHA256 = "env:CERT_PASSWORD";
    release->CodeSigning.CodeSignCertificatePasswordSHA1 = "file:/keys/sha1.pwd";
    // Characters with a meaning in XML must be escaped on writing and come back unchanged.
    release->CodeSigning.CodeSignDescription = "A & B <setup>";
    release->StampResources = 1;
    release->Compression = CCompressionType(CCompressionType::LZMA2_LOW, 26, 128, 16);
    release->Vars.AddTail(new CBCVar("#PRODUCT#", "Demo"));
    release->Vars.AddTail(new CBCVar("#EMPTY#", ""));
    manager.AddBuildConfig("Debug");

    CQNXMLDocument doc = RecordDoc();
    ASSERT_TRUE(manager.WriteXML(doc));

    // Each step moves the document's position, and ChildNames below lists the children of the
    // element entered last, so a failed step has to end the test.
    ASSERT_TRUE(FindXMLElement(doc, "BuildConfigurations"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindChildElement("BuildConfig"));
    ASSERT_TRUE(doc.EnterElement());
    // The order is part of the format: ReadXML looks for Vars behind CompressionType, so swapping
    // those two would lose the constants on loading.
    const std::vector<std::string> order = {
        "Name", "PreBuildProg", "PreBuildCmdLine", "PreBuildWait", "PostBuildProg",
        "PostBuildCmdLine", "PostBuildWait", "Filename", "OutputFolder", "SegmentSizeMode",
        "CustomSegSize", "CustomSegSizeMode", "Platform", "CollectLaunchUserInfo",
        "CodeSignSetups", "CodeSignLocation", "CodeSignWithSHA256", "CodeSignCertificateFileSHA256",
        "CodeSignCertificatePasswordSourceSHA256", "CodeSignTimeStampURLSHA256",
        "CodeSignArgumentsSHA256", "CodeSignWithSHA1", "CodeSignTimeStampURLSHA1",
        "CodeSignArgumentsSHA1", "CodeSignSHA1CertificateToUse", "CodeSignCertificateFileSHA1",
        "CodeSignCertificatePasswordSourceSHA1", "CodeSignDescription", "CodeSignDescriptionURL",
        "UseCustomIcon", "CustomIconFile", "ResourceFileVersion", "ResourceProductVersion",
        "ResourceCompanyName", "ResourceProductName", "ResourceComments", "ResourceInternalName",
        "ResourceFileDescription", "ResourceCopyright", "ResourceTrademarks",
        "ResourcePrivateBuild", "ResourceSpecialBuild", "StampResources", "CompressionType",
        "Vars"};
    EXPECT_EQ(ChildNames(doc), order);
    EXPECT_NE(doc.GetDoc().find("<CustomSegSize>5000000000</CustomSegSize>"), std::string::npos);
    EXPECT_NE(doc.GetDoc().find("<BCVar>\r\n<Name>#PRODUCT#</Name>\r\n<Value>Demo</Value>\r\n</BCVar>"),
              std::string::npos);

    CQNXMLDocument back(doc.GetDoc());
    back.FindElement("Rec");
    CBuildConfigManager loaded;
    // Reading replaces the list instead of adding to it: the count below is 2, not 3.
    loaded.AddBuildConfig("Replaced");
    ASSERT_TRUE(loaded.ReadXML(back));
    ASSERT_EQ(loaded.GetConfigs().GetCount(), 2u);
    // Comparing archive bytes covers the fields the archive stores in one go, without naming them
    // here.
    EXPECT_EQ(StoreObject(*loaded.GetConfigs()[0]), StoreObject(*release));
    EXPECT_EQ(StoreObject(*loaded.GetConfigs()[1]), StoreObject(*manager.GetConfigs()[1]));
}

// An absent section and an empty one differ: the first returns false and keeps the existing
// configuration, the second returns true and clears the list.
TEST_F(BuildConfigXMLTest, MissingSectionKeepsTheList) {
    CQNXMLDocument doc = RecordDoc("<Other/>");
    CBuildConfigManager manager;
    manager.AddBuildConfig("Default");
    EXPECT_FALSE(manager.ReadXML(doc));
    EXPECT_EQ(manager.GetConfigs().GetCount(), 1u);

    CQNXMLDocument empty = RecordDoc("<BuildConfigurations/>");
    EXPECT_TRUE(manager.ReadXML(empty));
    EXPECT_TRUE(manager.GetConfigs().IsEmpty());
}

TEST_F(BuildConfigXMLTest, MissingElementsKeepTheDefaults) {
    const CBuildConfig defaults;
    const CBuildConfig config = ReadOne("<Name>Only a name</Name>");
    EXPECT_EQ(config.Name, "Only a name");
    CBuildConfig expected;
    expected.Name = "Only a name";
    EXPECT_EQ(StoreObject(config), StoreObject(expected));
    // Fixed values are needed here because a changed default would alter both sides of the
    // comparison above and go unnoticed.
    EXPECT_EQ(config.Compression, CCompressionType(CCompressionType::LZMA_LOW, 24, 32, 2));
    EXPECT_TRUE(config.Vars.IsEmpty());
}

// The search for Vars goes on from the position where CompressionType was found. Constants in
// front of it are therefore passed over, but without a CompressionType the position has not moved
// and they are found.
TEST_F(BuildConfigXMLTest, ConstantsAreLookedForAfterTheCompressionSettings) {
    const std::string vars = "<Vars><BCVar><Name>#A#</Name><Value>1</Value></BCVar>"
                             "<BCVar><Value>no name</Value></BCVar></Vars>";
    const CBuildConfig after = ReadOne("<CompressionType CompressionSetting=\"LZMA_LOW\"/>" + vars);
    ASSERT_EQ(after.Vars.GetCount(), 2u);
    EXPECT_EQ(after.Vars[0]->Name, "#A#");
    // A constant without a Name element is kept with an empty name, not dropped.
    EXPECT_EQ(after.Vars[1]->Name, "");
    EXPECT_EQ(after.Vars[1]->Value, "no name");

    EXPECT_EQ(ReadOne(vars).Vars.GetCount(), 2u) << "without compression settings: anywhere";
    EXPECT_TRUE(ReadOne(vars + "<CompressionType CompressionSetting=\"LZMA_LOW\"/>").Vars.IsEmpty())
        << "constants before the compression settings are not read";
}

// Older projects have one certificate and a tool number. Signing moves to the SHA-1 fields with
// SHA-256 off, and the tool number becomes 0. Location and certificate file survive only for tool
// 0; time stamp, arguments and descriptions survive for all the tools tested. Tool 1 raises
// retiredTool only if signing was on, and then settingsChanged stays false.
TEST_F(BuildConfigXMLTest, OlderCodeSigningSettingsAreConverted) {
    struct Row {
        const char* why;
        std::string elements;
        bool retired, changed;
        std::string location, sha1File;
    };
    const std::string common = "<CodeSignLocation>C:\\signtool.exe</CodeSignLocation>"
                               "<CodeSignCertificateFile>old.pfx</CodeSignCertificateFile>"
                               "<CodeSignTimeStampURL>http://ts</CodeSignTimeStampURL>"
                               "<Arguments>-v</Arguments>"
                               "<CodeSignDescription>Desc</CodeSignDescription>"
                               "<CodeSignDescriptionURL>http://d</CodeSignDescriptionURL>";
    const Row rows[] = {
        {"retired tool in use", "<CodeSigningTool>1</CodeSigningTool><CodeSignSetups>1</CodeSignSetups>" + common,
         true, false, "", ""},
        {"retired tool, signing off", "<CodeSigningTool>1</CodeSigningTool><CodeSignSetups>0</CodeSignSetups>" + common,
         false, false, "", ""},
        {"current tool in use", "<CodeSigningTool>0</CodeSigningTool><CodeSignSetups>1</CodeSignSetups>" + common,
         false, true, "C:\\signtool.exe", "old.pfx"},
        {"another tool in use", "<CodeSigningTool>2</CodeSigningTool><CodeSignSetups>1</CodeSignSetups>" + common,
         false, true, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CCodeSigningNotices notices;
        const CBuildConfig config = ReadOne(row.elements, &notices);
        const CCodeSigningSettings& cs = config.CodeSigning;
        EXPECT_EQ(notices.retiredTool, row.retired);
        EXPECT_EQ(notices.settingsChanged, row.changed);
        EXPECT_EQ(cs.CodeSigningTool, 0);
        EXPECT_EQ(cs.CodeSignWithSHA256, 0);
        EXPECT_EQ(cs.CodeSignWithSHA1, 1);
        EXPECT_EQ(cs.CodeSignSHA1CertificateToUse, 1);
        EXPECT_EQ(cs.CodeSignLocation, row.location);
        EXPECT_EQ(cs.CodeSignCertificateFileSHA1, row.sha1File);
        // The old certificate goes to the SHA-1 side alone and must not be copied here.
        EXPECT_EQ(cs.CodeSignCertificateFileSHA256, "");
        EXPECT_EQ(cs.CodeSignTimeStampURLSHA1, "http://ts");
        EXPECT_EQ(cs.CodeSignArgumentsSHA1, "-v");
        EXPECT_EQ(cs.CodeSignDescription, "Desc");
        EXPECT_EQ(cs.CodeSignDescriptionURL, "http://d");
    }
}

TEST_F(BuildConfigXMLTest, StoredPasswordsLeaveTheProjectFile) {
    // "pa55 w0rd" and "sha1 secret" in Base64, as older versions wrote them.
    CCodeSigningNotices notices;
    // The line breaks around the Base64 text belong to the element's value and must not spoil the
    // decoding.
    CBuildConfig config = ReadOne(
        "<CodeSignCertificatePasswordSHA256>\r\ncGE1NSB3MHJk\r\n</CodeSignCertificatePasswordSHA256>"
        "<CodeSignCertificatePasswordSHA1>\r\nc2hhMSBzZWNyZXQ=\r\n</CodeSignCertificatePasswordSHA1>",
        &notices);
    EXPECT_FALSE(notices.passwordNotKept);
    EXPECT_TRUE(notices.passwordMoved) << "the file still holds them until it is saved";
    std::string password, error;
    // The field now holds a reference, so the password is reached only by resolving it.
    ASSERT_TRUE(CCertificatePassword::Resolve(config.CodeSigning.CodeSignCertificatePasswordSHA256,
                                              password, error))
        << error;
    EXPECT_EQ(password, "pa55 w0rd");
    ASSERT_TRUE(CCertificatePassword::Resolve(config.CodeSigning.CodeSignCertificatePasswordSHA1,
                                              password, error));
    EXPECT_EQ(password, "sha1 secret");

    // Saving must leave neither the plain password, nor its Base64 form, nor the old element in
    // the project text.
    CQNXMLDocument doc = RecordDoc();
    config.WriteXML(doc);
    const std::string text = doc.GetDoc();
    EXPECT_EQ(text.find("pa55"), std::string::npos);
    EXPECT_EQ(text.find("cGE1NSB3MHJk"), std::string::npos);
    // The closing bracket is left off so that an element with attributes would match as well. The
    // newer element does not match, as "Source" follows "Password" in its name.
    EXPECT_EQ(text.find("<CodeSignCertificatePasswordSHA256"), std::string::npos);
    std::vector<uint8_t> archive = StoreObject(config);
    EXPECT_EQ(std::string(archive.begin(), archive.end()).find("pa55"), std::string::npos);

    // A reference in the file wins over an older password beside it.
    const CBuildConfig both = ReadOne(
        "<CodeSignCertificatePasswordSourceSHA256>env:X</CodeSignCertificatePasswordSourceSHA256>"
        "<CodeSignCertificatePasswordSHA256>cGE1NSB3MHJk</CodeSignCertificatePasswordSHA256>");
    // The reference is kept although the older element comes after it in the document.
    EXPECT_EQ(both.CodeSigning.CodeSignCertificatePasswordSHA256, "env:X");
}

// A regular file stands where the store's parent folder should be, so the folder cannot be
// created. Reading still succeeds, but the field ends up empty: the password is given up and
// reported, not kept in the configuration as plain text.
TEST_F(BuildConfigXMLTest, PasswordThatCannotBeStoredIsReported) {
    const std::string blocker = m_temp / "file-in-the-way";
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the store folder is set below it.
    std::ofstream(blocker) << "x";
    CCertificatePassword::SetStoreFolder(blocker + "/passwords");
    CCodeSigningNotices notices;
    const CBuildConfig config = ReadOne(
        "<CodeSignCertificatePasswordSHA256>cGE1NSB3MHJk</CodeSignCertificatePasswordSHA256>",
        &notices);
    EXPECT_TRUE(notices.passwordNotKept);
    EXPECT_FALSE(notices.passwordMoved);
    EXPECT_EQ(config.CodeSigning.CodeSignCertificatePasswordSHA256, "");
}
