#include "builder/config/BuildConfig.h"

#include "model/base/XMLValues.h"

#include <filesystem>

VRK_IMPLEMENT_SERIAL(CBuildConfig, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

CBuildConfigDefaults& InstalledDefaults() {
    static CBuildConfigDefaults defaults;
    return defaults;
}

} // namespace

const CBuildConfigDefaults& CBuildConfigDefaults::Current() {
    return InstalledDefaults();
}

CBuildConfigDefaults CBuildConfigDefaults::Install(const CBuildConfigDefaults& defaults) {
    CBuildConfigDefaults previous = InstalledDefaults();
    InstalledDefaults() = defaults;
    return previous;
}

CBuildConfig::CBuildConfig() {
    const CBuildConfigDefaults& defaults = CBuildConfigDefaults::Current();
    std::error_code ec;
    OutputFolder = !defaults.outputFolder.empty() &&
                           std::filesystem::is_directory(defaults.outputFolder, ec)
                       ? defaults.outputFolder
                       : FALLBACK_OUTPUT_FOLDER;
    CodeSigning = defaults.codeSigning;
    ResourceFileVersion = defaults.programVersion;
    ResourceProductVersion = defaults.programVersion;
}

int CBuildConfig::IndexOfConstant(const std::string& name) const {
    for (size_t i = 0; i < Vars.GetCount(); ++i)
        if (Vars[i]->Name == name)
            return int(i);
    return -1;
}

CBCVar* CBuildConfig::FindConstant(const std::string& name) const {
    const int i = IndexOfConstant(name);
    return i < 0 ? nullptr : Vars[i];
}

void CBuildConfig::SetConstantValue(const std::string& name, const std::string& value) {
    if (CBCVar* var = FindConstant(name))
        var->Value = value;
}

bool CBuildConfig::RenameConstant(const std::string& oldName, const std::string& newName,
                                  const std::optional<std::string>& value) {
    CBCVar* var = FindConstant(oldName);
    if (!var)
        return false;
    var->Name = newName;
    if (value)
        var->Value = *value;
    return true;
}

void CBuildConfig::RemoveConstant(const std::string& name) {
    const int i = IndexOfConstant(name);
    if (i >= 0)
        Vars.RemoveAt(size_t(i));
}

void CBuildConfig::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << Name << PreBuildProg << PreBuildCmdLine << PreBuildWait << PostBuildProg
           << PostBuildCmdLine << PostBuildWait << Filename << OutputFolder << SegmentSizeMode
           << CustomSegSize << CustomSegSizeMode << Platform << CollectLaunchUserInfo;
        CodeSigning.Serialize(ar);
        ar << UseCustomIcon << CustomIconFile << StampResources << ResourceCompanyName
           << ResourceCopyright << ResourceFileDescription << ResourceFileVersion
           << ResourceInternalName << ResourcePrivateBuild << ResourceProductName
           << ResourceComments << ResourceProductVersion << ResourceSpecialBuild
           << ResourceTrademarks;
        Compression.SerializeType(ar);
        ar << Compression.GetDictionaryExponent() << Compression.GetWordSize()
           << Compression.GetCPUThreads();
        Vars.Serialize(ar);
        return;
    }
    int32_t version;
    ar >> version >> Name >> PreBuildProg >> PreBuildCmdLine >> PreBuildWait >> PostBuildProg >>
        PostBuildCmdLine >> PostBuildWait >> Filename >> OutputFolder >> SegmentSizeMode >>
        CustomSegSize >> CustomSegSizeMode >> Platform >> CollectLaunchUserInfo;
    CodeSigning.Serialize(ar);
    ar >> UseCustomIcon >> CustomIconFile >> StampResources >> ResourceCompanyName >>
        ResourceCopyright >> ResourceFileDescription >> ResourceFileVersion >>
        ResourceInternalName >> ResourcePrivateBuild >> ResourceProductName >> ResourceComments >>
        ResourceProductVersion >> ResourceSpecialBuild >> ResourceTrademarks;
    Compression.SerializeType(ar);
    int32_t exponent, wordSize, threads;
    ar >> exponent >> wordSize >> threads;
    Compression.SetDictionaryExponent(exponent);
    Compression.SetWordSize(wordSize);
    Compression.SetCPUThreads(threads);
    Vars.RemoveAll();
    Vars.Serialize(ar);
}

