/*
 * Checks build configurations and their manager: defaults, constants, archive round trips, copying
 * and the editing of configuration-name lists. FillEveryField supplies values away from the
 * defaults, so a field that fails to load cannot pass by happening to equal its default. The two
 * large name-list tests are tables of rows, run in a loop that names the row in any failure.
 */
#include "builder/config/BuildConfigManager.h"
#include "platform/ServiceSlot.h"
#include "testsupport/CodeSigningFields.h"
#include "testsupport/TempFolder.h"

#include "platform/tests/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

// A configuration with every field away from its default.
void FillEveryField(CBuildConfig& c) {
    // Overwrites the name the caller created the configuration with; tests that look it up by name
    // afterwards have to set it again.
    c.Name = "Release";
    c.Filename = "%ProductName%_setup.exe";
    c.OutputFolder = "/tmp/out";
    c.SegmentSizeMode = CBuildConfig::SEGMENTS_CUSTOM;
    // Larger than 4,294,967,295, so storing the size in 32 bits would show as a changed value.
    c.CustomSegSize = 5000000000ull;
    c.CustomSegSizeMode = 1;
    c.Platform = 1;
    c.CollectLaunchUserInfo = 1;
    c.PreBuildProg = "pre.exe";
    c.PreBuildCmdLine = "/a \"b\"";
    c.PreBuildWait = 1;
    c.PostBuildProg = "post.exe";
    c.PostBuildCmdLine = "/c";
    c.PostBuildWait = 1;
    c.CodeSigning = CodeSigningWithEveryField();
    c.UseCustomIcon = 1;
    c.CustomIconFile = "icon.ico";
    c.StampResources = 1;
    c.ResourceCompanyName = "Company";
    c.ResourceCopyright = "(c)";
    c.ResourceFileDescription = "Desc";
    c.ResourceFileVersion = "2.0.0.1";
    c.ResourceInternalName = "internal";
    c.ResourcePrivateBuild = "private";
    c.ResourceProductName = "Product";
    c.ResourceComments = "Comments";
    c.ResourceProductVersion = "2.0";
    c.ResourceSpecialBuild = "special";
    c.ResourceTrademarks = "TM";
    // The numbers are all valid for LZMA2_HIGH, so the checks made on loading leave them alone.
    // Twelve threads would be too many for the LZMA types.
    c.Compression = CCompressionType(CCompressionType::LZMA2_HIGH, 27, 273, 12);
    c.Vars.AddTail(new CBCVar("#ONE#", "1"));
    c.Vars.AddTail(new CBCVar("#TWO#", "2"));
}

} // namespace

TEST(BuildConfig, DefaultsWithoutAndWithInstalledPreferences) {
    // Expects that no defaults are installed at this point, so the values are the built-in ones.
    const CBuildConfig plain;
    EXPECT_EQ(plain.Filename, "setup.exe");
    EXPECT_EQ(plain.OutputFolder, "C:\\Output");
    EXPECT_EQ(plain.CustomSegSize, 100u);
    EXPECT_EQ(plain.CustomSegSizeMode, 2);
    EXPECT_EQ(plain.ResourceFileVersion, "1.0.0.0");
    EXPECT_EQ(plain.ResourceProductVersion, "1.0.0.0");
    EXPECT_EQ(plain.Compression, CCompressionType(CCompressionType::LZMA_LOW, 24, 32, 2));
    EXPECT_EQ(plain.CodeSigning, CCodeSigningSettings());
    EXPECT_TRUE(plain.Vars.IsEmpty());

    CTempFolder temp;
    CBuildConfigDefaults defaults;
    // The folder has to exist for the configuration to take it over, hence a real temporary one.
    defaults.outputFolder = temp.Path();
    defaults.codeSigning.CodeSignSetups = 1;
    defaults.codeSigning.CodeSignCertificateFileSHA256 = "team.pfx";
    defaults.programVersion = "9.5.0.0";
    {
        CServiceScope<CBuildConfigDefaults> scope(defaults);
        const CBuildConfig fromPreferences;
        EXPECT_EQ(fromPreferences.OutputFolder, temp.Path());
        EXPECT_EQ(fromPreferences.CodeSigning, defaults.codeSigning);
        EXPECT_EQ(fromPreferences.ResourceFileVersion, "9.5.0.0");

        defaults.outputFolder = temp / "missing";
        // Declared second, so this scope is destroyed before the outer one; the check after the
        // block needs both to be gone.
        CServiceScope<CBuildConfigDefaults> missingFolder(defaults);
        EXPECT_EQ(CBuildConfig().OutputFolder, "C:\\Output") << "a folder that does not exist";
    }
    EXPECT_EQ(CBuildConfig().ResourceFileVersion, "1.0.0.0") << "the scope puts the plain defaults back";
}

