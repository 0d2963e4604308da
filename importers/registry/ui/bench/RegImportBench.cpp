// Speed of the registry file import against QScintilla on a generated ".reg" file of 100,000
// values in 1,000 keys.
//
// Ours: the import of the file into an offscreen Lua editor as the Import .REG File command
// does it: the lines collected and inserted at the caret (the code editor's insert: the caret
// moves after the text).
// QScintilla: the same Lua text set into the same kind of editor at once.
//
// Every timing is the median of 5 runs of one iteration each; the ratio (ours / QScintilla)
// is printed at the end.
#include "importers/registry/ImportREGFile.h"

#include "common/bench/RatioReporter.h"

#include <QApplication>
#include <Qsci/qscilexerlua.h>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kRuns = 5;
constexpr int kValues = 100000;
constexpr const char* kMedian = "/iterations:1/repeats:5_median";

// A Lua editor as the script pages have it.
struct CEditor {
    CEditor() { editor.setLexer(&lexer); }
    QsciScintilla editor;
    QsciLexerLua lexer;
};

// The code editor's insert at the caret.
class CEditorSink : public CScriptTextSink {
public:
    explicit CEditorSink(QsciScintilla& editor) : m_editor(editor) {}
    void InsertTextAtCaret(const std::string& text) override {
        int lineFrom, indexFrom, lineTo, indexTo;
        m_editor.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        if (lineFrom < 0)
            m_editor.getCursorPosition(&lineFrom, &indexFrom);
        else
            m_editor.removeSelectedText();
        m_editor.insertAt(QString::fromLatin1(text.data(), int(text.size())), lineFrom, indexFrom);
        const int position = m_editor.positionFromLineIndex(lineFrom, indexFrom) + int(text.size());
        int line, index;
        m_editor.lineIndexFromPosition(position, &line, &index);
        m_editor.setCursorPosition(line, index);
    }

private:
    QsciScintilla& m_editor;
};

class CCollect : public CScriptTextSink {
public:
    void InsertTextAtCaret(const std::string& text) override { all += text; }
    std::string all;
};

const std::string& RegFile() {
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / ("vrkbench-" + std::to_string(::getpid()) + ".reg")).string();
        std::ofstream out(file, std::ios::binary);
        out << "Windows Registry Editor Version 5.00\r\n";
        for (int i = 0; i < kValues; ++i) {
            if (i % 100 == 0)
                out << "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Sample\\Key" << i / 100 << "]\r\n";
            switch (i % 4) {
            case 0: out << "\"Path" << i << "\"=\"C:\\\\Program Files\\\\Sample\\\\file" << i << ".dll\"\r\n"; break;
            case 1: out << "\"Count" << i << "\"=dword:" << std::hex << i << std::dec << "\r\n"; break;
            case 2: out << "\"Data" << i << "\"=hex:01,02,03,04,05,06,07,08\r\n"; break;
            default: out << "\"Expand" << i << "\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n";
            }
        }
        return file;
    }();
    return path;
}

const QString& LuaText() {
    static const QString text = [] {
        CCollect collect;
        CImportREGFile importer(collect);
        if (!importer.Import(RegFile()))
            std::fprintf(stderr, "import failed: %s\n", importer.GetErrorText().c_str());
        return QString::fromLatin1(collect.all.data(), int(collect.all.size()));
    }();
    return text;
}

void BM_ImportIntoEditor(benchmark::State& st) {
    for (auto _ : st) {
        CEditor editor;
        CEditorSink sink(editor.editor);
        CBufferedScriptTextSink buffered(sink);
        CImportREGFile importer(buffered);
        if (!importer.Import(RegFile()))
            st.SkipWithError("the import failed");
        buffered.Flush();
        if (editor.editor.length() != LuaText().size())
            st.SkipWithError("the editor holds another text");
    }
}

void BM_SetTextQScintilla(benchmark::State& st) {
    const QString& text = LuaText();
    for (auto _ : st) {
        CEditor editor;
        editor.editor.setText(text);
        benchmark::DoNotOptimize(editor.editor.length());
    }
}

} // namespace

BENCHMARK(BM_ImportIntoEditor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);
BENCHMARK(BM_SetTextQScintilla)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    LuaText();
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto median = [](const char* name) { return std::string(name) + kMedian; };
    reporter.PrintRatio(median("BM_ImportIntoEditor"), median("BM_SetTextQScintilla"), "Import",
                        "100,000 .reg values into a Lua editor / QScintilla setting the same text", 3.0);
    std::filesystem::remove(RegFile());
    benchmark::Shutdown();
    return 0;
}
