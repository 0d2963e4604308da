// Speed of the XML document against pugixml: parsing a project-like text of about 50 MB, and
// building a document of 100,000 elements through the editing operations and saving it. Prints
// the two time ratios (ours / pugixml) at the end.
#include "common/QNXMLDocument.h"

#include "common/bench/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// A project file's shape: a declaration, a root with settings, and long lists of file records
// whose fields are child elements written one per line.
const std::string& ProjectText() {
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DocumentData>\r\n"
                        "<ProductType>7</ProductType>\r\n<ProductVersion>9.0</ProductVersion>\r\n"
                        "<ArchiveFiles>\r\n";
        char buf[1024];
        for (int i = 0; t.size() < 50u * 1000 * 1000; ++i) {
            std::snprintf(
                buf, sizeof buf,
                "<File>\r\n<Source>C:\\Projects\\Sample\\bin\\module%06d.dll</Source>\r\n"
                "<Destination>%%AppFolder%%\\bin\\module%06d.dll</Destination>\r\n"
                "<Size>%d</Size>\r\n<Attributes>32</Attributes>\r\n"
                "<Color format=\"hex\">%06x</Color>\r\n<Overwrite>1</Overwrite>\r\n"
                "<Description>Module %d &amp; helpers &lt;x86&gt;</Description>\r\n"
                "<BuildConfigs>\r\n<Config>All</Config>\r\n</BuildConfigs>\r\n</File>\r\n",
                i, i, i * 37 % 100000, i & 0xFFFFFF, i);
            t += buf;
        }
        t += "</ArchiveFiles>\r\n</DocumentData>\r\n";
        return t;
    }();
    return text;
}

constexpr int kRecords = 10000; // ten elements each: 100,000 elements

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("vrkbench-") + std::to_string(::getpid()) + "-" + name))
        .string();
}

void BM_ParseOurs(benchmark::State& state) {
    const std::string& text = ProjectText();
    for (auto _ : state) {
        CQNXMLDocument doc;
        bool ok = doc.SetDocument(text);
        benchmark::DoNotOptimize(ok);
        if (!ok)
            state.SkipWithError(doc.GetError().c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ParsePugixml(benchmark::State& state) {
    const std::string& text = ProjectText();
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(result);
        if (!result)
            state.SkipWithError(result.description());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_BuildAndSaveOurs(benchmark::State& state) {
    const std::string path = TempPath("ours.xml");
    for (auto _ : state) {
        CQNXMLDocument doc;
        doc.AddElement("DocumentData");
        doc.AddChildElement("ArchiveFiles");
        doc.EnterElement();
        char value[32];
        for (int i = 0; i < kRecords; ++i) {
            doc.AddChildElement("File");
            doc.EnterElement();
            std::snprintf(value, sizeof value, "module%06d.dll", i);
            doc.AddChildElement("Source", value);
            doc.AddChildElement("Destination", "%AppFolder%\\bin");
            doc.AddChildElement("Size", i);
            doc.AddChildElement("Attributes", 32);
            doc.AddChildElement("Color", "00ff00");
            doc.SetChildAttribute("format", "hex");
            doc.AddChildElement("Overwrite", 1);
            doc.AddChildElement("Description", "Module & helpers <x86>");
            doc.AddChildElement("Flags", 0);
            doc.AddChildElement("Config", "All");
            doc.LeaveElement();
        }
        doc.LeaveElement();
        if (!doc.SaveFile(path))
            state.SkipWithError(doc.GetError().c_str());
    }
    std::filesystem::remove(path);
}

void BM_BuildAndSavePugixml(benchmark::State& state) {
    const std::string path = TempPath("pugi.xml");
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("DocumentData");
        pugi::xml_node files = root.append_child("ArchiveFiles");
        char value[32];
        for (int i = 0; i < kRecords; ++i) {
            pugi::xml_node file = files.append_child("File");
            std::snprintf(value, sizeof value, "module%06d.dll", i);
            file.append_child("Source").text().set(value);
            file.append_child("Destination").text().set("%AppFolder%\\bin");
            file.append_child("Size").text().set(i);
            file.append_child("Attributes").text().set(32);
            pugi::xml_node color = file.append_child("Color");
            color.text().set("00ff00");
            color.append_attribute("format").set_value("hex");
            file.append_child("Overwrite").text().set(1);
            file.append_child("Description").text().set("Module & helpers <x86>");
            file.append_child("Flags").text().set(0);
            file.append_child("Config").text().set("All");
        }
        if (!doc.save_file(path.c_str(), "", pugi::format_raw))
            state.SkipWithError("pugixml could not save");
    }
    std::filesystem::remove(path);
}

BENCHMARK(BM_ParseOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParsePugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BuildAndSaveOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BuildAndSavePugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Project-like text: %zu bytes\n", ProjectText().size());
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ParseOurs/min_time:2.000", "BM_ParsePugixml/min_time:2.000", "Parse",
                        "CQNXMLDocument / pugixml", 1.0);
    reporter.PrintRatio("BM_BuildAndSaveOurs/min_time:2.000", "BM_BuildAndSavePugixml/min_time:2.000",
                        "Build and save", "CQNXMLDocument / pugixml", 2.0);
    return 0;
}