TEST(BuildConfig, ConstantsAreFoundByTheirExactName) {
    CBuildConfig c;
    // Two names differ only in case and one appears twice, which lets the steps below tell exact
    // matching from case-blind matching and the first match from later ones.
    c.Vars.AddTail(new CBCVar("#A#", "1"));
    c.Vars.AddTail(new CBCVar("#a#", "2"));
    c.Vars.AddTail(new CBCVar("#A#", "3"));

    c.SetConstantValue("#a#", "two");
    EXPECT_EQ(c.Vars[1]->Value, "two");
    c.SetConstantValue("#missing#", "x");

    EXPECT_TRUE(c.RenameConstant("#A#", "#B#"));
    EXPECT_EQ(c.Vars[0]->Name, "#B#");
    EXPECT_EQ(c.Vars[0]->Value, "1") << "no value passed: the value stays";
    EXPECT_EQ(c.Vars[2]->Name, "#A#") << "only the first match is renamed";
    // The first "#A#" is called "#B#" by now, so this call reaches the duplicate at index 2.
    EXPECT_TRUE(c.RenameConstant("#A#", "#C#", std::string("new")));
    EXPECT_EQ(c.Vars[2]->Value, "new");
    // The list holds "#B#" but no "#b#", so nothing matches and the result is false.
    EXPECT_FALSE(c.RenameConstant("#b#", "#D#"));

    // Takes out index 1, which moves "#C#" from index 2 to index 1.
    c.RemoveConstant("#a#");
    ASSERT_EQ(c.Vars.GetCount(), 2u);
    EXPECT_EQ(c.Vars[0]->Name, "#B#");
    EXPECT_EQ(c.Vars[1]->Name, "#C#");
    // Differs in case from "#C#", so the count stays at 2.
    c.RemoveConstant("#c#");
    EXPECT_EQ(c.Vars.GetCount(), 2u);
}

TEST(BuildConfig, ArchiveFormRoundTripsEveryField) {
    CBuildConfigManager source;
    FillEveryField(*source.AddBuildConfig("x"));
    source.AddBuildConfig("Second");

    std::vector<uint8_t> buffer;
    CArchive out(buffer, CArchive::store);
    source.Serialize(out);

    CBuildConfigManager target;
    // Present before loading so that the count of 2 below proves it was replaced; had loading
    // appended, there would be 3.
    target.AddBuildConfig("Old one");
    CArchive in(buffer, CArchive::load);
    target.Serialize(in);
    // Loading must consume exactly what storing wrote; leftover bytes would mean the two
    // directions disagree.
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(target.GetConfigs().GetCount(), 2u) << "loading replaces the configurations";
    // Storing both objects again and comparing the bytes covers the archived fields without
    // listing them. A new field is covered only once Serialize handles it and FillEveryField sets
    // it.
    EXPECT_EQ(StoreObject(*target.GetConfigs()[0]), StoreObject(*source.GetConfigs()[0]));
    EXPECT_EQ(target.GetConfigs()[0]->Name, "Release");
    EXPECT_EQ(target.GetConfigs()[0]->Vars[1]->Value, "2");
    EXPECT_EQ(target.GetConfigs()[1]->Name, "Second");
}

TEST(BuildConfig, ArchiveLoadingChecksTheCompressionNumbers) {
    CBuildConfig c;
    // Uses the constructor because the setters would refuse these numbers: 31 is no valid
    // exponent, 20 no word size, and 16 threads exceed the 2 that LZMA_HIGH allows.
    c.Compression = CCompressionType(CCompressionType::LZMA_HIGH, 31, 20, 16);
    std::vector<uint8_t> buffer = StoreObject(c);
    CArchive in(buffer, CArchive::load);
    CBuildConfig back;
    back.Serialize(in);
    // The exponent and word size stay at the 24 and 32 of a new configuration, the thread count
    // falls back to the default of its type, and the type itself is kept.
    EXPECT_EQ(back.Compression, CCompressionType(CCompressionType::LZMA_HIGH, 24, 32, 2));
}

