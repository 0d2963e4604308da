// A build configuration: one complete set of output settings under which a build runs (setup
// file name and folder, segments, compression, platform, programs run around the build, code
// signing, the resources stamped into the setup) with its design-time constants.
#pragma once

#include "builder/config/BCVar.h"
#include "builder/config/CodeSigningSettings.h"
#include "builder/config/CompressionType.h"
#include "common/XMLOutput.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"

#include <cstdint>
#include <optional>
#include <string>

class CQNXMLDocument;

// What a new configuration takes from its environment: the preferences' output folder and
// code-signing settings and the design environment's own version. The open project document
// installs them; without a document a configuration gets the plain defaults.
struct CBuildConfigDefaults {
    std::string outputFolder;
    CCodeSigningSettings codeSigning;
    std::string programVersion = "1.0.0.0";

    static const CBuildConfigDefaults& Current();
    // Installs the defaults new configurations take; returns the ones they replace.
    static CBuildConfigDefaults Install(const CBuildConfigDefaults& defaults);
};

class CBuildConfig : public CObject {
    VRK_DECLARE_SERIAL(CBuildConfig)
public:
    // Used when no usable output folder is given by the preferences.
    static constexpr const char* FALLBACK_OUTPUT_FOLDER = "C:\\Output";

    enum SegmentSizeMode : int32_t {
        SEGMENTS_NONE = 0,
        SEGMENTS_SMALLEST = 1,
        SEGMENTS_CD650 = 2,
        SEGMENTS_CD700 = 3,
        SEGMENTS_DVD = 4,
        SEGMENTS_CUSTOM = 5,
    };

    CBuildConfig();

    std::string Name;
    std::string Filename = "setup.exe";
    std::string OutputFolder;
    int32_t SegmentSizeMode = SEGMENTS_NONE;
    uint64_t CustomSegSize = 100;
    // Unit of CustomSegSize: 0 bytes, 1 KB, 2 MB.
    int32_t CustomSegSizeMode = 2;
    // 0 32-bit, 1 64-bit setup.
    int32_t Platform = 0;
    uint8_t CollectLaunchUserInfo = 0;
    CObjectList<CBCVar> Vars;
    std::string PreBuildProg;
    std::string PreBuildCmdLine;
    uint8_t PreBuildWait = 0;
    std::string PostBuildProg;
    std::string PostBuildCmdLine;
    uint8_t PostBuildWait = 0;
    CCodeSigningSettings CodeSigning;
    int32_t UseCustomIcon = 0;
    std::string CustomIconFile;
    int32_t StampResources = 0;
    std::string ResourceCompanyName = "Quentara Corporation";
    std::string ResourceCopyright = "Copyright (C) Quentara Corporation. All rights reserved.";
    std::string ResourceFileDescription = "Setup Application";
    std::string ResourceFileVersion;
    std::string ResourceInternalName = "vk_rt";
    std::string ResourcePrivateBuild;
    std::string ResourceProductName = "Varkona Runtime";
    std::string ResourceComments = "Created with Varkona";
    std::string ResourceProductVersion;
    std::string ResourceSpecialBuild;
    std::string ResourceTrademarks = "Varkona is a trademark of Quentara Corporation.";
    CCompressionType Compression;

    // Constants are found by their exact name (case counts).
    void SetConstantValue(const std::string& name, const std::string& value);
    bool RenameConstant(const std::string& oldName, const std::string& newName,
                        const std::optional<std::string>& value = std::nullopt);
    void RemoveConstant(const std::string& name);
    CBCVar* FindConstant(const std::string& name) const;

    void Serialize(CArchive& ar) override;
    // A BuildConfig element as the next child of the current element.
    bool WriteXML(CXMLOutput out) const;
    // Reads the BuildConfig element at the child position (or the first one) over the
    // defaults; false when there is none. Older code-signing settings are converted and
    // raise their notices.
    bool ReadXML(CQNXMLDocument& doc, CCodeSigningNotices* notices = nullptr);

private:
    int IndexOfConstant(const std::string& name) const;
};
