#include "model/SetupFileData.h"

#include "builder/config/BuildConfigManager.h"
#include "common/QNXMLDocument.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/XMLValues.h"
#include "settings/OSConditionManager.h"

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <unordered_map>

VRK_IMPLEMENT_SERIAL(CSetupFileData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

constexpr uint32_t kTimeTag = 0x8000000A;

std::function<CSetupFileData::XMLWriteOptions()>& OptionsSource() {
    static std::function<CSetupFileData::XMLWriteOptions()> source;
    return source;
}

std::optional<CSetupFileData::XMLWriteOptions>& TakenOptions() {
    static std::optional<CSetupFileData::XMLWriteOptions> taken;
    return taken;
}

const CSetupFileData::XMLWriteOptions& WriteOptions() {
    auto& taken = TakenOptions();
    if (!taken)
        taken = OptionsSource() ? OptionsSource()() : CSetupFileData::XMLWriteOptions{};
    return *taken;
}

const COSConditionManager& Conditions() {
    static const COSConditionManager manager;
    return manager;
}

void StoreTime(CArchive& ar, uint64_t time) {
    ar << kTimeTag << time;
}

uint64_t LoadTime(CArchive& ar) {
    uint32_t first;
    ar >> first;
    if (first != kTimeTag)
        return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(first)));
    uint64_t time;
    ar >> time;
    return time;
}

void WriteByte(CQNXMLDocument& doc, const char* name, uint8_t value) {
    WriteXMLInt(doc, name, value);
}

void WriteULong(CQNXMLDocument& doc, const char* name, uint32_t value) {
    WriteXMLString(doc, name, std::to_string(value));
}

void WriteUInt64(CQNXMLDocument& doc, const char* name, uint64_t value) {
    WriteXMLString(doc, name, std::to_string(value));
}

// Times are written as the signed decimal of their low 32 bits.
void WriteTime(CQNXMLDocument& doc, const char* name, uint64_t value) {
    WriteXMLInt(doc, name, static_cast<int32_t>(static_cast<uint32_t>(value)));
}

} // namespace

CSetupFileData::CSetupFileData() {
    CBuildConfigManager::SetToAll(BuildConfigs);
    Conditions().PrepareCondition(OSCond, 16);
}

CSetupFileData* CSetupFileData::NewFolderReference() {
    auto* entry = new CSetupFileData;
    entry->FileName = "*.*";
    entry->FldRef = 1;
    entry->RegOCX = 1;
    entry->RegTLB = 1;
    entry->RegTTF = 1;
    return entry;
}

void CSetupFileData::SetXMLWriteOptionsSource(std::function<XMLWriteOptions()> source) {
    OptionsSource() = std::move(source);
}

void CSetupFileData::ResetXMLWriteOptions() {
    TakenOptions().reset();
}

bool CSetupFileData::HasShortcuts() const {
    return SCStartRoot || SCStartProgs || SCAppFld || SCStartup || SCDesk || SCQLaunch || SCCust;
}

void CSetupFileData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << FldRef << FullName << FileName << Source << Ext << RTSource << Desc << Recurse
           << MatchMode << Size << Attrib;
        StoreTime(ar, TmCreate);
        StoreTime(ar, TmAccess);
        StoreTime(ar, TmModify);
        ar << UseTrueVer << ProdVerMS << ProdVerLS << FileVerMS << FileVerLS << FileDateMS << FileDateLS << Dest
           << Overwrite << Backup << Protect << SCStartRoot << SCStartProgs << SCAppFld << SCStartup << SCDesk
           << SCQLaunch << SCStartPinOption << SCCust << CustSCPath << SCComment << SCDesc << SCArgs << SCWork
           << UseExtIco << IcoFN << IcoIdx << IcoShowMd << IcoHK << RegTTF << TTFName << RegOCX << RegTLB
           << SupInUse << Compress << UseOrigAttr << Attr << NoCRC << InstallOrder << NoRemove << Shared;
        Conditions().SerializeCondition(ar, OSCond);
        ar << RTCond;
        ar.WriteStringList(BuildConfigs);
        ar << Package;
        ar.WriteStringList(Packages);
        ar << Notes << CompSize << CRC << StoreOnly;
        return;
    }
    int32_t version;
    ar >> version >> FldRef >> FullName >> FileName >> Source >> Ext >> RTSource >> Desc >> Recurse >> MatchMode >>
        Size >> Attrib;
    TmCreate = LoadTime(ar);
    TmAccess = LoadTime(ar);
    TmModify = LoadTime(ar);
    ar >> UseTrueVer >> ProdVerMS >> ProdVerLS >> FileVerMS >> FileVerLS >> FileDateMS >> FileDateLS >> Dest >>
        Overwrite >> Backup >> Protect >> SCStartRoot >> SCStartProgs >> SCAppFld >> SCStartup >> SCDesk >>
        SCQLaunch >> SCStartPinOption >> SCCust >> CustSCPath >> SCComment >> SCDesc >> SCArgs >> SCWork >>
        UseExtIco >> IcoFN >> IcoIdx >> IcoShowMd >> IcoHK >> RegTTF >> TTFName >> RegOCX >> RegTLB >> SupInUse >>
        Compress >> UseOrigAttr >> Attr >> NoCRC >> InstallOrder >> NoRemove >> Shared;
    Conditions().SerializeCondition(ar, OSCond);
    ar >> RTCond;
    BuildConfigs = ar.ReadStringList();
    ar >> Package;
    Packages = ar.ReadStringList();
    ar >> Notes >> CompSize >> CRC >> StoreOnly;
}

