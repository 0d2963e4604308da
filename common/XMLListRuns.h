// Reads a large XML file without holding it whole: one streaming scan finds the named list
// sections among the root's children and cuts their content into runs that end after an end tag
// of the list's record element. What is left (the file with those sections emptied) is read as
// one small text; each run is read from the file on its own, so that a reader can parse it, take
// its records and let it go.
//
// The file's bytes may hold the text in another form: the caller then gives how. A form of fixed
// width (UTF-16LE) is decoded as it is scanned, and every offset and length is one of the text;
// a character that cannot be held stops the scan, which leaves the file to the full reader and
// its message. A form whose markup bytes are ASCII and never part of another character (UTF-8,
// the encodings a file may declare) is scanned as it lies, every offset and length one of the
// file, and each piece read is converted afterwards; a piece that cannot be is a failed read.
//
// The scan serves only plain 8-bit texts with a declaration whose markup outside the lists nests
// strictly (every end tag closes the element opened last, no document type, nothing ill-formed);
// for any other file Scan answers false and the caller reads the file whole, with every error
// the full parser reports. Inside a list the scan only searches for the cut marks (the record's
// end tag and the list's own end tag) without tokenizing, so a run is whole only when it parses
// on its own as the content of its list: a mark inside a comment, a CDATA section or an
// attribute value, or markup that does not nest, leaves a run that does not, and the reader of
// the runs then reads the file whole. Runs that all parse give exactly the whole file's
// elements: each starts where the one before ended, outside every node, at the list's level.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class COpenedFile;

// How a file read in runs holds the text: from `skip` bytes on (a byte-order mark), `unit` bytes a
// character, which decode turns into the text's byte (count characters from in to out, which may
// be in itself; false when one cannot be held). Without decode every byte is the text's, unless
// transcode is given (with unit 1): it turns the file's bytes from `from` of text on into the
// text in place, never longer, and fails where one cannot be held.
struct CXMLRunEncoding {
    uint64_t skip = 0;
    size_t unit = 1;
    std::function<bool(const char* in, size_t count, char* out)> decode;
    std::function<bool(std::string& text, size_t from)> transcode;
};

class CXMLListRuns {
public:
    // A piece of the file: its byte offset and length.
    struct Range {
        uint64_t offset = 0;
        uint64_t length = 0;
    };
    // A list section to look for: its wrapper's name and the name of its record elements.
    struct List {
        std::string wrapper;
        std::string element;
    };
    // A list section: its wrapper's name and the runs of its content, in file order.
    struct Section {
        std::string wrapper;
        std::vector<Range> runs;
    };

    using Encoding = CXMLRunEncoding;

    // Scans the file opened for these list sections among the root's children, each cut into runs
    // of about runBytes; false when the file is not one this reader serves, or cannot be read.
    // Every later read goes through the same open.
    bool Scan(std::shared_ptr<const COpenedFile> file, const std::vector<List>& lists, size_t runBytes,
              Encoding encoding = {});

    // The file without the content of the sections (their wrappers stay, empty); empty when the
    // file cannot be read again.
    std::string RemainingText() const;
    // The length of the file's text, in its characters (after a byte-order mark).
    uint64_t TextLength() const { return m_nFileSize; }
    // The sections found (a wrapper the file lacks has none).
    const std::vector<Section>& Sections() const { return m_sections; }
    const Section* FindSection(const std::string& wrapper) const;
    // The text of one run; false when the file cannot be read again.
    bool ReadRun(const Range& run, std::string& text) const;
    // The same, written over text from `at` on, text then ending where the run's text ends; the
    // room it is read into is not filled first where text has it already.
    bool ReadRunInto(const Range& run, std::string& text, size_t at) const;

    // For a file whose runs did not all read: the first problem the parser finds in the whole
    // text, in its words, each place as its byte offset in the file and its line; empty when the
    // file is well-formed. The file is read a block at a time, as Scan reads it, so its memory
    // stays that of the blocks and the open elements.
    std::string FirstProblem() const;

private:
    bool ReadRange(uint64_t offset, uint64_t length, std::string& out) const;

    std::shared_ptr<const COpenedFile> m_file;
    Encoding m_encoding;
    uint64_t m_nFileSize = 0; // in characters of the text
    std::vector<Section> m_sections;
    // The content of each section, in file order: what the remaining text leaves out.
    std::vector<Range> m_cut;
};
