// Writes the head of a setup executable (layout in SetupHeadLayout.h) into the head file that
// the setup archive created empty: the launcher with its manifest and stamped resources, the
// data marker and flags, the prepared engine (deciphered, manifested, packed, signed and
// scrambled), the script library and the named, compressed entries.
#pragma once

#include "builder/config/CompressionType.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBuildConfig;
class CDesignDoc;
class CSetupBuilderBase;

class CSetupHeadWriter {
public:
    enum : int {
        kErrCancelled = 1000,
        kErrRuntimeFile = 3013,
        kErrHeadField = 3014,
        kErrEntryCount = 3015,
        kErrConfigEntry = 3017,
        kErrImageEntry = 3018,
        kErrPrimerEntry = 3019,
        kErrIconOrSkinEntry = 3026,
        kErrHeadNotOpen = 3032,
        kErrHeadWrite = 3040,
        kWarnManifest = 7250,
    };

    // What goes into the head. Paths of this machine; empty icon and skin paths mean none.
    struct Sources {
        std::string headPath;       // the head file, existing and empty
        std::string tempFolder;     // the build's temporary folder
        std::string launcherPath;   // "w32wiz.da1" of the platform folder
        std::string engineDataPath; // "w32wiz.da2", enciphered
        std::string scriptLibraryPath;
        std::string configFilePath; // deleted once added
        std::string iconPath;
        std::vector<std::string> images; // converted images, each deleted once added
        std::string skinPath;
        std::vector<std::string> primerFiles;
    };

    // Compresses source into destination as one stream of the compression type; 0 with the
    // CRC of the source and the compressed size, or non-zero with the compressor's text.
    using Compressor = std::function<int(const std::string& source, const std::string& destination,
                                         const CCompressionType& compression, uint32_t& crc, uint64_t& storedSize,
                                         std::string& errorText)>;

    CSetupHeadWriter(CSetupBuilderBase* builder, const CBuildConfig& configuration, Sources sources,
                     Compressor compressor)
        : m_builder(builder), m_configuration(configuration), m_sources(std::move(sources)),
          m_compressor(std::move(compressor)) {}

    // Writes the head; 0, or the number of the first error (already reported). The head file
    // is left as far as it was written.
    int WriteHeader();

    // Where the setup size field stands in the head (set by WriteHeader).
    uint64_t GetSetupSizeOffset() const { return m_setupSizeOffset; }
    // The last compressor failure's text.
    const std::string& GetLastErrorText() const { return m_lastErrorText; }

    // Compresses the source into "tempfile.tmp" of the temporary folder, then appends the entry
    // head and the compressed data to the open head file; "tempfile.tmp" is removed in every
    // case. 0, or 1 when compressing or writing fails.
    int AddNamedFileToHeader(const std::string& source, const std::string& name, int headFd,
                             const CCompressionType& compression);

    // The manifest to write into an executable: the invoker manifest when asked, else the one
    // of the open project's privilege level (0 invoker, 1 highest available, 2 administrator);
    // from the "x64" runtime folder for platform 1, else "x86". Empty for another level or
    // without a document.
    static std::string GetManifestFile(bool invoker, int platform, const CDesignDoc* document);

private:
    bool CancelCheck();
    int Fail(int number, const std::string& text);
    bool AppendFile(const std::string& path);
    bool AppendBytes(const void* bytes, size_t count, uint64_t* offset = nullptr);
    int PrepareEngine(const std::string& enginePath);
    int WriteEntries(int headFd, const CCompressionType& compression);

    CSetupBuilderBase* m_builder;
    const CBuildConfig& m_configuration;
    Sources m_sources;
    Compressor m_compressor;
    uint64_t m_setupSizeOffset = 0;
    std::string m_lastErrorText;
};