bool CBuildConfig::WriteXML(CQNXMLDocument& doc) const {
    if (!doc.AddChildElement("BuildConfig") || !doc.EnterElement())
        return false;
    WriteXMLString(doc, "Name", Name);
    WriteXMLString(doc, "PreBuildProg", PreBuildProg);
    WriteXMLString(doc, "PreBuildCmdLine", PreBuildCmdLine);
    WriteXMLByte(doc, "PreBuildWait", PreBuildWait);
    WriteXMLString(doc, "PostBuildProg", PostBuildProg);
    WriteXMLString(doc, "PostBuildCmdLine", PostBuildCmdLine);
    WriteXMLByte(doc, "PostBuildWait", PostBuildWait);
    WriteXMLString(doc, "Filename", Filename);
    WriteXMLString(doc, "OutputFolder", OutputFolder);
    WriteXMLInt(doc, "SegmentSizeMode", SegmentSizeMode);
    WriteXMLUInt64(doc, "CustomSegSize", CustomSegSize);
    WriteXMLInt(doc, "CustomSegSizeMode", CustomSegSizeMode);
    WriteXMLInt(doc, "Platform", Platform);
    WriteXMLByte(doc, "CollectLaunchUserInfo", CollectLaunchUserInfo);
    CodeSigning.WriteXML(doc);
    WriteXMLUInt(doc, "UseCustomIcon", uint32_t(UseCustomIcon));
    WriteXMLString(doc, "CustomIconFile", CustomIconFile);
    WriteXMLString(doc, "ResourceFileVersion", ResourceFileVersion);
    WriteXMLString(doc, "ResourceProductVersion", ResourceProductVersion);
    WriteXMLString(doc, "ResourceCompanyName", ResourceCompanyName);
    WriteXMLString(doc, "ResourceProductName", ResourceProductName);
    WriteXMLString(doc, "ResourceComments", ResourceComments);
    WriteXMLString(doc, "ResourceInternalName", ResourceInternalName);
    WriteXMLString(doc, "ResourceFileDescription", ResourceFileDescription);
    WriteXMLString(doc, "ResourceCopyright", ResourceCopyright);
    WriteXMLString(doc, "ResourceTrademarks", ResourceTrademarks);
    WriteXMLString(doc, "ResourcePrivateBuild", ResourcePrivateBuild);
    WriteXMLString(doc, "ResourceSpecialBuild", ResourceSpecialBuild);
    WriteXMLUInt(doc, "StampResources", uint32_t(StampResources));
    Compression.WriteXML(doc);
    if (doc.AddChildElement("Vars") && doc.EnterElement()) {
        for (const auto& var : Vars)
            var->WriteXML(doc);
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}

bool CBuildConfig::ReadXML(CQNXMLDocument& doc, CCodeSigningNotices* notices) {
    if (!FindXMLElement(doc, "BuildConfig") || !doc.EnterElement())
        return false;
    ReadXMLString(doc, "Name", Name);
    ReadXMLString(doc, "PreBuildProg", PreBuildProg);
    ReadXMLString(doc, "PreBuildCmdLine", PreBuildCmdLine);
    ReadXMLByte(doc, "PreBuildWait", PreBuildWait);
    ReadXMLString(doc, "PostBuildProg", PostBuildProg);
    ReadXMLString(doc, "PostBuildCmdLine", PostBuildCmdLine);
    ReadXMLByte(doc, "PostBuildWait", PostBuildWait);
    ReadXMLString(doc, "Filename", Filename);
    ReadXMLString(doc, "OutputFolder", OutputFolder);
    ReadXMLInt(doc, "SegmentSizeMode", SegmentSizeMode);
    ReadXMLUInt64(doc, "CustomSegSize", CustomSegSize);
    ReadXMLInt(doc, "CustomSegSizeMode", CustomSegSizeMode);
    ReadXMLInt(doc, "Platform", Platform);
    ReadXMLByte(doc, "CollectLaunchUserInfo", CollectLaunchUserInfo);
    CodeSigning.ReadXML(doc, "CodeSigningTool", notices);
    ReadXMLInt(doc, "UseCustomIcon", UseCustomIcon);
    ReadXMLString(doc, "CustomIconFile", CustomIconFile);
    ReadXMLString(doc, "ResourceFileVersion", ResourceFileVersion);
    ReadXMLString(doc, "ResourceProductVersion", ResourceProductVersion);
    ReadXMLString(doc, "ResourceCompanyName", ResourceCompanyName);
    ReadXMLString(doc, "ResourceProductName", ResourceProductName);
    ReadXMLString(doc, "ResourceComments", ResourceComments);
    ReadXMLString(doc, "ResourceInternalName", ResourceInternalName);
    ReadXMLString(doc, "ResourceFileDescription", ResourceFileDescription);
    ReadXMLString(doc, "ResourceCopyright", ResourceCopyright);
    ReadXMLString(doc, "ResourceTrademarks", ResourceTrademarks);
    ReadXMLString(doc, "ResourcePrivateBuild", ResourcePrivateBuild);
    ReadXMLString(doc, "ResourceSpecialBuild", ResourceSpecialBuild);
    ReadXMLInt(doc, "StampResources", StampResources);
    // Vars follows the compression settings; without them it is looked for among all children.
    if (!Compression.ReadXML(doc))
        doc.ResetChildPosition();
    Vars.RemoveAll();
    if (doc.FindChildElement("Vars") && doc.EnterElement()) {
        while (doc.FindChildElement("BCVar")) {
            auto var = std::make_unique<CBCVar>();
            if (var->ReadXML(doc))
                Vars.AddTail(var.release());
        }
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}
