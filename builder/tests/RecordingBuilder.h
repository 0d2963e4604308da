// Builders for tests. CRecordedSteps records each step it is asked to run in order and lets a
// test give a step a result or an action; its steps do nothing else, so a test sees exactly what
// the driver and the reporting operations of its base (a front end, say) do. CRecordingBuilder
// also keeps every log line and answers cancel polls as the test says.
#pragma once

#include "builder/SetupBuilderBase.h"

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The steps of a build, recorded over any builder class: Base is CSetupBuilderBase or a front end.
template <class Base> class CRecordedSteps : public Base {
public:
    using Base::Base;

    // The steps run, by name, in order.
    std::vector<std::string> m_steps;
    // What a step does when it runs (before returning its result); by step name.
    std::map<std::string, std::function<int()>> m_actions;

    bool Ran(const std::string& step) const {
        for (const auto& s : m_steps)
            if (s == step)
                return true;
        return false;
    }

    int ExpandDesignTimeConstants(CBuildConfig*) override { return Step("ExpandDesignTimeConstants"); }
    int LocateBuildConfiguration() override { return Step("LocateBuildConfiguration"); }
    int ExcludeFilesNotInConfiguration() override { return Step("ExcludeFilesNotInConfiguration"); }
    int ExcludeDependencyModules() override { return Step("ExcludeDependencyModules"); }
    int ExpandFolderReferences() override { return Step("ExpandFolderReferences"); }
    int IncludeGlobalScripts() override { return Step("IncludeGlobalScripts"); }
    int ValidateProject() override { return Step("ValidateProject"); }
    int InitializeArchive(CSetupArchive*, const std::string&) override { return Step("InitializeArchive"); }
    int CollectPrimerFiles(CSetupArchive*) override { return Step("CollectPrimerFiles"); }
    int ValidateFiles(CObjectList<CSetupFileData>* list, int isArchiveList) override {
        return Step(std::string("ValidateFiles(") + (list == &this->m_ArchiveFiles ? "archive" : "external") + "," +
                    std::to_string(isArchiveList) + ")");
    }
    int CalculateExternalFileCRCs() override { return Step("CalculateExternalFileCRCs"); }
    int CollectFonts() override { return Step("CollectFonts"); }
    int CollectImages(const std::string&) override { return Step("CollectImages"); }
    int ProcessLanguages(const std::string&) override { return Step("ProcessLanguages"); }
    int WriteConfigFile(const std::string&) override { return Step("WriteConfigFile"); }
    int OrderFileList(CObjectList<CSetupFileData>* list) override {
        return Step(std::string("OrderFileList(") + (list == &this->m_ArchiveFiles ? "archive" : "external") + ")");
    }
    int ExcludeGlobalScriptFiles() override { return Step("ExcludeGlobalScriptFiles"); }
    int IncludeActionPlugins(CSetupArchive*) override { return Step("IncludeActionPlugins"); }
    int ReadUnattendedConstants() override { return Step("ReadUnattendedConstants"); }
    int ProcessDuringInstallScreens(CDuringInstallingScreenData*) override {
        return Step("ProcessDuringInstallScreens");
    }
    int CalculatePackageSizes() override { return Step("CalculatePackageSizes"); }
    int BuildSetupExecutable(CSetupArchive*, uint64_t) override { return Step("BuildSetupExecutable"); }

    std::unique_ptr<CBuildArchive> CreateBuildArchive() override;

    // Makes the counters and the created files reachable for tests that fill them by hand.
    using Base::m_CreatedSetupFiles;

    // Records a step and runs its action.
    int Step(const std::string& name) {
        m_steps.push_back(name);
        auto it = m_actions.find(name);
        return it == m_actions.end() ? 0 : it->second();
    }
};

class CRecordingBuilder : public CRecordedSteps<CSetupBuilderBase> {
public:
    explicit CRecordingBuilder(bool liveOutput = true, CDesignDoc* document = nullptr)
        : CRecordedSteps(liveOutput, document) {}

    // Every line that reached OutputLine, in order.
    std::vector<std::string> m_lines;
    // Cancel answers: IsCancelled returns true from its m_cancelAfterPolls-th call on (counted
    // from 1); 0 never cancels.
    int m_cancelAfterPolls = 0;
    int m_polls = 0;
    int m_pumps = 0;
    int m_progressRange = -1;

    void OutputLine(const std::string& line) override { m_lines.push_back(line); }
    int IsCancelled() override {
        ++m_polls;
        return m_cancelAfterPolls > 0 && m_polls >= m_cancelAfterPolls;
    }
    void PumpMessages() override { ++m_pumps; }
    void BeginProgress(int range) override { m_progressRange = range; }

    std::string LastLine() const { return m_lines.empty() ? std::string() : m_lines.back(); }
    bool HasLine(const std::string& line) const {
        for (const auto& l : m_lines)
            if (l == line)
                return true;
        return false;
    }
    bool HasLineStarting(const std::string& start) const {
        for (const auto& l : m_lines)
            if (l.compare(0, start.size(), start) == 0)
                return true;
        return false;
    }
};

// The archive side of a recorded build: each operation is recorded as "archive.<name>" among
// the builder's steps and runs that step's action. The head file is a real 16-byte file with
// the setup size field at offset 8; the setup is written under its final path.
class CRecordingBuildArchive : public CBuildArchive {
public:
    CRecordingBuildArchive(const CSetupBuilderBase& builder, std::function<int(const std::string&)> step)
        : m_builder(builder), m_step(std::move(step)) {}

    CSetupArchive* GetArchive() override { return nullptr; }
    int CompressFiles(const CCompressionType&) override { return m_step("archive.CompressFiles"); }
    int Open() override {
        if (int rc = m_step("archive.Open"))
            return rc;
        std::ofstream(GetSetupFilePath(), std::ios::binary | std::ios::trunc);
        return 0;
    }
    int WriteHeader() override {
        std::ofstream(GetSetupFilePath(), std::ios::binary) << std::string(16, 'H');
        return m_step("archive.WriteHeader");
    }
    std::string GetSetupFilePath() const override {
        return m_builder.GetTempBuildFolder().empty() ? std::string() : m_builder.GetTempBuildFolder() + "/QNDATA.ARC";
    }
    std::string GetConfigFilePath() const override { return m_builder.GetTempBuildFolder() + "/QNDATA.DAT"; }
    uint64_t GetSetupSizeOffset() const override { return 8; }
    std::string GetWrittenOutputPath(const std::string& finalPath) const override { return finalPath; }
    int SignFile(const std::string&) override { return m_step("archive.SignFile"); }
    int CommitOutput() override { return m_step("archive.CommitOutput"); }
    void DeleteTempFiles() override { m_step("archive.DeleteTempFiles"); }

private:
    const CSetupBuilderBase& m_builder;
    std::function<int(const std::string&)> m_step;
};

template <class Base> std::unique_ptr<CBuildArchive> CRecordedSteps<Base>::CreateBuildArchive() {
    return std::make_unique<CRecordingBuildArchive>(*this, [this](const std::string& name) { return Step(name); });
}
