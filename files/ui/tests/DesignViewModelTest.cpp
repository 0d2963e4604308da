/*
 * Compares the view model's sort with a plain std::stable_sort over the same entries, using the
 * column comparison that the list code itself provides. A set of 24 entries is filled with
 * repeating values, then each column is sorted in both directions by a fresh model. The test
 * compares entry pointers and not texts, so two equal rows that change places are noticed too.
 */
#include "files/ui/DesignViewModel.h"

#include "files/DesignViewColumns.h"
#include "model/SetupFileData.h"
#include "platform/ObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

// A sort by a column gives the order of a plain stable sort by the column's comparison, for
// every column and both directions: rows whose texts differ in letter case only, equal rows,
// numbers and flags.
TEST(DesignViewModel, SortingGivesTheOrderOfTheColumnsComparison) {
    // The list holds the entries, while rows and expected results only point to them. It must
    // therefore outlive every model below.
    CObjectList<CSetupFileData> list;
    const char* const names[] = {"b.txt", "A.TXT", "a.txt", "c.DLL", "B.txt", "\xe9t\xe9.txt"};
    // The fields repeat with different periods, so each column has its own groups of equal rows.
    // The six names, for example, come four times each, which is where a sort that is not stable
    // would show.
    for (int i = 0; i < 24; ++i) {
        CSetupFileData* entry = list.AddTail(new CSetupFileData);
        entry->FileName = names[i % 6];
        entry->Ext = entry->FileName.substr(entry->FileName.rfind('.') + 1);
        entry->Source = i % 2 ? "C:\\Src" : "c:\\src\\Sub";
        entry->RTSource = i % 3 ? "Archive" : "%SourceDrive%\\x";
        entry->Dest = std::string(i % 4 ? "%AppFolder%" : "%appfolder%") + "\\d" + std::to_string(i % 5);
        // The values run from 1000 down to -800, so negative numbers are compared as well.
        entry->InstallOrder = 1000 - (i % 7) * 300;
        entry->Packages = i % 3 ? std::vector<std::string>{"Core", "docs"} : std::vector<std::string>{"core"};
        entry->SCDesc = "App";
        entry->SCDesk = uint8_t(i % 2);
        // The factor runs from 0 to 12. From 2 upwards the shifted value needs more than 32 bits,
        // so a comparison that cuts sizes to 32 bits would give a wrong order.
        entry->Size = uint64_t((i * 7919) % 13) << 31;
        entry->Compress = uint8_t(i % 3 == 0);
        entry->RegTTF = uint8_t(i % 4 == 0);
        entry->TTFName = i % 8 ? "Sans" : "serif";
        entry->UseOrigAttr = uint8_t(i % 5 == 0);
        entry->Attr = uint32_t(i % 8);
        entry->TmModify = 1300000000u + uint64_t(i % 9) * 86400u * 40u;
        entry->UseTrueVer = uint8_t(i % 2);
        entry->FileVerMS = uint32_t(i % 3);
        entry->FileVerLS = uint32_t(i % 4);
        entry->Desc = i % 2 ? "Tool" : "tool";
        entry->Overwrite = uint8_t(i % 6);
        entry->RTCond = i % 3 ? "" : "x > 1";
        entry->Missing = uint8_t(i % 5 == 1);
    }
    // The last name is not a known column. It is sorted like the others, and the model must still
    // agree with the comparison for whatever id it gets.
    const char* const columns[] = {
        "Name", "Local Folder", "Runtime Folder", "Destination", "Install Order", "Package", "Shortcut", "Size",
        "Compress File", "Register TTF", "Install Attributes", "Date", "File Ver", "Description", "Overwrite",
        "Build Configurations", "OS Condition", "Script Condition", "Status", "Extension", "Unknown column"};
    for (const char* column : columns) {
        const int id = DesignViewColumns::ColumnId(column);
        for (bool ascending : {true, false}) {
            // A new model each time makes every sort start from the list's order. Sorting rows
            // that were already sorted would leave equal ones in another order than the expected
            // result has.
            CDesignViewModel model(nullptr, nullptr);
            std::vector<CDesignViewModel::Row> rows;
            for (const auto& entry : list)
                rows.push_back({entry.get()});
            model.SetRows(rows);
            model.SortRows(id, ascending);

            std::vector<CSetupFileData*> expected;
            for (const auto& row : rows)
                expected.push_back(row.entry);
            // The direction is passed to the comparison and the result is not reversed, so equal
            // rows keep the list's order in descending sorts too.
            std::stable_sort(expected.begin(), expected.end(), [&](CSetupFileData* a, CSetupFileData* b) {
                return DesignViewColumns::CompareItems(*a, *b, id, ascending) < 0;
            });
            std::vector<CSetupFileData*> sorted;
            for (const auto& row : model.GetRows())
                sorted.push_back(row.entry);
            EXPECT_EQ(sorted, expected) << column << (ascending ? " ascending" : " descending");
        }
    }
}
