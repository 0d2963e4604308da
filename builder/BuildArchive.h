// What the build driver does with the setup archive of one build: compress the project's
// files, create and write the head file, sign the finished setup and commit it, and remove the
// temporary files. The builder creates one for each build (CSetupBuilderBase::CreateBuildArchive)
// and hands its CSetupArchive to the steps.
#pragma once

#include <cstdint>
#include <string>

class CCompressionType;
class CSetupArchive;

class CBuildArchive {
public:
    virtual ~CBuildArchive() = default;

    // The archive object the steps fill and use (InitializeArchive sets it up).
    virtual CSetupArchive* GetArchive() = 0;
    // Compresses every archive file of the build copy; 0 or the number of a reported error.
    virtual int CompressFiles(const CCompressionType& compression) = 0;
    // Creates the head file empty: 0, or 1 when it cannot be created (the driver reports it).
    virtual int Open() = 0;
    // Writes the head; 0 or the number of a reported error. Records the setup size offset.
    virtual int WriteHeader() = 0;
    // The head file in the build's temporary folder.
    virtual std::string GetSetupFilePath() const = 0;
    // The setup configuration file in the build's temporary folder.
    virtual std::string GetConfigFilePath() const = 0;
    // Where WriteHeader placed the 64-bit setup size field.
    virtual uint64_t GetSetupSizeOffset() const = 0;
    // Where the setup file of FINALPATH stands until the build is committed: the final path
    // itself, or the temporary name the setup is written under.
    virtual std::string GetWrittenOutputPath(const std::string& finalPath) const = 0;
    // Signs the setup file at PATH; 0 or the number of a reported error.
    virtual int SignFile(const std::string& path) = 0;
    // Makes the written setup file and its segments the final ones; 0 or the number of a
    // reported error.
    virtual int CommitOutput() = 0;
    // Removes the numbered temporary data files, converted images and the configuration file.
    virtual void DeleteTempFiles() = 0;
};
