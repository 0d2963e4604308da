// Speed of the XML document against pugixml, each comparison even:
// - parsing a project-like text of about 50 MB and then reading every element's name and text
//   (we unescape texts when they are read, pugixml while it parses, so parsing alone would
//   compare different work);
// - building 100,000 elements from the same records, saving them and flushing the file to the
//   disk, through the document's editing calls, through the append-only text writer and
//   through a pugixml tree (the same atomic file write for all three);
// - parsing 1,000,000 unclosed tags against a well-formed text of the same size, which
//   shows that repairing unclosed elements stays linear.
// Every timing is the median of 5 repetitions; the ratios printed at the end are ours / theirs.
#include "common/QNXMLDocument.h"
#include "common/XMLTextWriter.h"
#include "platform/AtomicWrite.h"

#include "common/bench/AlternatingRuns.h"
#include "common/bench/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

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

// Reads every element's name and text, depth first, through the cursors.
void ReadAll(CQNXMLDocument& doc, size_t& bytes) {
    while (doc.FindElement()) {
        bytes += doc.GetTagName().size() + doc.GetElementText().size();
        doc.EnterElement();
        ReadAll(doc, bytes);
        doc.LeaveElement();
    }
}

void ReadAll(pugi::xml_node node, size_t& bytes) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        bytes += std::strlen(child.name()) + std::strlen(child.child_value());
        ReadAll(child, bytes);
    }
}

void BM_ParseAndReadOurs(benchmark::State& state) {
    const std::string& text = ProjectText();
    for (auto _ : state) {
        CQNXMLDocument doc;
        if (!doc.SetDocument(text))
            state.SkipWithError(doc.GetError().c_str());
        size_t bytes = 0;
        ReadAll(doc, bytes);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ParseAndReadPugixml(benchmark::State& state) {
    const std::string& text = ProjectText();
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
        if (!result)
            state.SkipWithError(result.description());
        size_t bytes = 0;
        ReadAll(doc, bytes);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The records every build starts from: ten fields each, 100,000 elements in all.
struct FileRecord {
    std::string source;
    std::string destination;
    int size;
    int attributes;
    std::string color;
    bool overwrite;
    std::string description;
    int flags;
    std::string config;
};

const std::vector<FileRecord>& Records() {
    static const std::vector<FileRecord> records = [] {
        std::vector<FileRecord> list;
        char buf[64];
        for (int i = 0; i < 10000; ++i) {
            FileRecord r;
            std::snprintf(buf, sizeof buf, "C:\\Projects\\Sample\\bin\\module%06d.dll", i);
            r.source = buf;
            r.destination = "%AppFolder%\\bin";
            r.size = i * 37 % 100000;
            r.attributes = 32;
            std::snprintf(buf, sizeof buf, "%06x", i & 0xFFFFFF);
            r.color = buf;
            r.overwrite = i % 2 != 0;
            r.description = "Module & helpers <x86>";
            r.flags = i % 3;
            r.config = "All";
            list.push_back(std::move(r));
        }
        return list;
    }();
    return records;
}

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("vrkbench-") + std::to_string(::getpid()) + "-" + name))
        .string();
}

void BM_BuildAndSaveDocument(benchmark::State& state) {
    const std::string path = TempPath("document.xml");
    for (auto _ : state) {
        CQNXMLDocument doc;
        doc.AddElement("DocumentData");
        doc.AddChildElement("ArchiveFiles");
        doc.EnterElement();
        for (const FileRecord& r : Records()) {
            doc.AddChildElement("File");
            doc.EnterElement();
            doc.AddChildElement("Source", r.source.c_str());
            doc.AddChildElement("Destination", r.destination.c_str());
            doc.AddChildElement("Size", r.size);
            doc.AddChildElement("Attributes", r.attributes);
            doc.AddChildElement("Color", r.color.c_str());
            doc.SetChildAttribute("format", "hex");
            doc.AddChildElement("Overwrite", r.overwrite ? 1 : 0);
            doc.AddChildElement("Description", r.description.c_str());
            doc.AddChildElement("Flags", r.flags);
            doc.AddChildElement("Config", r.config.c_str());
            doc.LeaveElement();
        }
        doc.LeaveElement();
        if (!doc.SaveFile(path))
            state.SkipWithError(doc.GetError().c_str());
    }
    std::filesystem::remove(path);
}

