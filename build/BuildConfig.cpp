/*
 * Holds the settings of one build: starts them from process-wide defaults, edits a list of named
 * constants and moves the whole set through an archive. The defaults live in one shared object
 * that Install overwrites and the constructor copies from, so they must be installed before a
 * configuration is constructed. The constant methods share one lookup by name. Serialize covers
 * both directions, and its two halves must handle the fields in the same order.
 */
#include "build/BuildConfig.h"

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
    // Taken as a copy because the next assignment overwrites the shared object; passing the result
    // back to Install puts the earlier defaults in force again.
    CBuildConfigDefaults previous = InstalledDefaults();
    InstalledDefaults() = defaults;
    return previous;
}

CBuildConfig::CBuildConfig() {
    const CBuildConfigDefaults& defaults = CBuildConfigDefaults::Current();
    std::error_code ec;
    // The error_code form makes a failed check count as "not a directory" instead of throwing, so
    // an empty or missing default folder ends in the fallback.
    OutputFolder = !defaults.outputFolder.empty() &&
                           std::filesystem::is_directory(defaults.outputFolder, ec)
                       ? defaults.outputFolder
                       : FALLBACK_OUTPUT_FOLDER;
    CodeSigning = defaults.codeSigning;
    ResourceFileVersion = defaults.programVersion;
    ResourceProductVersion = defaults.programVersion;
}

// Linear search with an exact, case-sensitive comparison; with duplicate names the first one wins,
// and -1 means not found.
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

bool CBuildConfig::RenameConstant(const std::string& oldName, const std::string& newName,
                                  const std::optional<std::string>& value) {
    CBCVar* var = FindConstant(oldName);
    if (!var)
        return false;
    var->Name = newName;
    // No value keeps the old one, while an empty string given as the value replaces it.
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
    // Read in the order the getters were written, then handed to the setters, since Compression is
    // not streamed as a whole.
    ar >> exponent >> wordSize >> threads;
    Compression.SetDictionaryExponent(exponent);
    Compression.SetWordSize(wordSize);
    Compression.SetCPUThreads(threads);
    // Constants the object already holds must go first, so that none of them survives a load into
    // a used configuration.
    Vars.RemoveAll();
    Vars.Serialize(ar);
}
