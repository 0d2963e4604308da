// The progress screens shown while the setup installs (or the uninstaller removes) files, in
// the order shown, and whether any of them is shown at all.
#pragma once

#include "model/XMLRecordLists.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"
#include "screens/VRKScreenBase.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;

class CDuringInstallingScreenData : public CObject {
    VRK_DECLARE_SERIAL(CDuringInstallingScreenData)
public:
    CDuringInstallingScreenData() = default;
    CDuringInstallingScreenData(const CDuringInstallingScreenData&) = delete;
    CDuringInstallingScreenData& operator=(const CDuringInstallingScreenData&) = delete;

    // No screens, progress shown.
    void Reset();
    void Serialize(CArchive& ar) override;
    // Adds a DuringInstScreenData child to the current element; true.
    bool WriteXML(CXMLOutput out) const;
    // Reads the DuringInstScreenData child; true, with nothing changed, when there is none.
    // A screen without a type, of a number that names no screen type, or that its reader
    // refuses is dropped, and each drop is described in problems with the place (the section
    // as the project file names it). A screen of a type this program cannot make is no such
    // loss: the list cannot be read, it stays as it was, the error text names the type, and
    // the result is false.
    bool ReadXML(CQNXMLDocument& doc, XMLReadProblems* problems = nullptr,
                 const std::string& place = "DuringInstScreenData");

    const std::string& GetErrorText() const { return m_strError; }
    CObjectList<CVRKScreenBase>& GetScreens() { return m_screens; }
    const CObjectList<CVRKScreenBase>& GetScreens() const { return m_screens; }

    int32_t m_nShowProgress = 1;

private:
    CObjectList<CVRKScreenBase> m_screens;
    std::string m_strError;
};

// Reads the Screen children of the current element into a new list, each made by the screen
// factory with the while-installing flag; the rules of CDuringInstallingScreenData::ReadXML.
// Each screen left out is described in problems, with place as the list's name. False, with the
// error text set, the list untouched and nothing added to problems, for a screen type that
// cannot be made.
bool ReadXMLScreens(CQNXMLDocument& doc, bool whileInstalling, CObjectList<CVRKScreenBase>& screens,
                    std::string& error, const std::string& place, XMLReadProblems* problems);
