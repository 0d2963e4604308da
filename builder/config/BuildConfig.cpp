/*
 * Creates build configurations, edits their constants and stores them in two forms. A new object
 * starts from the installed defaults, and loading then writes over them. The XML form runs mostly
 * from a field table, with signing, compression and constants read by hand afterwards, while the
 * archive form is a fixed sequence spelled out in Serialize. A new setting therefore has to be
 * added to the table and to both halves of Serialize. Both ways of loading empty Vars first, so
 * constants from before do not mix with the loaded ones.
 */
#include "builder/config/BuildConfig.h"

#include "model/base/FieldTable.h"
#include "platform/FileFind.h"
#include "platform/ServiceSlot.h"


VRK_IMPLEMENT_SERIAL(CBuildConfig, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

// The slot is built on first use, so Current and Install do not depend on the order in which
// static objects of different source files are initialised.
CServiceSlot<CBuildConfigDefaults>& InstalledDefaults() {
    static CServiceSlot<CBuildConfigDefaults> defaults{"build configuration defaults"};
    return defaults;
}
VRK_LIST_SERVICE_SLOT(InstalledDefaults);

using B = CBuildConfig;
using Table = CFieldTable<B>;

// The XML form. The code-signing settings, the compression settings and the constants are
// read by CBuildConfig::ReadXML: the first raise notices, the last follow the compression.
const Table kXMLFields = {
    {"Name", &B::Name},
    {"PreBuildProg", &B::PreBuildProg},
    {"PreBuildCmdLine", &B::PreBuildCmdLine},
    {"PreBuildWait", &B::PreBuildWait},
    {"PostBuildProg", &B::PostBuildProg},
    {"PostBuildCmdLine", &B::PostBuildCmdLine},
    {"PostBuildWait", &B::PostBuildWait},
    {"Filename", &B::Filename},
    {"OutputFolder", &B::OutputFolder},
    {"SegmentSizeMode", &B::SegmentSizeMode},
    {"CustomSegSize", &B::CustomSegSize},
    {"CustomSegSizeMode", &B::CustomSegSizeMode},
    {"Platform", &B::Platform},
    {"CollectLaunchUserInfo", &B::CollectLaunchUserInfo},
    Table::Custom{[](CXMLOutput out, const B& b) { b.CodeSigning.WriteXML(out); }},
    {"UseCustomIcon", &B::UseCustomIcon, EFieldText::Unsigned},
    {"CustomIconFile", &B::CustomIconFile},
    {"ResourceFileVersion", &B::ResourceFileVersion},
    {"ResourceProductVersion", &B::ResourceProductVersion},
    {"ResourceCompanyName", &B::ResourceCompanyName},
    {"ResourceProductName", &B::ResourceProductName},
    {"ResourceComments", &B::ResourceComments},
    {"ResourceInternalName", &B::ResourceInternalName},
    {"ResourceFileDescription", &B::ResourceFileDescription},
    {"ResourceCopyright", &B::ResourceCopyright},
    {"ResourceTrademarks", &B::ResourceTrademarks},
    {"ResourcePrivateBuild", &B::ResourcePrivateBuild},
    {"ResourceSpecialBuild", &B::ResourceSpecialBuild},
    {"StampResources", &B::StampResources, EFieldText::Unsigned},
    Table::Custom{[](CXMLOutput out, const B& b) {
        // Custom entries here only write, so a change to this block needs its counterpart in
        // ReadXML. Compression goes first because the reader looks for Vars from the position
        // behind it. Vars is written even when there are no constants.
        b.Compression.WriteXML(out);
        if (out.Open("Vars")) {
            for (const auto& var : b.Vars)
                var->WriteXML(out);
            out.Close();
        }
    }},
};

} // namespace

const CBuildConfigDefaults& CBuildConfigDefaults::Current() {
    return InstalledDefaults().Get();
}

CBuildConfigDefaults CBuildConfigDefaults::Install(const CBuildConfigDefaults& defaults) {
    return InstalledDefaults().Install(defaults);
}

CBuildConfig::CBuildConfig() {
    const CBuildConfigDefaults& defaults = CBuildConfigDefaults::Current();
    // A preferred folder that is empty or does not exist at this moment is replaced by the
    // fallback. The check is made once, at construction; a load later overwrites the result.
    OutputFolder = !defaults.outputFolder.empty() && FolderExists(defaults.outputFolder) ? defaults.outputFolder
                                                                                         : FALLBACK_OUTPUT_FOLDER;
    CodeSigning = defaults.codeSigning;
    ResourceFileVersion = defaults.programVersion;
    ResourceProductVersion = defaults.programVersion;
}

// Gives the position of the first match, or -1; with duplicate names the later ones are out of
// reach of all the methods built on this.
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

// An unknown name is ignored: no constant is added for it.
void CBuildConfig::SetConstantValue(const std::string& name, const std::string& value) {
    if (CBCVar* var = FindConstant(name))
        var->Value = value;
}

// Changes the constant in place, so it keeps its position in Vars. Without a value the old one
// stays, while an empty string given as value does clear it. False means that oldName was not
// found and nothing changed.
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

// The archive form orders the resource strings its own way, so it is written out here.
void CBuildConfig::Serialize(CArchive& ar) {
    // Fields carry no names in the archive, so the loading half below must read the same fields in
    // the same order and with the same types. The order differs from the XML table:
    // StampResources, for example, comes before the resource strings here and after them there.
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
    // The version is read to get past it; the fields that follow are the same whatever its value.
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
    // The compression numbers are reached through getters and setters, so they pass through local
    // variables of the same 32-bit width as in the storing half.
    int32_t exponent, wordSize, threads;
    ar >> exponent >> wordSize >> threads;
    Compression.SetDictionaryExponent(exponent);
    Compression.SetWordSize(wordSize);
    Compression.SetCPUThreads(threads);
    Vars.RemoveAll();
    Vars.Serialize(ar);
}

bool CBuildConfig::WriteXML(CXMLOutput out) const {
    if (!out.Open("BuildConfig"))
        return false;
    kXMLFields.WriteXML(out, *this);
    out.Close();
    return true;
}

// The steps depend on the child position that each leaves behind: table fields, then signing, then
// compression, then Vars. Each EnterElement that succeeds is paired with a LeaveElement, so the
// caller is back at its own level on return.
bool CBuildConfig::ReadXML(CQNXMLDocument& doc, CCodeSigningNotices* notices) {
    if (!FindXMLElement(doc, "BuildConfig") || !doc.EnterElement())
        return false;
    kXMLFields.ReadXML(doc, *this);
    CodeSigning.ReadXML(doc, "CodeSigningTool", notices);
    // Vars follows the compression settings; without them it is looked for among all children.
    if (!Compression.ReadXML(doc))
        doc.ResetChildPosition();
    // Done before the search, so a BuildConfig element without Vars ends up with no constants
    // instead of keeping the old ones.
    Vars.RemoveAll();
    if (doc.FindChildElement("Vars") && doc.EnterElement()) {
        while (doc.FindChildElement("BCVar")) {
            // The list takes ownership only after a successful read; otherwise the unique_ptr
            // frees the constant and the loop goes on with the next element.
            auto var = std::make_unique<CBCVar>();
            if (var->ReadXML(doc))
                Vars.AddTail(var.release());
        }
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}
