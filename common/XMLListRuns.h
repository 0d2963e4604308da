// Reads a large XML file without holding it whole: one streaming scan finds the named list
// sections among the root's children and cuts their content into runs of whole elements.
// What is left (the file with those sections emptied) is read as one small text; each run is
// read from the file on its own, so that a reader can parse it, take its records and let it go.
//
// The scan serves only plain 8-bit files with a declaration whose markup nests strictly (every
// end tag closes the element opened last, no document type, nothing ill-formed); for any other
// file Scan answers false and the caller reads the file whole, with every error the full parser
// reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CXMLListRuns {
public:
    // A piece of the file: its byte offset and length.
    struct Range {
        uint64_t offset = 0;
        uint64_t length = 0;
    };
    // A list section: its wrapper's name and the runs of its content, in file order.
    struct Section {
        std::string wrapper;
        std::vector<Range> runs;
    };

    // Scans the file for the sections of these wrapper names, each cut into runs of about
    // runBytes; false when the file is not one this reader serves, or cannot be read.
    bool Scan(const std::string& path, const std::vector<std::string>& wrappers, size_t runBytes);

    // The file without the content of the sections (their wrappers stay, empty); empty when the
    // file cannot be read again.
    std::string RemainingText() const;
    // The sections found (a wrapper the file lacks has none).
    const std::vector<Section>& Sections() const { return m_sections; }
    const Section* FindSection(const std::string& wrapper) const;
    // The text of one run; false when the file cannot be read again.
    bool ReadRun(const Range& run, std::string& text) const;

private:
    bool ReadRange(uint64_t offset, uint64_t length, std::string& out) const;

    std::string m_strPath;
    uint64_t m_nFileSize = 0;
    std::vector<Section> m_sections;
    // The content of each section, in file order: what the remaining text leaves out.
    std::vector<Range> m_cut;
};
