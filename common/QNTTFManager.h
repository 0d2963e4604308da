// Collects the fonts that a setup's screens use, each face once, with its whole font file,
// leaving out excluded faces and fonts whose licence forbids embedding.
#pragma once

#include "common/FontFileSource.h"
#include "common/QNTTFInfo.h"
#include "platform/ObjectList.h"

#include <memory>
#include <string>
#include <vector>

class CQNTTFManager {
public:
    CQNTTFManager();
    virtual ~CQNTTFManager();
    CQNTTFManager(const CQNTTFManager&) = delete;
    CQNTTFManager& operator=(const CQNTTFManager&) = delete;

    // Deletes every font and empties the excluded list.
    void RemoveAll();
    // Adds the font for the requested face, weight, italic flag and character set (the other
    // fields of the request are not used); true when a new font was added. A non-embeddable
    // font is refused with a message box.
    bool AddFont(const CQNTTFInfo& requested);
    // The font list in the object-list archive form (loading replaces the list); the
    // excluded list is not stored.
    void Serialize(CArchive& ar);

    // Where font files are looked up (every font of the platform unless replaced).
    void SetFontSource(std::shared_ptr<const CFontFileSource> source) {
        m_source = std::move(source);
    }

    std::vector<std::string> m_excludedFonts;
    CObjectList<CQNTTFInfo> m_fonts;

private:
    std::shared_ptr<const CFontFileSource> m_source;
};