void BM_BuildAndSaveTextWriter(benchmark::State& state) {
    const std::string path = TempPath("writer.xml");
    for (auto _ : state) {
        CXMLTextWriter writer;
        writer.AddRootElement("DocumentData");
        writer.AddChildElement("ArchiveFiles");
        writer.EnterElement();
        for (const FileRecord& r : Records()) {
            writer.AddChildElement("File");
            writer.EnterElement();
            writer.AddChildElement("Source", r.source);
            writer.AddChildElement("Destination", r.destination);
            writer.AddChildElement("Size", r.size);
            writer.AddChildElement("Attributes", r.attributes);
            writer.AddChildElement("Color", r.color);
            writer.SetChildAttribute("format", "hex");
            writer.AddChildElement("Overwrite", r.overwrite);
            writer.AddChildElement("Description", r.description);
            writer.AddChildElement("Flags", r.flags);
            writer.AddChildElement("Config", r.config);
            writer.LeaveElement();
        }
        if (vrk::WriteFileAtomic(path, writer.TakeText()) != 0)
            state.SkipWithError("the text writer's file could not be saved");
    }
    std::filesystem::remove(path);
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

void BM_BuildAndSavePugixml(benchmark::State& state) {
    const std::string path = TempPath("pugixml.xml");
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_node files = doc.append_child("DocumentData").append_child("ArchiveFiles");
        for (const FileRecord& r : Records()) {
            pugi::xml_node file = files.append_child("File");
            file.append_child("Source").text().set(r.source.c_str());
            file.append_child("Destination").text().set(r.destination.c_str());
            file.append_child("Size").text().set(r.size);
            file.append_child("Attributes").text().set(r.attributes);
            pugi::xml_node color = file.append_child("Color");
            color.append_attribute("format").set_value("hex");
            color.text().set(r.color.c_str());
            file.append_child("Overwrite").text().set(r.overwrite ? 1 : 0);
            file.append_child("Description").text().set(r.description.c_str());
            file.append_child("Flags").text().set(r.flags);
            file.append_child("Config").text().set(r.config.c_str());
        }
        // One element per line, as ours are written.
        StringWriter out;
        doc.save(out, "", pugi::format_indent);
        if (vrk::WriteFileAtomic(path, out.text) != 0)
            state.SkipWithError("pugixml's file could not be saved");
    }
    std::filesystem::remove(path);
}

constexpr size_t kUnclosedTags = 1000000;

// "<a>" a million times: every element is repaired at the end of the text.
const std::string& UnclosedText() {
    static const std::string text = [] {
        std::string t;
        t.reserve(3 * kUnclosedTags);
        for (size_t i = 0; i < kUnclosedTags; ++i)
            t += "<a>";
        return t;
    }();
    return text;
}

// As many bytes of well-formed, densely tagged text.
const std::string& WellFormedText() {
    static const std::string text = [] {
        std::string t = "<r>";
        while (t.size() + 4 + 4 <= UnclosedText().size())
            t += "<a/>";
        t.append(UnclosedText().size() - t.size() - 4, ' ');
        t += "</r>";
        return t;
    }();
    return text;
}

void ParseText(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        CQNXMLDocument doc;
        doc.SetDocument(text);
        benchmark::DoNotOptimize(doc.ElementAt(0).iElemChild);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ParseUnclosed(benchmark::State& state) {
    ParseText(state, UnclosedText());
}

void BM_ParseWellFormed(benchmark::State& state) {
    ParseText(state, WellFormedText());
}

void Median(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ParseAndReadOurs)->Apply(Median);
BENCHMARK(BM_ParseAndReadPugixml)->Apply(Median);
BENCHMARK(BM_BuildAndSaveDocument)->Apply(Median);
BENCHMARK(BM_BuildAndSaveTextWriter)->Apply(Median);
BENCHMARK(BM_BuildAndSavePugixml)->Apply(Median);
// Every run of these two reaches the reporter, which compares them run by run.
BENCHMARK(BM_ParseUnclosed)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ParseWellFormed)->Unit(benchmark::kMillisecond)->Repetitions(5);

std::string MedianOf(const char* name) {
    return std::string(name) + "/repeats:5_median";
}

} // namespace

int main(int argc, char** argv) {
    // Memory freed stays with the process (no separate mappings, no trimming), so that both
    // sides take their memory back without page faults at every iteration: on a virtual
    // machine those can cost more than the parse, and they would measure the allocator.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    const CAlternatingRuns alternate(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Project-like text: %zu bytes; unclosed and well-formed texts: %zu bytes each; "
                "%ld processors\n",
                ProjectText().size(), UnclosedText().size(), sysconf(_SC_NPROCESSORS_ONLN));
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio(MedianOf("BM_ParseAndReadOurs"), MedianOf("BM_ParseAndReadPugixml"),
                        "Parse and read every name and text", "CQNXMLDocument / pugixml, medians",
                        1.0);
    reporter.PrintRatio(MedianOf("BM_BuildAndSaveTextWriter"), MedianOf("BM_BuildAndSavePugixml"),
                        "Build from records, save and fsync",
                        "CXMLTextWriter / pugixml tree, medians", 1.0);
    reporter.PrintRatio(MedianOf("BM_BuildAndSaveDocument"), MedianOf("BM_BuildAndSavePugixml"),
                        "Build from records, save and fsync",
                        "CQNXMLDocument editing calls / pugixml tree, medians", 2.0);
    reporter.PrintRatio(MedianOf("BM_ParseUnclosed"), MedianOf("BM_ParseWellFormed"),
                        "Parse 1,000,000 unclosed tags",
                        "unclosed / well-formed text of the same size, medians", 2.0);
    reporter.PrintRunRatios("BM_ParseUnclosed/repeats:5", "BM_ParseWellFormed/repeats:5",
                            "Parse 1,000,000 unclosed tags", "unclosed / well-formed, the n-th run of each", 2.0);
    return 0;
}
