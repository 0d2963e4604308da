// The build driver's archive side over the setup archive writer: what one build compresses,
// writes, signs and commits goes to its CSetupArchive. Output files that were never committed
// are removed with it, so a failed or cancelled build leaves the previous setup as it was.
#pragma once

#include "builder/BuildArchive.h"
#include "builder/SetupArchive.h"

class CSetupBuildArchive : public CBuildArchive {
public:
    CSetupBuildArchive() = default;
    ~CSetupBuildArchive() override { m_archive.DiscardOutputFiles(); }

    CSetupArchive* GetArchive() override { return &m_archive; }
    int CompressFiles(const CCompressionType& compression) override { return m_archive.CompressFiles(compression); }
    int Open() override { return m_archive.Open(); }
    int WriteHeader() override { return m_archive.WriteHeader(); }
    std::string GetSetupFilePath() const override { return m_archive.m_strSetupFilePath; }
    std::string GetConfigFilePath() const override { return m_archive.m_strConfigFilePath; }
    uint64_t GetSetupSizeOffset() const override { return m_archive.m_nSetupSizeOffset.value_or(0); }
    // The setup is written under its staged name until it is committed.
    std::string GetWrittenOutputPath(const std::string& finalPath) const override;
    int SignFile(const std::string& path) override { return m_archive.SignFile(path); }
    // What the build ships is read back first; both report their own failure as 3020.
    int CommitOutput() override;
    void DeleteTempFiles() override { m_archive.DeleteTempFiles(); }

private:
    CSetupArchive m_archive;
};
