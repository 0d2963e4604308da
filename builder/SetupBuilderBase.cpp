#include "builder/SetupBuilderBase.h"

#include "builder/SetupBuildArchive.h"
#include "common/LuaCompile.h"
#include "model/document/DesignDoc.h"
#include "model/document/ProjectArchiveItems.h"
#include "platform/Archive.h"


CSetupBuilderBase::CSetupBuilderBase(bool liveOutput, CDesignDoc* document)
    : m_bLiveOutput(liveOutput), m_pDocument(document ? document : CDesignDoc::GetCurrent()) {
    ResetBuildData();
}

CSetupBuilderBase::~CSetupBuilderBase() { ResetBuildData(); }

void CSetupBuilderBase::OutputLine(const std::string&) {}

void CSetupBuilderBase::ReportWarning(const std::string& text, int number) {
    ++m_nWarningCount;
    OutputLine("Warning " + std::to_string(number) + ": " + text);
}

void CSetupBuilderBase::ReportError(const std::string& text, int number) {
    ++m_nErrorCount;
    OutputLine("Error " + std::to_string(number) + ": " + text);
}

int CSetupBuilderBase::IsCancelled() { return 0; }

void CSetupBuilderBase::PumpMessages() {}

void CSetupBuilderBase::BeginProgress(int) {}

void CSetupBuilderBase::StepProgress() {}

void CSetupBuilderBase::OutputResult(const std::string& line) { OutputLine(line); }

void CSetupBuilderBase::ReportSegmentCreated(const std::string& fileName) {
    OutputLine("> Setup segment created: " + fileName);
    m_CreatedSetupFiles.push_back(fileName);
}

void CSetupBuilderBase::ResetBuildData() {
    m_ArchiveFiles.RemoveAll();
    m_ExternalFiles.RemoveAll();
    m_ProjectData.SetDefaults();
    m_BeforeInstallingScreens.RemoveAll();
    m_AfterInstallingScreens.RemoveAll();
    m_Packages.RemoveAll();
    m_DuringInstallingScreens.Reset();
    m_UninstallData.SetDefaults();
    m_SessionVarMgr.DeleteAll();
    m_GlobalIncludes.DeleteAll();
    m_BuildConfigMgr.DeleteAll();
    m_Languages.RemoveAll();
    m_SetupLanguages.RemoveAll();
    m_Images.RemoveAll();
    m_ImageFiles.clear();
    m_ConstantTable.DeleteAll();
}

std::unique_ptr<CBuildArchive> CSetupBuilderBase::CreateBuildArchive() {
    return std::make_unique<CSetupBuildArchive>();
}

bool CSetupBuilderBase::PumpAndPollCancelled() {
    PumpMessages();
    if (!IsCancelled())
        return false;
    ReportError(kCancelledText, kErrCancelled);
    return true;
}

void CSetupBuilderBase::SaveDocumentCopy(std::vector<uint8_t>& file, CDesignDoc& document) {
    file.clear();
    CArchive ar(file, CArchive::store);
    document.Serialize(ar);
}

void CSetupBuilderBase::LoadDocumentCopy(const std::vector<uint8_t>& file) {
    // The archive reads from its buffer without changing it.
    CArchive ar(const_cast<std::vector<uint8_t>&>(file), CArchive::load);
    // The head (two version numbers and the product name) is the document's to check.
    uint32_t major = 0, minor = 0;
    ar >> major >> minor;
    ar.ReadString();
    SerializeProjectItems(ar, *this);
}

void CSetupBuilderBase::ParseScriptError(const std::string& errorText, const std::string& scriptText,
                                         int& lineNumber, std::string& message, std::string& sourceLine) {
    SplitLuaError(errorText, scriptText, lineNumber, message, sourceLine);
}
