// Moves the texts of numbered items (buttons, check boxes, edit fields ...) from their old
// numbers to their new ones in every language of a screen, for the property pages that
// reorder, insert or remove such items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQNXMLDocument;
class CVRKScreenBase;

class CVRKMessageDuplicator {
public:
    virtual ~CVRKMessageDuplicator() = default;

    // The document's current element holds a Languages snapshot of the screen's tables, taken
    // before the items moved; the texts are read from it, so overlapping moves never read a
    // text already overwritten. Item from[i] (0-based) moves to to[i] for the first count
    // entries; each ID format has one integer placeholder that takes the 1-based number.
    void CopyScreenMessages(CQNXMLDocument& snapshot, CVRKScreenBase* screen, int32_t count,
                            const std::vector<int32_t>& from, const std::vector<int32_t>& to,
                            const std::vector<std::string>& idFormats);
};