TEST(BuildConfig, TruncatedArchiveIsRefused) {
    CBuildConfig c;
    FillEveryField(c);
    std::vector<uint8_t> buffer = StoreObject(c);
    // Cuts at nothing, within the first few bytes, in the middle and one byte short of the end.
    // The last one means that loading may not treat the final field as optional.
    for (size_t cut : {size_t(0), size_t(3), buffer.size() / 2, buffer.size() - 1}) {
        std::vector<uint8_t> part(buffer.begin(), buffer.begin() + cut);
        CArchive in(part, CArchive::load);
        CBuildConfig back;
        EXPECT_THROW(back.Serialize(in), CArchiveException) << cut;
    }
}

TEST(BuildConfig, CopyOwnsItsOwnConstants) {
    CBuildConfigManager manager;
    CBuildConfig* source = manager.AddBuildConfig("Default");
    FillEveryField(*source);
    // FillEveryField has renamed it to "Release"; the lookup of "DEFAULT" below needs the old name
    // back.
    source->Name = "Default";
    CBuildConfig* copy = manager.AddBuildConfig("Copy", source);
    EXPECT_EQ(copy->Name, "Copy");
    EXPECT_EQ(copy->CodeSigning, source->CodeSigning);
    ASSERT_EQ(copy->Vars.GetCount(), 2u);
    // Compares pointers: the copy must hold its own constant objects, or the change made next
    // would show up in the source too.
    EXPECT_NE(copy->Vars[0], source->Vars[0]);
    copy->SetConstantValue("#ONE#", "changed");
    EXPECT_EQ(source->Vars[0]->Value, "1");

    // Finding a configuration ignores case, whereas membership in a name list compares with case.
    EXPECT_EQ(manager.FindBuildConfig("copy"), copy);
    EXPECT_EQ(manager.FindBuildConfig("DEFAULT"), source);
    EXPECT_EQ(manager.FindBuildConfig("Other"), nullptr);
    manager.DeleteAll();
    EXPECT_TRUE(manager.GetConfigs().IsEmpty());
}

namespace {

using Names = CBuildConfigNameList;

// Filled on the first call and shared for the rest of the run, so tests must not change it; hence
// the pointer to const in the test below.
CBuildConfigManager& ThreeConfigs() {
    static CBuildConfigManager manager;
    if (manager.GetConfigs().IsEmpty())
        for (const char* name : {"A", "B", "C"})
            manager.AddBuildConfig(name);
    return manager;
}

} // namespace

