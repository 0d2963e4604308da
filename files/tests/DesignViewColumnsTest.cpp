/*
 * Checks the columns of the design view: the text of a cell, the order of two entries under a
 * column, and the loading and saving of the column list. The first tests call free functions on
 * entries built in memory. The manager tests write small XML files to a temporary folder and look
 * at which of the two files, the user's or the defaults, the list came from. The last one runs the
 * shipped defaults through the same loader.
 */
#include "files/DesignViewColumns.h"
#include "model/SetupFileData.h"
#include "platform/Prompt.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

using namespace DesignViewColumns;

// Starts from a default entry, so a row names only the fields it is about and also shows the
// defaults: "Compress File" reads "TRUE" for an entry nobody touched.
CSetupFileData Entry(const std::function<void(CSetupFileData&)>& set) {
    CSetupFileData entry;
    set(entry);
    return entry;
}

// mktime takes local time, with years counted from 1900 and months from 0: 2009, 3, 7 goes in as
// 109, 2, 7. Noon keeps the date away from midnight, where an hour's shift would change the day.
uint64_t LocalNoon(int year, int month, int day) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative value lets the library work out whether daylight saving applies on that day.
    t.tm_isdst = -1;
    return static_cast<uint64_t>(mktime(&t));
}

// The text goes in unescaped, so it must not hold markup characters; extra adds further elements
// beside Text.
std::string Column(const char* text, const char* extra = "") {
    return std::string("<ColumnData><Text>") + text + "</Text>" + extra + "</ColumnData>";
}

} // namespace

