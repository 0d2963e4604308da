// One file entry of the project: a file, or a folder reference (a source folder with a file
// mask), with where it comes from, where it goes, how and when it is installed, and the values
// the build engine fills in. The archive and external file lists hold entries of this class.
#pragma once

#include "common/XMLOutput.h"
#include "model/base/KeptArchiveForm.h"
#include "platform/Archive.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CQNXMLDocument;
class CSessionVariableManager;

// The fields of a file entry. They compare as a whole, every field by itself, so that a store
// can tell an entry unchanged since its last store (see CKeptArchiveForm).
struct CSetupFileFields {
    uint8_t FldRef = 0;
    std::string FullName;
    std::string FileName;
    std::string Source;
    std::string Ext;
    std::string RTSource;
    std::string Desc;
    uint8_t Recurse = 1;
    uint8_t MatchMode = 0;
    uint64_t Size = 0;
    uint8_t Attrib = 0;
    uint64_t TmCreate = 0;
    uint64_t TmAccess = 0;
    uint64_t TmModify = 0;
    uint8_t UseTrueVer = 0;
    uint32_t ProdVerMS = 0;
    uint32_t ProdVerLS = 0;
    uint32_t FileVerMS = 0;
    uint32_t FileVerLS = 0;
    uint32_t FileDateMS = 0;
    uint32_t FileDateLS = 0;
    std::string Dest;
    uint8_t Overwrite = 1;
    uint8_t Backup = 0;
    uint8_t Protect = 0;
    uint8_t SCStartRoot = 0;
    uint8_t SCStartProgs = 0;
    uint8_t SCAppFld = 0;
    uint8_t SCStartup = 0;
    uint8_t SCDesk = 0;
    uint8_t SCQLaunch = 0;
    uint8_t SCStartPinOption = 0;
    uint8_t SCCust = 0;
    std::string CustSCPath;
    std::string SCDesc;
    std::string SCArgs;
    std::string SCWork;
    std::string SCComment;
    uint8_t UseExtIco = 0;
    std::string IcoFN;
    uint32_t IcoIdx = 0;
    uint8_t IcoShowMd = 0;
    uint16_t IcoHK = 0;
    uint8_t RegTTF = 0;
    std::string TTFName;
    uint8_t RegOCX = 0;
    uint8_t RegTLB = 0;
    uint8_t SupInUse = 0;
    uint8_t Compress = 1;
    uint8_t UseOrigAttr = 1;
    uint32_t Attr = 0;
    int32_t InstallOrder = 1000;
    uint8_t NoCRC = 0;
    uint8_t NoRemove = 0;
    uint8_t Shared = 0;
    std::vector<uint16_t> OSCond;
    std::string RTCond;
    std::vector<std::string> BuildConfigs;
    std::string Package = "None";
    std::vector<std::string> Packages;
    std::string Notes;
    uint64_t CompSize = 0;
    uint32_t CRC = 0;
    uint8_t StoreOnly = 0;
    // Build time only: the file the builder reads the entry's data from. Never saved.
    std::string ArchiveSourcePath;
    // Build time only: 1 when the file was not found by the build's last file check. Never saved.
    uint8_t Missing = 0;

    bool operator==(const CSetupFileFields&) const = default;
};

class CSetupFileData : public CObject, public CSetupFileFields {
    VRK_DECLARE_SERIAL(CSetupFileData)
public:
    CSetupFileData();

    // A new folder reference: every file of the source folder that matches "*.*".
    static CSetupFileData* NewFolderReference();

    void Serialize(CArchive& ar) override;
    // Adds a FileData child to the current element and fills it.
    bool WriteXML(CXMLOutput out) const;
    // Reads the FileData element at the child position; false (nothing changed) for any other
    // element. projectFileVersion is the version of the project file being read, so that OS
    // conditions of older versions are converted; empty for any other source.
    bool ReadXML(CQNXMLDocument& doc, const std::string& projectFileVersion = std::string());
    void ExpandConstants(const CSessionVariableManager& variables);
    bool HasShortcuts() const;

    // Whether the writer adds sizes, attributes and times, and version values: asked once, the
    // first time an entry is written, and kept until the program ends.
    struct XMLWriteOptions {
        bool saveFileTimeStatInfo = false;
        bool saveFileVersionInfo = false;
    };
    static void SetXMLWriteOptionsSource(std::function<XMLWriteOptions()> source);
    // Forgets the options taken, as a new start of the program would (tests).
    static void ResetXMLWriteOptions();

    // From now on a store of the entry keeps its archive form for the next one (the document's
    // undo snapshots store every entry after each edit).
    void KeepArchiveForm() { m_archiveForm.Enable(); }
    // The kept archive form; empty when there is none.
    std::span<const uint8_t> KeptArchiveForm() const { return m_archiveForm.Bytes(); }
    // Reading a state whose next bytes NEXT begin with the entry's kept form: the entry becomes
    // the one a read of those bytes gives, and the form's length is returned; else 0 and the
    // entry is unchanged.
    size_t TakeBackArchiveForm(std::span<const uint8_t> next);
    // The entry was just read from BYTES: they are its kept form from now on.
    void KeepArchiveFormRead(std::span<const uint8_t> bytes) { m_archiveForm.Take(*this, bytes); }

private:
    CKeptArchiveForm<CSetupFileFields> m_archiveForm;
};
