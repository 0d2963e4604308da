// The plug-in interface of project importers. An importer is a shared library in the importers
// folder that exports
//
//     extern "C" int vrk7imp_ConvertFile(const char* input, const char* output,
//                                       CProjectImporterInterface* callback);
//
// Importer libraries compile against this header alone. When the function is called, the output
// file exists and holds an empty project; the library writes the converted project there,
// reports through Message, Error and Warning, polls IsCancelled during long work (returning 0
// once it is nonzero) and returns nonzero on success. It must not keep the callback pointer.
// The two file names are in the host's form (UTF-8), ready for the host's file calls.
#pragma once

class CProjectImporterInterface {
public:
    virtual ~CProjectImporterInterface() {}
    // One line of progress text.
    virtual void Message(const char*) {}
    virtual void Error(const char*) {}
    virtual void Warning(const char*) {}
    // Nonzero when the user asked to stop.
    virtual int IsCancelled() { return 0; }

    // The design environment's program folder, without a trailing separator.
    const char* m_szProgramFolder = "";
};

extern "C" {
typedef int (*VRK7ImpConvertFileFunc)(const char* input, const char* output, CProjectImporterInterface* callback);
}

inline constexpr const char* kImporterConvertExport = "vrk7imp_ConvertFile";
