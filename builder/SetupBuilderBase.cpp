/*
 * Gives the build engine its default reporting and manages its copy of the project. Warnings and
 * errors raise their counters and then go to OutputLine, which writes nothing until a front end
 * overrides it. The project travels as bytes: SaveDocumentCopy serializes the document into a
 * vector, and LoadDocumentCopy reads that vector into the builder's own members. ResetBuildData
 * empties those members again.
 */
#include "builder/SetupBuilderBase.h"

#include "builder/SetupBuildArchive.h"
#include "common/LuaCompile.h"
#include "model/document/DesignDoc.h"
#include "model/document/ProjectArchiveItems.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"


CSetupBuilderBase::CSetupBuilderBase(bool liveOutput, CDesignDoc* document)
    : m_bLiveOutput(liveOutput), m_pDocument(document ? document : CDesignDoc::GetCurrent()) {
    // A virtual call made in a constructor or destructor runs this class's version, so an override
    // of ResetBuildData in a front end is not reached from either.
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

bool CSetupBuilderBase::MayRemoveLeftSegments(const std::string&, const std::vector<std::string>&) { return false; }

bool CSetupBuilderBase::AskToRemoveLeftSegments(const std::string& setupPath,
                                                const std::vector<std::string>& segments) {
    // By their names alone, one after the other, so that even a set of hundreds fits the box;
    // the setup's path says the folder.
    std::string names;
    // The separator goes in only before the second and later names: two segments "a.001" and
    // "a.002" give "a.001, a.002".
    for (const std::string& segment : segments)
        names += (names.empty() ? "" : ", ") + FileNameOf(segment);
    const bool one = segments.size() == 1;
    const std::string text =
        "There is no setup at:\r\n\r\n" + setupPath + "\r\n\r\nbut " +
        (one ? "this file beside it looks like a segment" : "these files beside it look like the segments") +
        " of an earlier setup of this name:\r\n\r\n" + names + "\r\n\r\nThe new setup needs " +
        (one ? "its name" : "their names") + ". Remove " + (one ? "it" : "them") +
        " and build?\r\n\r\nYes removes " + (one ? "it" : "them") + " and builds; No keeps " +
        (one ? "it" : "them") + " and stops the build.";
    return ShowMessage(text, "Segments Without Their Setup", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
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
    // Cancelling counts as an error, so it shows in the totals of the result line. A caller that
    // gets true must end its work, since another poll could report it again.
    ReportError(kCancelledText, kErrCancelled);
    return true;
}

void CSetupBuilderBase::SaveDocumentCopy(std::vector<uint8_t>& file, CDesignDoc& document) {
    // Clearing drops the old bytes but keeps the vector's capacity, so space the caller reserved
    // is still used.
    file.clear();
    CArchive ar(file, CArchive::store);
    document.Serialize(ar);
}

void CSetupBuilderBase::LoadDocumentCopy(const std::vector<uint8_t>& file) {
    // The archive reads from its buffer without changing it.
    CArchive ar(const_cast<std::vector<uint8_t>&>(file), CArchive::load);
    // The head (two version numbers and the product name) is the document's to check.
    uint32_t major = 0, minor = 0;
    // These reads move the stream past the head to the project items. Their number, types and
    // order must match what the document stores, or all that follows is read from the wrong place.
    ar >> major >> minor;
    ar.ReadString();
    SerializeProjectItems(ar, *this);
}

void CSetupBuilderBase::ParseScriptError(const std::string& errorText, const std::string& scriptText,
                                         int& lineNumber, std::string& message, std::string& sourceLine) {
    SplitLuaError(errorText, scriptText, lineNumber, message, sourceLine);
}
