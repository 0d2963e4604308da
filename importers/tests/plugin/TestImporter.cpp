// A project importer for the tests, built as a shared library against the plug-in header alone.
// What it does is the first word of its input file: "ok" appends a line to the output project
// and succeeds, "fail" reports an error, "cancel" waits until it is cancelled.
#include "importers/ProjectImporterInterface.h"

#include <fstream>
#include <sstream>
#include <string>

extern "C" __attribute__((visibility("default"))) int vrk7imp_ConvertFile(const char* input, const char* output,
                                                                          CProjectImporterInterface* callback) {
    std::ifstream in(input);
    std::string word;
    in >> word;
    std::ifstream templ(output);
    std::stringstream empty;
    empty << templ.rdbuf();
    callback->Message(("program folder: " + std::string(callback->m_szProgramFolder)).c_str());
    callback->Message(empty.str().empty() ? "no template" : "template found");
    if (word == "ok") {
        callback->Warning("an old feature was left out");
        std::ofstream(output, std::ios::app) << "<!-- converted -->\n";
        return 1;
    }
    if (word == "cancel") {
        for (int i = 0; i < 1000; ++i)
            if (callback->IsCancelled())
                return 0;
        callback->Error("never cancelled");
        return 0;
    }
    callback->Error("the input is not a project of this kind");
    return 0;
}