// Column names are matched exactly: "name" and "Colour" give an empty text even though the entry
// has a file name.
TEST(DesignViewColumns, CellTexts) {
    struct Row {
        const char* column;
        CSetupFileData entry;
        std::string text;
    };
    const Row rows[] = {
        {"Name", Entry([](auto& f) { f.FileName = "*.tmp"; f.FldRef = 1; f.MatchMode = 1; }), "NOT(*.tmp)"},
        {"Name", Entry([](auto& f) { f.FileName = "*.tmp"; f.FldRef = 1; }), "*.tmp"},
        {"Size", Entry([](auto& f) { f.Size = 1234567890123ull; }), "1,234,567,890,123"},
        {"Size", Entry([](auto& f) { f.Size = 999; }), "999"},
        {"Install Attributes", Entry([](auto& f) { f.UseOrigAttr = 0; f.Attr = 0x01 | 0x04; }), "R__S"},
        {"Install Attributes", Entry([](auto& f) { f.UseOrigAttr = 0; f.Attr = 0x20 | 0x02; }), "_AH_"},
        {"Install Attributes", Entry([](auto&) {}), "Use Original"},
        {"Date", Entry([](auto& f) { f.TmModify = LocalNoon(2009, 3, 7); }), "7-Mar-2009"},
        {"File Ver", Entry([](auto& f) { f.UseTrueVer = 1; f.FileVerMS = 0x0001000A; f.FileVerLS = 0x00020003; }),
         "1.10.2.3"},
        {"Product Ver", Entry([](auto& f) { f.ProdVerMS = 0x00010000; }), ""},
        {"Install Order", Entry([](auto& f) { f.InstallOrder = -5; }), "-5"},
        {"Compress File", Entry([](auto&) {}), "TRUE"},
        {"Supress \"In-Use\" Notice", Entry([](auto& f) { f.SupInUse = 1; }), "TRUE"},
        {"Register TTF", Entry([](auto& f) { f.RegTTF = 1; f.TTFName = "Sans"; }), "TRUE (Sans)"},
        {"Register TTF", Entry([](auto& f) { f.TTFName = "Sans"; }), "FALSE"},
        {"Package", Entry([](auto& f) { f.Packages = {"Core", "Docs"}; }), "Core,Docs"},
        {"Shortcut", Entry([](auto& f) { f.SCDesc = "App"; f.SCDesk = 1; f.SCStartProgs = 1; }),
         "App (Start Menu > Programs, Desktop)"},
        {"Overwrite", Entry([](auto& f) { f.Overwrite = 4; }), "Ask the user"},
        {"Overwrite", Entry([](auto& f) { f.Overwrite = 9; }), ""},
        {"Status", Entry([](auto& f) { f.Missing = 1; }), "Missing"},
        {"Status", Entry([](auto&) {}), "OK"},
        {"Build Configurations", Entry([](auto& f) { f.BuildConfigs = {"Debug", "Release"}; }), "Debug,Release"},
        {"name", Entry([](auto& f) { f.FileName = "a.txt"; }), ""},
        {"Colour", Entry([](auto& f) { f.FileName = "a.txt"; }), ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetColumnText(row.column, row.entry), row.text) << row.column;
}

TEST(DesignViewColumns, LongCellsAreCut) {
    // 255 characters is the longest text left whole; anything longer becomes 252 characters plus
    // three dots, which is 255 again.
    EXPECT_EQ(CutCellText(std::string(255, 'x')), std::string(255, 'x'));
    const std::string cut = CutCellText(std::string(300, 'x'));
    EXPECT_EQ(cut, std::string(252, 'x') + "...");
}

// The sign of the result is what counts: below zero puts the first entry first, zero means the
// column sees no difference.
TEST(DesignViewColumns, SortRules) {
    auto named = [](const char* name) { return Entry([&](auto& f) { f.FileName = name; }); };
    CDVColumnData name;
    name.Text = "Name";
    // The plain mask of an excluding folder reference is compared, not its "NOT(...)" form.
    const CSetupFileData excluded = Entry([](auto& f) { f.FileName = "b"; f.FldRef = 1; f.MatchMode = 1; });
    EXPECT_LT(CompareItems(named("a"), excluded, name), 0);
    EXPECT_EQ(CompareItems(named("README"), named("readme"), name), 0);
    // The pair compared above now gives the opposite sign.
    name.SortAsc = 0;
    EXPECT_GT(CompareItems(named("a"), excluded, name), 0);

    // Overwrite orders its texts, not its values: "Always" (2) before "Ask" (4) before "Never" (3).
    CDVColumnData overwrite;
    overwrite.Text = "Overwrite";
    auto mode = [](uint8_t m) { return Entry([&](auto& f) { f.Overwrite = m; }); };
    EXPECT_LT(CompareItems(mode(2), mode(4), overwrite), 0);
    EXPECT_LT(CompareItems(mode(4), mode(3), overwrite), 0);

    CDVColumnData size;
    size.Text = "Size";
    auto sized = [](uint64_t s) { return Entry([&](auto& f) { f.Size = s; }); };
    // The two sizes lie on either side of the 32-bit limit. Cut to 32 bits the second would be 0
    // and the order would turn round.
    EXPECT_LT(CompareItems(sized(0xFFFFFFFFull), sized(0x100000000ull), size), 0);

    CDVColumnData version;
    version.Text = "File Ver";
    auto ver = [](uint32_t ms, uint32_t ls) { return Entry([&](auto& f) { f.FileVerMS = ms; f.FileVerLS = ls; }); };
    // 1.9 against 1.10: the upper number decides, so the larger lower number of the first entry
    // must not matter. UseTrueVer is off in these entries, so the order doesn't depend on whether
    // the cell shows a version.
    EXPECT_LT(CompareItems(ver(0x00010009, 5), ver(0x0001000A, 0), version), 0);
    // With equal upper numbers the lower ones decide.
    EXPECT_LT(CompareItems(ver(1, 1), ver(1, 2), version), 0);

    CDVColumnData flag;
    flag.Text = "Compress File";
    // The second entry is a default one, whose Compress is set, so a cleared flag comes before a
    // set one.
    EXPECT_LT(CompareItems(Entry([](auto& f) { f.Compress = 0; }), Entry([](auto&) {}), flag), 0);

    CDVColumnData order;
    order.Text = "Install Order";
    auto ordered = [](int32_t o) { return Entry([&](auto& f) { f.InstallOrder = o; }); };
    // The order is signed; read as unsigned, -5 would be larger than 3.
    EXPECT_LT(CompareItems(ordered(-5), ordered(3), order), 0);

    // A column without an ordering reports every pair as equal, whether its name is known or not.
    for (const char* unsorted : {"OS Condition", "Unknown"}) {
        CDVColumnData column;
        column.Text = unsorted;
        EXPECT_EQ(CompareItems(named("a"), named("b"), column), 0) << unsorted;
    }
}

TEST(DesignViewColumnsManager, MissingValuesKeepTheirDefaults) {
    CTempFolder t;
    CDesignViewColumnsManager columns;
    // "user.xml" is only named and never written here, so Load has to take the defaults file.
    // "<Other/>" sits between the columns to show that a foreign element is skipped and doesn't
    // end the reading.
    columns.SetFiles(t / "user.xml",
                     t.Write("defaults.xml", "<Columns>" + Column("Name", "<SortAsc>0</SortAsc><Visible>0</Visible>") +
                                                 "<Other/>" + Column("Size", "<Width>64</Width>") +
                                                 Column("Whatever") + "</Columns>"));
    columns.Load();
    ASSERT_EQ(columns.GetColumns().GetCount(), 3u);
    const auto& name = *columns.GetColumns()[0];
    EXPECT_EQ(name.Text, "Name");
    EXPECT_EQ(name.SortAsc, 0);
    EXPECT_EQ(name.Visible, 0);
    // Not given in the file, so the built-in width of 100 stands; the second column does the
    // reverse and gives only its width.
    EXPECT_EQ(name.Width, 100);
    const auto& size = *columns.GetColumns()[1];
    EXPECT_EQ(size.Width, 64);
    EXPECT_EQ(size.Visible, 1);
    EXPECT_EQ(size.SortAsc, 1);
    // Loading doesn't check the name against the known columns.
    EXPECT_EQ(columns.GetColumns()[2]->Text, "Whatever");
}

TEST(DesignViewColumnsManager, SaveAndLoadPreferTheUserFile) {
    CTempFolder t;
    CDesignViewColumnsManager columns;
    columns.SetFiles(t / "user.xml", t.Write("defaults.xml", "<Columns>" + Column("Name") + Column("Size") + "</Columns>"));
    columns.Load();
    // Each changed value differs from its default, so finding it again proves that it came from
    // the saved file.
    columns.GetColumns()[1]->SortAsc = 0;
    columns.GetColumns()[1]->Width = 77;
    columns.GetColumns()[0]->Visible = 0;
    ASSERT_TRUE(columns.Save());

    // A second manager starts without columns, so what it holds after Load was read from disk.
    CDesignViewColumnsManager again;
    again.SetFiles(columns.GetUserFile(), columns.GetDefaultsFile());
    again.Load();
    ASSERT_EQ(again.GetColumns().GetCount(), 2u);
    EXPECT_EQ(again.GetColumns()[0]->Visible, 0);
    EXPECT_EQ(again.GetColumns()[1]->SortAsc, 0);
    EXPECT_EQ(again.GetColumns()[1]->Width, 77);

    // A user file that does not parse, or is not a columns file, falls back to the defaults.
    for (const char* broken : {"<Columns><ColumnData>", "<Filters/>"}) {
        t.Write("user.xml", broken);
        again.Load();
        ASSERT_EQ(again.GetColumns().GetCount(), 2u) << broken;
        // 100 instead of the saved 77 shows that the defaults were used, and the count of 2 that
        // the reload replaced the columns and didn't add to them.
        EXPECT_EQ(again.GetColumns()[1]->Width, 100) << broken;
    }
}

TEST(DesignViewColumnsManager, BadDefaultsAreReported) {
    CTempFolder t;
    // Must exist before the first Load, as it collects the messages that are checked at the end.
    CTestPrompt prompt;
    CDesignViewColumnsManager columns;
    columns.SetFiles(t / "user.xml", t / "none.xml");
    columns.Load();
    EXPECT_TRUE(columns.GetColumns().IsEmpty());
    // This file exists but has the wrong root, which leads to the second message: failed to load,
    // not failed to find.
    const std::string bad = t.Write("bad.xml", "<Wrong/>");
    columns.SetFiles(t / "user.xml", bad);
    columns.Load();
    EXPECT_TRUE(columns.GetColumns().IsEmpty());
    // One message for each of the two loads; the user file, missing both times, is not reported.
    ASSERT_EQ(prompt.Messages().size(), 2u);
    EXPECT_EQ(prompt.Messages()[0].text, "Failed to find column defaults file: " + t / "none.xml");
    EXPECT_EQ(prompt.Messages()[0].caption, "Error");
    EXPECT_EQ(prompt.Messages()[1].text, "Failed to load column defaults file: " + bad);
}

TEST(DesignViewColumnsManager, ShippedDefaultsUseOnlyKnownColumns) {
    for (const char* file : {"_cols_arc.xml", "_cols_ext.xml"}) {
        CDesignViewColumnsManager columns;
        // The empty user path leaves the defaults as the source of the columns.
        columns.SetFiles("", std::string(VRK_SOURCE_DIR) + "/data/Data/" + file);
        columns.Load();
        // Without this check an empty list would pass, as the loop below would have nothing to
        // test.
        ASSERT_FALSE(columns.GetColumns().IsEmpty()) << file;
        // The loader accepts unknown names, so a misspelt column in a shipped file would show up
        // here and not while loading.
        for (const auto& column : columns.GetColumns())
            EXPECT_GE(ColumnId(column->Text), 0) << file << ": " << column->Text;
    }
}
