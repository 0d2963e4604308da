// The files view over 100,000 entries against a plain QTableView over a QStandardItemModel
// behind a QSortFilterProxyModel that holds the same cell strings: filling the rows, sorting by
// Name and by Size, and switching a filter on and off. Each table is shown offscreen, so the
// visible cells are painted the same way on both sides.
#include "common/bench/RatioReporter.h"
#include "files/DesignViewColumns.h"
#include "files/VRKFilterManager.h"
#include "files/ui/DesignViewModel.h"
#include "model/SetupFileData.h"
#include "platform/ObjectList.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kEntries = 100000;
// The position in this list is the argument of the sort benchmarks: 0 is Name and 3 is Size. The
// proxy sorts by that position, while our model is given the column id looked up from the text.
constexpr const char* kColumns[] = {"Name", "Local Folder", "Destination", "Size", "Date", "Status"};
// Google Benchmark adds this suffix to the name of a median over repetitions.
constexpr const char* kMedian = "_median";

// Built on the first call and shared by both sides, so they show the same data. The rows of our
// model point into this list, which therefore has to stay unchanged while a table is in use.
CObjectList<CSetupFileData>& Entries() {
    static CObjectList<CSetupFileData> entries = [] {
        CObjectList<CSetupFileData> list;
        // The fixed seed gives the same entries in every run, so that times from different runs
        // can be compared.
        std::mt19937 random(7);
        const char* extensions[] = {"dll", "exe", "txt", "png", "xml"};
        for (int i = 0; i < kEntries; ++i) {
            auto* entry = list.AddTail(new CSetupFileData);
            // One of five extensions is drawn for each entry, so about 20,000 of the 100,000 are
            // libraries and pass the "*.dll" filter.
            entry->Ext = extensions[random() % 5];
            entry->FileName = "file" + std::to_string(random() % 1000000) + "." + entry->Ext;
            // Folders repeat every 97 entries: entries 0 and 97 both lie in folder0.
            entry->Source = "C:\\Work\\App\\folder" + std::to_string(i % 97);
            entry->FullName = entry->Source + "\\" + entry->FileName;
            entry->Dest = "%AppFolder%\\folder" + std::to_string(i % 97);
            entry->Size = random() % 50000000;
            entry->TmModify = 1200000000 + random() % 300000000;
            entry->Missing = random() % 10 == 0;
        }
        return list;
    }();
    return entries;
}

std::vector<int> ColumnIds() {
    std::vector<int> ids;
    for (const char* text : kColumns)
        ids.push_back(DesignViewColumns::ColumnId(text));
    return ids;
}

QStringList Headers() {
    QStringList headers;
    for (const char* text : kColumns)
        headers.append(text);
    return headers;
}

// Holds the one filter that COurs::Fill looks up by its name, so the name has to be the same in
// both places.
CVRKFilterManager& Filters() {
    static CVRKFilterManager filters = [] {
        CVRKFilterManager manager;
        auto* filter = manager.GetFilters().AddTail(new CVRKFilesFilter);
        filter->m_strName = "Libraries";
        filter->m_nProperty = CVRKFilesFilter::propFilename;
        filter->m_nRule = CVRKFilesFilter::ruleMatchPattern;
        filter->m_strCriteria = "*.dll";
        return manager;
    }();
    return filters;
}

// Our side: the model as the view fills it, behind a shown table.
struct COurs {
    // Both callbacks return constants, so the times contain no reading of file states or icons
    // from the disk.
    COurs() : model([](const CSetupFileData&) { return 0; }, [](int) { return QIcon(); }) {
        model.SetColumns(ColumnIds(), Headers());
        table.setModel(&model);
        table.resize(800, 600);
        table.show();
    }
    // Filtering happens before the model sees the rows: switching the filter means building a new
    // row list and replacing the old one.
    void Fill(bool filterOn) {
        std::vector<CDesignViewModel::Row> rows;
        for (const auto& entry : Entries())
            if (!filterOn || Filters().FindFilter("Libraries")->Matches(*entry, entry->Missing != 0))
                rows.push_back({entry.get()});
        model.SetRows(std::move(rows));
        // Handles the waiting events, so the repaint counts in the measured time, as it does for
        // the reference.
        QApplication::processEvents();
    }
    CDesignViewModel model;
    QTableView table;
};

