// The design environment's side of the importer callback: lines go to the output log (errors
// and warnings counted and marked), and IsCancelled lets the working dialog's Cancel through.
#pragma once

#include "importers/ProjectImporterInterface.h"

#include <string>

class CWorkCancel;
class CWorkOutput;

class CVRK70GUIProjectImporterInterface : public CProjectImporterInterface {
public:
    CVRK70GUIProjectImporterInterface(CWorkOutput* output, CWorkCancel* work) : m_output(output), m_work(work) {}

    void Message(const char* text) override;
    void Error(const char* text) override;
    void Warning(const char* text) override;
    int IsCancelled() override;

    void SetProgramFolder(const std::string& folder) {
        m_strProgramFolder = folder;
        m_szProgramFolder = m_strProgramFolder.c_str();
    }

    int m_nErrors = 0;
    int m_nWarnings = 0;
    int m_nCancelled = 0;

private:
    CWorkOutput* m_output;
    CWorkCancel* m_work;
    std::string m_strProgramFolder;
};
