// Finds the font file the platform would use for a requested face, through fontconfig: the
// same substitution a text renderer applies, so an uninstalled face gives the file of the font
// that stands in for it.
#pragma once

#include "platform/PrivateFolder.h"

#include <cstdint>
#include <string>
#include <vector>

struct FontFileMatch {
    std::string path;
    // Face index inside a font collection file.
    int index = 0;
    // The family of the font found (not necessarily the one asked for).
    std::string family;
};

class CFontFileSource {
public:
    // Every font the platform offers.
    CFontFileSource();
    // Only the fonts of one folder (no substitution rules), as tests and private font sets need.
    // fontconfig's cache of that folder goes to a folder of the object's own in the temporary
    // folder, gone with the object.
    explicit CFontFileSource(const std::string& folder);
    ~CFontFileSource();
    CFontFileSource(const CFontFileSource&) = delete;
    CFontFileSource& operator=(const CFontFileSource&) = delete;

    // The file of the font matching a face name, a weight (400 normal, 700 bold), an italic
    // flag and a character-set code; false when no font is found at all.
    bool Match(const std::string& face, int weight, bool italic, uint8_t charSet,
               FontFileMatch& match) const;

private:
    void* m_config = nullptr;
    CPrivateFolder m_cache;
};

// The embedding permissions of an outline font file (TrueType or OpenType, or one face of a
// collection): false when the file has no outline font tables. A font without an OS/2 table
// is installable (fsType 0).
bool ReadFontEmbeddingType(const std::vector<uint8_t>& file, int index, uint16_t& fsType);
// Whether the permissions forbid embedding: the restricted-licence level is the only one set.
bool IsNonEmbeddable(uint16_t fsType);