bool CSetupFileData::WriteXML(CQNXMLDocument& doc) const {
    const XMLWriteOptions& options = WriteOptions();
    doc.AddChildElement("FileData");
    doc.EnterElement();
    WriteByte(doc, "FldRef", FldRef);
    WriteXMLString(doc, "FullName", FullName);
    WriteXMLString(doc, "FileName", FileName);
    WriteXMLString(doc, "Source", Source);
    WriteXMLString(doc, "Ext", Ext);
    WriteXMLString(doc, "RTSource", RTSource);
    WriteXMLString(doc, "Desc", Desc);
    WriteByte(doc, "Recurse", Recurse);
    WriteByte(doc, "MatchMode", MatchMode);
    if (options.saveFileTimeStatInfo) {
        WriteUInt64(doc, "Size", Size);
        WriteByte(doc, "Attrib", Attrib);
        WriteTime(doc, "TmCreate", TmCreate);
        WriteTime(doc, "TmAccess", TmAccess);
        WriteTime(doc, "TmModify", TmModify);
    }
    if (options.saveFileVersionInfo) {
        WriteByte(doc, "UseTrueVer", UseTrueVer);
        WriteULong(doc, "ProdVerMS", ProdVerMS);
        WriteULong(doc, "ProdVerLS", ProdVerLS);
        WriteULong(doc, "FileVerMS", FileVerMS);
        WriteULong(doc, "FileVerLS", FileVerLS);
    }
    if (options.saveFileTimeStatInfo) {
        WriteULong(doc, "FileDateMS", FileDateMS);
        WriteULong(doc, "FileDateLS", FileDateLS);
    }
    WriteXMLString(doc, "Dest", Dest);
    WriteByte(doc, "Overwrite", Overwrite);
    WriteByte(doc, "Backup", Backup);
    WriteByte(doc, "Protect", Protect);
    WriteXMLInt(doc, "InstallOrder", InstallOrder);
    WriteByte(doc, "SCStartRoot", SCStartRoot);
    WriteByte(doc, "SCStartProgs", SCStartProgs);
    WriteByte(doc, "SCAppFld", SCAppFld);
    WriteByte(doc, "SCStartup", SCStartup);
    WriteByte(doc, "SCDesk", SCDesk);
    WriteByte(doc, "SCQLaunch", SCQLaunch);
    WriteByte(doc, "SCStartPinOption", SCStartPinOption);
    WriteByte(doc, "SCCust", SCCust);
    WriteXMLString(doc, "CustSCPath", CustSCPath);
    WriteXMLString(doc, "SCDesc", SCDesc);
    WriteXMLString(doc, "SCComment", SCComment);
    WriteXMLString(doc, "SCArgs", SCArgs);
    WriteXMLString(doc, "SCWork", SCWork);
    WriteByte(doc, "UseExtIco", UseExtIco);
    WriteXMLString(doc, "IcoFN", IcoFN);
    WriteULong(doc, "IcoIdx", IcoIdx);
    WriteByte(doc, "IcoShowMd", IcoShowMd);
    WriteXMLInt(doc, "IcoHK", IcoHK);
    WriteByte(doc, "RegTTF", RegTTF);
    WriteXMLString(doc, "TTFName", TTFName);
    WriteByte(doc, "RegOCX", RegOCX);
    WriteByte(doc, "RegTLB", RegTLB);
    WriteByte(doc, "SupInUse", SupInUse);
    WriteByte(doc, "Compress", Compress);
    WriteByte(doc, "UseOrigAttr", UseOrigAttr);
    WriteULong(doc, "Attr", Attr);
    WriteByte(doc, "NoCRC", NoCRC);
    WriteByte(doc, "NoRemove", NoRemove);
    WriteByte(doc, "Shared", Shared);
    Conditions().WriteConditionXML(doc, OSCond);
    WriteXMLString(doc, "RTCond", RTCond);
    WriteXMLStringList(doc, BuildConfigs, "BuildConfigs", "Cfg");
    WriteXMLString(doc, "Package", Package);
    WriteXMLStringList(doc, Packages, "Packages", "Pack");
    WriteXMLString(doc, "Notes", Notes);
    WriteUInt64(doc, "CompSize", CompSize);
    WriteULong(doc, "CRC", CRC);
    WriteByte(doc, "StoreOnly", StoreOnly);
    doc.LeaveElement();
    return true;
}

