// What a caller hands to a build: the open project's build configuration to build. The caller
// keeps the configuration's snapshot (CBuildConfigSnapshot) around the build, because the
// build changes the configuration in place.
#pragma once

class CBuildConfig;

class CVRK7BuildSettings {
public:
    // The configuration of the open document to build (not owned); null until the caller sets it.
    CBuildConfig* m_pBuildConfig = nullptr;
};
