// Writes a whole project into its XML project file and reads it back. The serializer writes
// the file frame, the header and each section's wrapper; every record writes and reads its
// own element. One serializer serves one load or save.
#pragma once

#include "common/XMLTextWriter.h"
#include "platform/SaveTarget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CObject;
class COpenedFile;
class CQNXMLDocument;
class CXMLListRuns;
class CXMLOutput;
class CVRKDocSerializeData;

class CVRKXMLDocumentSerializer {
public:
    static constexpr const char* kProductID = "{AFB904C4-C255-4540-B97E-A75A34F1FFB0}";

    virtual ~CVRKXMLDocumentSerializer() = default;

    // Takes the parts to read or write; anything but a CVRKDocSerializeData leaves the
    // serializer uninitialized.
    void AttachData(CObject* object);
    // Builds the whole file in memory, then saves it so that a failure part-way leaves any
    // old file at the path as it was.
    // With EXPECTED, it replaces only the file EXPECTED describes and refuses by name anything
    // else at PATH (see vrk::CAtomicFile::Open); once saved, WRITTEN (when given) describes the
    // file written.
    bool SaveToFile(const std::string& path, const vrk::CSavedFile* expected = nullptr,
                    vrk::CSavedFile* written = nullptr);
    // Every text the next save writes passes through the filter (see CXMLTextWriter).
    void SetTextFilter(CXMLTextWriter::TextFilter filter) { m_textFilter = std::move(filter); }
    // Reads the project through one open of the file: what is read is one version of it, or the
    // load fails (the file written in place while it was read is refused, named).
    bool LoadFromFile(const std::string& path);

    // How the project file holds its text; a project is saved in the form it was read in.
    // Bytes is the program's own: its 8-bit text under the declaration "iso-8859-1", every byte
    // unchanged but 80-9F, which are code page 1252's characters and are written as references
    // to them ("&#8364;" for "\x80"), so that every reader reads what the program holds; names
    // keep those bytes as stored projects hold them. A file without a declaration that is not
    // UTF-8 is read in this form, its bytes unchanged. Windows1252 is the same bytes under
    // "windows-1252", but for the five bytes 1252 leaves open, which are written as references;
    // Ascii ("us-ascii") writes every byte above 127 as a reference to its character. Declared
    // is any other encoding the host's converter knows, single-byte or multi-byte, read as the
    // converter decodes its bytes and written as it encodes, a character it lacks as a reference.
    // The UTF forms hold the text converted, with the byte-order mark where the form has one. A
    // form is saved under the name the file spelled it by ("utf8", "cp1252"). Every form holds
    // every character of the text, except that a name cannot be a reference: a save of an
    // element named with a byte the form writes as a reference fails, naming it.
    enum class ETextForm { Bytes, Windows1252, Ascii, Declared, Utf8, Utf8WithMark, Utf16LE };
    struct TextForm {
        ETextForm kind = ETextForm::Bytes;
        std::string encoding; // as the file declared it; empty for the form's usual name
    };
    // The form of the last file read; the form the next save writes.
    const TextForm& GetTextForm() const { return m_textForm; }
    void SetTextForm(TextForm form) { m_textForm = std::move(form); }

    const std::string& GetErrorText() const { return m_strError; }
    // ProductVersion of the last file read; empty when it had none.
    const std::string& GetProductVersion() const { return m_strProductVersion; }
    // What the last successful read could not keep or read in full, a line each: records left
    // out of their lists, records read only in part, numbers their fields could not hold and
    // elements no reader knows. Saving the project writes it without them, so the document
    // shows them before anything can be saved.
    const std::vector<std::string>& GetProblems() const { return m_problems; }
    // Where the last save wrote a text holding a control character other than tab, line feed
    // and carriage return, a place each (see CXMLTextWriter): the file is saved as it always
    // was and this program reads it back, but other XML tools refuse it.
    const std::vector<std::string>& GetControlCharacterPlaces() const { return m_controlPlaces; }

private:
    bool WriteDocument(CXMLTextWriter& writer);
    bool WriteSections(CXMLOutput out);
    // Where runs is given, the document holds the file without its file lists, which the runs
    // give; a run that does not parse on its own sets m_bReadWhole.
    bool ReadDocument(CQNXMLDocument& doc, const CXMLListRuns* runs);
    bool WriteHeader(CXMLTextWriter& writer);
    bool ReadHeader(CQNXMLDocument& doc);
    // The unread elements of each section read in runs, by its wrapper's position.
    using UnreadInRuns = std::vector<std::pair<uint32_t, std::vector<std::string>>>;
    void NoteUnreadElements(const CQNXMLDocument& doc, const UnreadInRuns& inRuns,
                            std::vector<std::string>& problems) const;
    bool Fail(const std::string& text);
    // Reads the file opened, its form found from its mark and declaration.
    bool LoadOpened(const std::shared_ptr<const COpenedFile>& file);
    // Reads the file, whose form m_textForm gives, a run of its file lists at a time where that
    // serves; else, or when a run does not read on its own, leaves done false for the full reader.
    bool LoadByRuns(const std::shared_ptr<const COpenedFile>& file, bool& done);
    // Reads the whole file in the form m_textForm; bytes are the file's own when they were read
    // already (a file without a declaration), else empty.
    bool LoadWhole(const COpenedFile& file, std::string bytes);

    std::string m_strProductVersion;
    bool m_bInitialized = false;
    bool m_bReadWhole = false;
    CVRKDocSerializeData* m_pData = nullptr;
    CXMLTextWriter::TextFilter m_textFilter;
    std::string m_strError;
    TextForm m_textForm;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_controlPlaces;
};