// Every plain field is found by name wherever it stands, the first element of a name counting,
// as a search from the first child would find it; one pass over the children does it for all
// of them instead of one search per field, which matters for projects of many files.
void CSetupFileData::ReadScalarFields(CQNXMLDocument& doc) {
    using Setter = void (*)(CSetupFileData&, const std::string&);
    struct Field {
        const char* name;
        Setter set;
    };
#define VRK_BYTE(f) {#f, [](CSetupFileData& d, const std::string& t) { d.f = uint8_t(XMLStrToLong(t) & 0xFF); }}
#define VRK_TEXT(f) {#f, [](CSetupFileData& d, const std::string& t) { d.f = t; }}
#define VRK_ULONG(f) {#f, [](CSetupFileData& d, const std::string& t) { d.f = XMLStrToULong(t); }}
#define VRK_UINT64(f) {#f, [](CSetupFileData& d, const std::string& t) { d.f = XMLStrToUInt64(t); }}
    static const Field fields[] = {
        VRK_BYTE(FldRef), VRK_BYTE(Recurse), VRK_BYTE(MatchMode), VRK_BYTE(Attrib), VRK_BYTE(UseTrueVer),
        VRK_BYTE(Overwrite), VRK_BYTE(Backup), VRK_BYTE(Protect), VRK_BYTE(SCStartRoot), VRK_BYTE(SCStartProgs),
        VRK_BYTE(SCAppFld), VRK_BYTE(SCStartup), VRK_BYTE(SCDesk), VRK_BYTE(SCQLaunch), VRK_BYTE(SCStartPinOption),
        VRK_BYTE(SCCust), VRK_BYTE(UseExtIco), VRK_BYTE(IcoShowMd), VRK_BYTE(RegTTF), VRK_BYTE(RegOCX),
        VRK_BYTE(RegTLB), VRK_BYTE(SupInUse), VRK_BYTE(Compress), VRK_BYTE(UseOrigAttr), VRK_BYTE(NoCRC),
        VRK_BYTE(NoRemove), VRK_BYTE(Shared), VRK_BYTE(StoreOnly),
        VRK_TEXT(FullName), VRK_TEXT(FileName), VRK_TEXT(Source), VRK_TEXT(Ext), VRK_TEXT(RTSource), VRK_TEXT(Desc),
        VRK_TEXT(Dest), VRK_TEXT(CustSCPath), VRK_TEXT(SCDesc), VRK_TEXT(SCComment), VRK_TEXT(SCArgs),
        VRK_TEXT(SCWork), VRK_TEXT(IcoFN), VRK_TEXT(TTFName), VRK_TEXT(RTCond), VRK_TEXT(Package), VRK_TEXT(Notes),
        VRK_ULONG(ProdVerMS), VRK_ULONG(ProdVerLS), VRK_ULONG(FileVerMS), VRK_ULONG(FileVerLS),
        VRK_ULONG(FileDateMS), VRK_ULONG(FileDateLS), VRK_ULONG(IcoIdx), VRK_ULONG(Attr), VRK_ULONG(CRC),
        VRK_UINT64(Size), VRK_UINT64(CompSize),
        // Times hold the unsigned 32-bit value with the high half 0.
        VRK_ULONG(TmCreate), VRK_ULONG(TmAccess), VRK_ULONG(TmModify),
        {"InstallOrder", [](CSetupFileData& d, const std::string& t) { d.InstallOrder = XMLStrToLong(t); }},
        {"IcoHK", [](CSetupFileData& d, const std::string& t) { d.IcoHK = uint16_t(XMLStrToLong(t) & 0xFFFF); }},
    };
#undef VRK_BYTE
#undef VRK_TEXT
#undef VRK_ULONG
#undef VRK_UINT64
    static const std::unordered_map<std::string, size_t> index = [] {
        std::unordered_map<std::string, size_t> map;
        for (size_t i = 0; i < std::size(fields); ++i)
            map.emplace(fields[i].name, i);
        return map;
    }();

    std::vector<bool> done(std::size(fields), false);
    doc.ResetChildPosition();
    while (doc.FindChildElement()) {
        const auto it = index.find(doc.GetChildElementName());
        if (it == index.end() || done[it->second])
            continue;
        done[it->second] = true;
        fields[it->second].set(*this, doc.GetChildElementText());
    }
}

bool CSetupFileData::ReadXML(CQNXMLDocument& doc, const std::string& projectFileVersion) {
    if (doc.GetChildElementName() != "FileData")
        return false;
    doc.EnterElement();
    ReadScalarFields(doc);
    Conditions().ReadConditionXML(doc, OSCond, projectFileVersion);
    // A FileData without BuildConfigs belongs to no configuration.
    if (!ReadXMLStringList(doc, BuildConfigs, "BuildConfigs", "Cfg"))
        BuildConfigs.clear();
    if (!ReadXMLStringList(doc, Packages, "Packages", "Pack"))
        Packages.clear();
    doc.LeaveElement();
    return true;
}

void CSetupFileData::ExpandConstants(const CSessionVariableManager& variables) {
    for (std::string* text : {&FullName, &FileName, &Source, &Ext, &RTSource, &Dest, &SCDesc, &SCArgs, &SCWork,
                              &IcoFN, &SCComment, &Package, &TTFName, &RTCond})
        *text = variables.ExpandSessionVariables(*text);
    for (std::string& package : Packages)
        package = variables.ExpandSessionVariables(package);
}