TEST(BuildConfigNames, Membership) {
    const CBuildConfigManager* abc = &ThreeConfigs();
    CBuildConfigManager none;
    struct Row {
        const char* why;
        const CBuildConfigManager* manager;
        Names list;
        bool all;
        const char* name;
        bool in;
    };
    // Each row feeds both functions: all is the result expected of IsAllConfigs, in that of
    // IsInConfig for the given name. The order of names does not matter, so {"C", "A", "B"} counts
    // as all. With no configurations, a list with any entry counts as all, but an empty one does
    // not.
    const Row rows[] = {
        {"empty list", abc, {}, false, "A", false},
        {"All", abc, {"All"}, true, "B", true},
        {"All only with its exact case", abc, {"all"}, false, "B", false},
        {"every configuration named", abc, {"C", "A", "B"}, true, "B", true},
        {"some named", abc, {"A", "C"}, false, "B", false},
        {"some named, asked for a member", abc, {"A", "C"}, false, "C", true},
        {"names compare with case", abc, {"a"}, false, "A", false},
        {"asking for All means every one", abc, {"A", "B", "C"}, true, "All", true},
        {"asking for All with some", abc, {"A", "B"}, false, "All", false},
        {"no configurations: any list is all", &none, {"X"}, true, "All", true},
        {"no configurations: empty is none", &none, {}, false, "All", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(CBuildConfigManager::IsAllConfigs(row.manager, row.list), row.all);
        EXPECT_EQ(CBuildConfigManager::IsInConfig(row.manager, row.name, row.list), row.in);
    }
}

TEST(BuildConfigNames, Edits) {
    enum Op { Add, Remove, Drop, Rename, AddMany, RemoveMany };
    struct Row {
        const char* why;
        Op op;
        int configs;
        Names list;
        // Operands of the operation: one name for Add, Remove and Drop, the old and the new name
        // for Rename, and a whole list for AddMany and RemoveMany.
        Names args;
        Names expected;
    };
    // Expected lists are compared entry by entry, so their order counts: adding A to {"C"} must
    // give {"C", "A"}. Adding accepts "All" in any case, while removing takes only the exact
    // spelling as every configuration and treats "all" as a plain name.
    const Row rows[] = {
        {"adding the last missing name makes All", Add, 3, {"A", "C"}, {"B"}, {"All"}},
        {"adding a name", Add, 3, {"C"}, {"A"}, {"C", "A"}},
        {"adding a name twice", Add, 3, {"A"}, {"A"}, {"A"}},
        {"adding all in any case makes All", Add, 3, {"A"}, {"aLL"}, {"All"}},
        {"removing from All keeps the others in order", Remove, 3, {"All"}, {"B"}, {"A", "C"}},
        {"removing from All with one configuration", Remove, 1, {"All"}, {"A"}, {}},
        {"removing a name", Remove, 3, {"C", "A"}, {"C"}, {"A"}},
        {"removing All empties", Remove, 3, {"A", "B"}, {"All"}, {}},
        {"removing all in lower case is a name", Remove, 3, {"A", "all"}, {"all"}, {"A"}},
        {"dropping from All keeps All", Drop, 3, {"All"}, {"B"}, {"All"}},
        {"dropping a name", Drop, 3, {"A", "B"}, {"A"}, {"B"}},
        {"dropping All empties", Drop, 3, {"All"}, {"All"}, {}},
        {"renaming moves to the end", Rename, 3, {"A", "B", "C"}, {"A", "Z"}, {"B", "C", "Z"}},
        {"renaming keeps All", Rename, 3, {"All"}, {"A", "Z"}, {"All"}},
        {"renaming is case-sensitive", Rename, 3, {"A", "B"}, {"a", "Z"}, {"A", "B"}},
        {"renaming duplicates each", Rename, 3, {"A", "B", "A"}, {"A", "Z"}, {"B", "Z", "Z"}},
        {"adding several", AddMany, 3, {"A"}, {"C", "A"}, {"A", "C"}},
        {"adding several collapses", AddMany, 3, {"A"}, {"B", "C"}, {"All"}},
        {"adding all of a list in any case", AddMany, 3, {"A"}, {"ALL", "B"}, {"All"}},
        {"adding nothing", AddMany, 3, {"A"}, {}, {"A"}},
        {"removing several from All", RemoveMany, 3, {"All"}, {"A", "C"}, {"B"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CBuildConfigManager manager;
        // Names run from A upwards: 3 gives A, B and C, while 1 gives A alone, which lets removing
        // A from "All" end in an empty list.
        for (int i = 0; i < row.configs; ++i)
            manager.AddBuildConfig(std::string(1, char('A' + i)));
        // The operations edit the list in place and the rows are const, so each works on a copy.
        Names list = row.list;
        switch (row.op) {
        case Add: CBuildConfigManager::AddConfigName(&manager, row.args[0], list); break;
        case Remove: CBuildConfigManager::RemoveConfigName(&manager, row.args[0], list); break;
        // Drop and Rename get no manager and so cannot spell "All" out. Dropping B from {"All"}
        // leaves {"All"}, where Remove with its manager gives {"A", "C"}.
        case Drop: CBuildConfigManager::DropConfigName(row.args[0], list); break;
        case Rename: CBuildConfigManager::RenameConfigName(row.args[0], row.args[1], list); break;
        case AddMany: CBuildConfigManager::AddConfigNames(&manager, row.args, list); break;
        case RemoveMany: CBuildConfigManager::RemoveConfigNames(&manager, row.args, list); break;
        }
        EXPECT_EQ(list, row.expected);
    }
}

TEST(BuildConfigNames, JoinedForColumns) {
    // The separator goes between names only, with none after the last one.
    EXPECT_EQ(CBuildConfigManager::JoinConfigNames({"A", "B", "C"}, ","), "A,B,C");
    EXPECT_EQ(CBuildConfigManager::JoinConfigNames({}, ","), "");
    // Starts with an unrelated name to show that SetToAll replaces the content instead of adding
    // to it.
    Names list = {"x"};
    CBuildConfigManager::SetToAll(list);
    EXPECT_EQ(list, Names{"All"});
    CBuildConfigManager::ClearConfigList(list);
    EXPECT_TRUE(list.empty());
}
