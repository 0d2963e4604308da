// What package trees on screens need of the project's packages, without naming the package
// records: the project installs a source that finds a package by its ID. Without one, no
// package is found and package entries are left out of previews.
#pragma once

#include <cstdint>
#include <string>

class CVRKLanguageMap;

// A package of the project as package trees show it.
class CScreenPackage {
public:
    virtual ~CScreenPackage() = default;
    virtual int GetInstall() const = 0;
    virtual int GetEnabled() const = 0;
    // The extra space the package asks for, in KiB.
    virtual int GetAddSpace() const = 0;
    // The size of the package's files as the last build found it.
    virtual int64_t GetSizeFigure() const = 0;
    // Makes the package's texts those of the language (else its default language).
    virtual void SelectLanguage(const CVRKLanguageMap& language) = 0;
    // The text of a message of the package in the language selected; the ID when missing.
    virtual std::string GetPackageMessage(const std::string& id) const = 0;
};

class CScreenPackageSource {
public:
    virtual ~CScreenPackageSource() = default;
    // The first package of the open project whose ID is ID exactly; null when none. The
    // package stays valid while the project keeps it.
    virtual CScreenPackage* FindPackage(const std::string& id) = 0;

    // The installed source, or null.
    static CScreenPackageSource* Current();
    // Installs a source (not owned) and returns the one it replaces.
    static CScreenPackageSource* Install(CScreenPackageSource* source);
};

// The open project's package with exactly that ID, or null (also without a source).
CScreenPackage* FindProjectPackage(const std::string& id);