// The reference: every cell string stored in the standard model.
struct CTheirs {
    CTheirs() {
        proxy.setSourceModel(&model);
        // Column 0 is Name, so the wildcard tests the file name, as the filter on our side does.
        proxy.setFilterKeyColumn(0);
        table.setModel(&proxy);
        table.resize(800, 600);
        table.show();
    }
    // Filled while detached from the proxy, as a bulk fill of a standard model is done.
    void Fill() {
        proxy.setSourceModel(nullptr);
        // Clearing a standard model drops its headers along with its rows, so they are set again
        // for each fill.
        model.clear();
        model.setHorizontalHeaderLabels(Headers());
        const std::vector<int> ids = ColumnIds();
        for (const auto& entry : Entries()) {
            QList<QStandardItem*> cells;
            for (int id : ids)
                cells.append(new QStandardItem(ToQt(DesignViewColumns::GetColumnText(id, *entry))));
            model.appendRow(cells);
        }
        // Attaching the filled model again makes the proxy take up all its rows at once instead of
        // following 100,000 single insertions.
        proxy.setSourceModel(&model);
        QApplication::processEvents();
    }
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
    QTableView table;
};

// The table is made and shown before the loop, so only the fill itself is timed.
void OursFill(benchmark::State& state) {
    COurs ours;
    for (auto _ : state)
        ours.Fill(false);
}

void TheirsFill(benchmark::State& state) {
    CTheirs theirs;
    for (auto _ : state)
        theirs.Fill();
}

void OursSort(benchmark::State& state) {
    COurs ours;
    ours.Fill(false);
    const int column = DesignViewColumns::ColumnId(kColumns[state.range(0)]);
    bool ascending = true;
    for (auto _ : state) {
        ours.model.SortRows(column, ascending);
        // The direction flips each time, because sorting again in the same order would meet rows
        // that are already sorted. With two iterations, one sorts upwards and one downwards.
        ascending = !ascending;
        QApplication::processEvents();
    }
}

void TheirsSort(benchmark::State& state) {
    CTheirs theirs;
    theirs.Fill();
    bool ascending = true;
    for (auto _ : state) {
        theirs.proxy.sort(int(state.range(0)), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
        QApplication::processEvents();
    }
}

// One iteration is a full cycle: about 20,000 rows with the filter on, then all 100,000 again. The
// first fill is outside the loop, so each cycle starts from the full table.
void OursFilter(benchmark::State& state) {
    COurs ours;
    ours.Fill(false);
    for (auto _ : state) {
        ours.Fill(true);
        ours.Fill(false);
    }
}

void TheirsFilter(benchmark::State& state) {
    CTheirs theirs;
    theirs.Fill();
    for (auto _ : state) {
        // The reference keeps its rows and only tests them against a new pattern; the empty
        // pattern below lets every row through again. Events are handled after each change, so
        // both states get painted.
        theirs.proxy.setFilterWildcard("*.dll");
        QApplication::processEvents();
        theirs.proxy.setFilterWildcard(QString());
        QApplication::processEvents();
    }
}

// The iteration and repetition counts become part of the benchmark's name, as does the argument of
// a sort. The names looked up in main spell them out, so a change here needs the same change
// there.
BENCHMARK(OursFill)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(TheirsFill)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(OursSort)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(TheirsSort)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(OursFilter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(TheirsFilter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Has to be set before the QApplication is made, since Qt chooses its platform plugin then. A
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the entries now, so that the first timed fill does not pay for it.
    Entries();
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Gives the full name of a median, for example "OursFill/iterations:1/repeats:3_median".
    auto name = [](const char* base) { return std::string(base) + kMedian; };
    reporter.PrintRatio(name("OursFill/iterations:1/repeats:3"), name("TheirsFill/iterations:1/repeats:3"),
                        "Fill of 100,000 entries", "files view / standard model", 1.0);
    reporter.PrintRatio(name("OursSort/0/iterations:2/repeats:3"), name("TheirsSort/0/iterations:2/repeats:3"),
                        "Sort by Name", "files view / sort proxy", 1.5);
    reporter.PrintRatio(name("OursSort/3/iterations:2/repeats:3"), name("TheirsSort/3/iterations:2/repeats:3"),
                        "Sort by Size", "files view / sort proxy", 1.5);
    reporter.PrintRatio(name("OursFilter/iterations:1/repeats:3"), name("TheirsFilter/iterations:1/repeats:3"),
                        "Filter on and off", "files view / filter proxy", 1.0);
    benchmark::Shutdown();
    return 0;
}
