#include "model/document/VRKXMLDocumentSerializer.h"

#include "builder/config/BuildConfigManager.h"
#include "common/QNXMLDocument.h"
#include "common/XMLListRuns.h"
#include "common/XMLOpenedFileText.h"
#include "common/XMLOutput.h"
#include "common/XMLTextWriter.h"
#include "model/DuringInstallingScreenData.h"
#include "model/ProjectData.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/XMLLeftOut.h"
#include "model/base/XMLReadNotes.h"
#include "model/SetupFileData.h"
#include "model/UninstallData.h"
#include "model/document/DeclaredEncoding.h"
#include "model/document/VRKDocSerializeData.h"
#include "model/base/VRKLanguageMap.h"
#include "model/VRKPackage.h"
#include "model/XMLRecordLists.h"
#include "platform/AtomicWrite.h"
#include "platform/FileDescriptor.h"
#include "platform/FileFind.h"
#include "platform/FileOperations.h"
#include "platform/HostEncoding.h"
#include "platform/HostText.h"
#include "platform/OpenedFile.h"
#include "platform/ProcessorCount.h"
#include "platform/TextCase.h"
#include "settings/GlobalIncludeLuaFile.h"


#include <algorithm>
#include <bitset>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace {

constexpr const char* kRootName = "DocumentData";
constexpr const char* kAcceptedIDs[] = {CVRKXMLDocumentSerializer::kProductID,
                                        "{C81040FA-F9D0-4DDB-AB0B-F2696E33974F}",
                                        "{70A2EE35-89A0-4c85-931E-9B04B00EB038}"};
constexpr const char* kBadFileList = "Invalid pointer to file data.";
// The text of a file list read at a time: its element table is about as large again.
constexpr size_t kRunBytes = 256 * 1024;
// Elements that the program writes and knows, and that nothing reads back.
constexpr const char* kKnownUnread[] = {"/DocumentData/ProductType", "/DocumentData/ProjectData/Launcher"};

using ETextForm = CVRKXMLDocumentSerializer::ETextForm;
using TextForm = CVRKXMLDocumentSerializer::TextForm;

// The name a file of that form declares its encoding by: the file's own spelling where it gave
// one.
std::string EncodingName(const TextForm& form) {
    if (!form.encoding.empty())
        return form.encoding;
    switch (form.kind) {
    case ETextForm::Bytes:
        return "iso-8859-1";
    case ETextForm::Windows1252:
        return "windows-1252";
    case ETextForm::Ascii:
        return "us-ascii";
    case ETextForm::Utf16LE:
        return "UTF-16";
    case ETextForm::Declared:
    case ETextForm::Utf8:
    case ETextForm::Utf8WithMark:
        break;
    }
    return "UTF-8";
}

std::string Declaration(const TextForm& form) {
    return "xml version=\"1.0\" encoding=\"" + EncodingName(form) + "\"";
}

// The form of an 8-bit file that declares this encoding (empty when its declaration names none),
// after UTF-8's byte-order mark when it has one. False with the sentence that refuses an
// encoding this program cannot read by its meaning; declared then holds any other one.
bool FormOfDeclared(const std::string& encoding, bool mark, TextForm& form, CDeclaredEncoding& declared,
                    std::string& refusal) {
    form = {ETextForm::Declared, encoding};
    const std::string named = "The file declares the encoding \"" + encoding + "\", ";
    if (AsciiEqualNoCase(encoding, "windows-1252") || AsciiEqualNoCase(encoding, "cp1252"))
        form.kind = ETextForm::Windows1252;
    else if (AsciiEqualNoCase(encoding, "us-ascii") || AsciiEqualNoCase(encoding, "ascii"))
        form.kind = ETextForm::Ascii;
    else if (AsciiEqualNoCase(encoding, "iso-8859-1"))
        form.kind = ETextForm::Bytes;
    else if (DeclaresUTF8(encoding))
        form.kind = mark ? ETextForm::Utf8WithMark : ETextForm::Utf8;
    else if (const EUnicodeForm unicode = UnicodeFormOfEncoding(encoding);
             unicode == EUnicodeForm::Utf16 || unicode == EUnicodeForm::Utf32) {
        refusal = named + (unicode == EUnicodeForm::Utf16 ? "a UTF-16" : "a UTF-32") +
                  " form, but the file starts as 8-bit text, without that form's byte-order mark or NUL bytes, so "
                  "the file is not read.";
        return false;
    } else if (unicode == EUnicodeForm::Utf7) {
        refusal = named + "UTF-7, which is not read: save it as UTF-8, or as UTF-16 little-endian with its "
                          "byte-order mark FF FE";
        return false;
    } else if (!declared.Find(encoding, refusal))
        return false;
    return true;
}

// The bytes of the text that a file of that form writes as character references: above 127 for
// ASCII; 80-9F for ISO-8859-1, whose characters there are controls where code page 1252 has
// letters and signs; the five 1252 leaves open (each the control of its own number) for 1252;
// those whose characters a declared encoding lacks.
std::bitset<256> ReferencedBytes(ETextForm form, const CDeclaredEncoding& declared) {
    if (form == ETextForm::Declared)
        return declared.Unheld();
    std::bitset<256> bytes;
    for (unsigned b = 0x80; b < 0x100; ++b)
        if (form == ETextForm::Ascii || (form == ETextForm::Bytes && b < 0xA0) ||
            (form == ETextForm::Windows1252 && b < 0xA0 && CharFromText(char(b)) == b))
            bytes.set(b);
    return bytes;
}

// The first bytes of a file, enough for its mark and its declaration.
bool ReadFileHead(const COpenedFile& file, std::string& head, std::string& reason) {
    head.resize(4096);
    const ssize_t n = file.ReadAt(head.data(), head.size(), 0);
    if (n < 0) {
        reason = std::strerror(errno);
        return false;
    }
    head.resize(size_t(n));
    return true;
}

// The byte offset in the file of the character at `at` of its text, the text read in the form
// (each character of the text is one of the file); the file is read a piece at a time.
uint64_t FileOffsetOfCharacter(const COpenedFile& file, const TextForm& form, uint64_t at) {
    switch (form.kind) {
    case ETextForm::Bytes:
    case ETextForm::Windows1252:
    case ETextForm::Ascii:
        return at;
    case ETextForm::Utf16LE:
        return 2 + 2 * at;
    case ETextForm::Utf8:
    case ETextForm::Utf8WithMark:
    case ETextForm::Declared:
        break;
    }
    uint8_t chunk[64 * 1024];
    uint64_t offset = 0;
    const ssize_t head = file.ReadAt(chunk, 3, 0);
    if (head == 3 && std::memcmp(chunk, "\xEF\xBB\xBF", 3) == 0)
        offset = 3;
    if (form.kind != ETextForm::Declared) {
        // UTF-8: the character's lead byte, the at-th byte after the mark that continues none.
        for (ssize_t n; (n = file.ReadAt(chunk, sizeof chunk, offset)) > 0; offset += uint64_t(n))
            for (ssize_t i = 0; i < n; ++i)
                if ((chunk[i] & 0xC0) != 0x80 && at-- == 0)
                    return offset + uint64_t(i);
        return offset;
    }
    CHostConversion conversion("UTF-32LE", form.encoding);
    char32_t characters[4096];
    while (at > 0 && conversion.IsOpen()) {
        const ssize_t n = file.ReadAt(chunk, sizeof chunk, offset);
        if (n <= 0)
            break;
        const char* in = reinterpret_cast<const char*>(chunk);
        size_t left = size_t(n);
        // The output has room for the characters still to pass, so the conversion stops after
        // the last of them, the input after its bytes.
        char* out = reinterpret_cast<char*>(characters);
        size_t room = size_t(std::min<uint64_t>(at, std::size(characters))) * sizeof(char32_t);
        const CHostConversion::EStop stop = conversion.Convert(in, left, out, room);
        const size_t used = size_t(n) - left;
        at -= uint64_t(out - reinterpret_cast<char*>(characters)) / sizeof(char32_t);
        offset += used;
        if (stop == CHostConversion::EStop::Invalid || (used == 0 && stop != CHostConversion::EStop::Full))
            break;
    }
    return offset;
}

// The reader's error for the text it read from the file in the form, each place in the text
// ("at offset 120", where the parser found a problem) as its byte offset in the file and its
// line. A place in the file already ("at byte offset 123", where a character is refused, with the
// text around it) stays as it is; with inText such a place is one of the text, and becomes the
// file's.
std::string ErrorAtFilePlaces(const std::string& error, const std::string& text, const COpenedFile& file,
                              const TextForm& form, bool inText = false) {
    return WithFilePlaces(error, [&](uint64_t at, bool inFile) {
        if (inFile)
            return "byte offset " + std::to_string(inText ? FileOffsetOfCharacter(file, form, at) : at);
        at = std::min<uint64_t>(at, text.size());
        const uint64_t line = 1 + uint64_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
        return FilePlaceText(FileOffsetOfCharacter(file, form, at), line);
    });
}

// Enters the root's child of that name, searching from the root's first child each time so
// that the order of the sections in the file does not matter.
bool EnterSection(CQNXMLDocument& doc, const char* name) {
    doc.ResetChildPosition();
    return doc.FindChildElement(name) && doc.EnterElement();
}

// A required section that the file lacks: the load fails with its name, never silently.
std::string MissingSection(const char* name) {
    return std::string("The project file has no ") + name + " section.";
}

template <class Record, class Write>
bool WriteList(CXMLOutput out, const char* wrapper, const CObjectList<Record>& list, Write write) {
    out.Open(wrapper);
    for (const auto& record : list)
        if (!write(*record))
            return false;
    out.Close();
    return true;
}

// A list section of the file: its wrapper, its record elements, the child that names a record
// and the children a record cannot be read without.
struct ListSection {
    const char* wrapper;
    const char* element;
    const char* nameElement;
    std::initializer_list<const char*> required;
};

// The text of the named child of the element at the child position; empty without one.
std::string RecordChildText(CQNXMLDocument& doc, const char* name, bool& found) {
    doc.EnterElement();
    doc.ResetChildPosition();
    found = doc.FindChildElement(name);
    const std::string text = found ? doc.GetChildElementText() : std::string();
    doc.LeaveElement();
    return text;
}

// A record its reader refused: its number in the list (from 1), its name and why.
struct DroppedEntry {
    size_t index = 0;
    std::string name;
    std::string why;
};

// Describes the record at the child position that its reader refused.
DroppedEntry DroppedRecord(CQNXMLDocument& doc, const ListSection& section, size_t index) {
    DroppedEntry dropped{index, {}, "it could not be read"};
    bool found = false;
    dropped.name = RecordChildText(doc, section.nameElement, found);
    for (const char* required : section.required) {
        RecordChildText(doc, required, found);
        if (!found) {
            dropped.why = std::string("it has no ") + required;
            break;
        }
    }
    return dropped;
}

// The problem line of a dropped record, numbered after the given count of records before it.
void NoteDropped(const ListSection& section, const DroppedEntry& dropped, size_t before, XMLReadProblems& problems) {
    problems.push_back(DroppedRecordText(section.element, before + dropped.index, dropped.name, section.wrapper,
                                         dropped.why));
}

// Reads the records of the list section the document stands in (from its child position on),
// index counting them: each record read goes to keep; one that cannot be read is described in
// dropped, its element counts as seen, and the next one is read.
template <class Record, class Read, class Keep>
void ReadRecords(CQNXMLDocument& doc, const ListSection& section, size_t& index, Read read, Keep keep,
                 std::vector<DroppedEntry>& dropped) {
    while (doc.FindChildElement(section.element)) {
        ++index;
        // A reader that refuses its element may leave the document anywhere inside it.
        const uint32_t parent = doc.GetParentPosition(), current = doc.GetPosition(),
                       child = doc.GetChildPosition();
        auto record = std::make_unique<Record>();
        if (read(doc, *record)) {
            keep(std::move(record));
            continue;
        }
        doc.SetPositions(parent, current, child);
        dropped.push_back(DroppedRecord(doc, section, index));
        doc.SetPositions(parent, current, child);
        MarkLeftOutElement(doc, child);
    }
}

// Reads the records of a list section into an emptied list.
template <class Record, class Read>
void ReadList(CQNXMLDocument& doc, const ListSection& section, CObjectList<Record>& list,
              XMLReadProblems& problems, Read read) {
    list.RemoveAll();
    if (!EnterSection(doc, section.wrapper))
        return;
    size_t index = 0;
    std::vector<DroppedEntry> dropped;
    ReadRecords<Record>(
        doc, section, index, read, [&](std::unique_ptr<Record> record) { list.AddTail(record.release()); }, dropped);
    doc.LeaveElement();
    for (const DroppedEntry& entry : dropped)
        NoteDropped(section, entry, 0, problems);
}

bool IsKnownUnread(const std::string& path) {
    for (const char* unread : kKnownUnread)
        if (path == unread)
            return true;
    return false;
}

std::string UnreadElementText(const std::string& path) {
    return path + " is not read by this program; the next save leaves it out.";
}

// Reads the runs of a list section from the file, parses each as a document of its own and
// has its records filled, on as many threads as the process may keep busy (a few at most): each
// thread takes the next run, parses it and fills it, so that both the parsing and the filling
// are shared. Only the element paths of a run depend on the runs before it (a record's place
// among the siblings of its name), so a parsed run waits for the runs before it to be parsed,
// never for them to be filled; every thread holds one run at a time.
class CRunFiller {
public:
    // Fills the parsed run of that number, standing in its list's wrapper.
    using Fill = std::function<void(size_t run, CQNXMLDocument& doc)>;

    CRunFiller(const CXMLListRuns& file, const std::vector<CXMLListRuns::Range>& runs, const char* wrapper)
        : m_file(file), m_runs(runs), m_wrapper(wrapper),
          m_open(std::string("<") + kRootName + "><" + wrapper + ">"),
          m_close(std::string("</") + wrapper + "></" + kRootName + ">"), m_counts(runs.size()),
          m_parsed(runs.size(), 0), m_before(runs.size()) {}
    CRunFiller(const CRunFiller&) = delete;
    CRunFiller& operator=(const CRunFiller&) = delete;

    // Fills every run once; false when a run cannot be read or does not parse on its own (the
    // runs after it may then be left unfilled). What else went wrong on any thread (memory
    // running out) is thrown here.
    bool FillAll(const Fill& fill) {
        const size_t threads = std::min({size_t(AllowedProcessorCount()), kMaxThreads, m_runs.size()});
        {
            std::vector<std::jthread> helpers;
            for (size_t t = 1; t < threads; ++t)
                helpers.emplace_back([&] { Work(fill); });
            Work(fill);
        }
        if (m_error)
            std::rethrow_exception(m_error);
        return !m_failed;
    }

private:
    using SiblingCounts = std::map<std::string, int, std::less<>>;
    static constexpr size_t kMaxThreads = 4;

    void Work(const Fill& fill) {
        try {
            // One document and one text buffer for all the runs of this thread: its element table
            // and the buffers are made once.
            CQNXMLDocument run;
            std::string text;
            for (;;) {
                size_t i = 0;
                {
                    std::lock_guard lock(m_mutex);
                    if (m_failed || m_claimed == m_runs.size())
                        return;
                    i = m_claimed++;
                }
                if (!Parse(i, run, text)) {
                    Stop(nullptr);
                    return;
                }
                run.TrackVisits();
                run.ResetToTop();
                run.FindElement(kRootName);
                EnterSection(run, m_wrapper);
                const uint32_t wrapper = run.GetPosition();
                SiblingCounts counts;
                for (uint32_t child = run.ElementAt(wrapper).iElemChild; child; child = run.ElementAt(child).iElemNext) {
                    const std::string_view name = run.GetElementNameViewAt(child);
                    if (const auto found = counts.find(name); found != counts.end())
                        ++found->second;
                    else
                        counts.emplace(name, 1);
                }
                SiblingCounts before;
                {
                    std::unique_lock lock(m_mutex);
                    m_counts[i] = std::move(counts);
                    m_parsed[i] = 1;
                    // The counts before each run, as far as the runs are parsed without a gap.
                    for (; m_known < m_runs.size() && m_parsed[m_known - 1]; ++m_known) {
                        m_before[m_known] = m_before[m_known - 1];
                        for (const auto& [name, count] : m_counts[m_known - 1])
                            m_before[m_known][name] += count;
                    }
                    m_changed.notify_all();
                    m_changed.wait(lock, [&] { return m_failed || m_known > i; });
                    if (m_failed)
                        return;
                    before = m_before[i];
                }
                run.SetSiblingsBeforeRun(wrapper, std::move(before));
                fill(i, run);
            }
        } catch (...) {
            Stop(std::current_exception());
        }
    }

    // Ends the work of every thread: a run did not parse (no error), or error was thrown.
    void Stop(std::exception_ptr error) {
        {
            std::lock_guard lock(m_mutex);
            m_failed = true;
            if (error && !m_error)
                m_error = error;
        }
        m_changed.notify_all();
    }

    // The run's text is read straight between its frame and parsed where it lies. text is the
    // thread's buffer: it holds the run before last, so growing it to this run's size fills only
    // what that run lacked, and the file's bytes are read over the rest unfilled.
    bool Parse(size_t i, CQNXMLDocument& doc, std::string& text) const {
        if (text.size() < m_open.size())
            text.resize(m_open.size());
        m_open.copy(text.data(), m_open.size());
        if (!m_file.ReadRunInto(m_runs[i], text, m_open.size()))
            return false;
        text += m_close;
        // A reference to a character the text cannot hold is refused by the whole file's reader.
        size_t referenceLength = 0;
        char32_t character = 0;
        return FindUnheldReference(text, referenceLength, character) == std::string::npos && doc.SwapDocument(text) &&
               doc.IsWellFormed();
    }

    const CXMLListRuns& m_file;
    const std::vector<CXMLListRuns::Range>& m_runs;
    const char* const m_wrapper;
    const std::string m_open, m_close;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_claimed = 0;                // runs taken by a thread
    std::vector<SiblingCounts> m_counts; // of each parsed run: its wrapper's children by name
    std::vector<uint8_t> m_parsed;
    std::vector<SiblingCounts> m_before; // the same of all runs before, up to m_known
    size_t m_known = 1;                  // the first run has none before it
    bool m_failed = false;
    std::exception_ptr m_error;
};

// What filling one run gave, with the records numbered from the run's first.
template <class Record>
struct FilledRun {
    std::vector<std::unique_ptr<Record>> records;
    size_t found = 0; // record elements, read or dropped
    std::vector<DroppedEntry> dropped;
    std::vector<std::string> notes;
    std::vector<std::string> unread;
};

// Reads a list section whose content the file holds in runs, so that a large list never lies in
// memory as text and element table at once. Elements of a run that no reader visits are
// described in unread. The records, their numbers and what is said of them come out as one
// reader going through the list in order would give them. False when a run does not parse
// cleanly on its own: the file is then read whole.
template <class Record, class Read>
bool ReadListRuns(CQNXMLDocument& doc, const CXMLListRuns& file, const ListSection& section,
                  CObjectList<Record>& list, XMLReadProblems& problems, std::vector<std::string>& unread,
                  Read read) {
    list.RemoveAll();
    if (!EnterSection(doc, section.wrapper))
        return true;
    doc.LeaveElement();
    const CXMLListRuns::Section* runs = file.FindSection(section.wrapper);
    if (!runs)
        return true;
    std::vector<FilledRun<Record>> filled(runs->runs.size());
    CRunFiller filler(file, runs->runs, section.wrapper);
    const bool parsed = filler.FillAll([&](size_t i, CQNXMLDocument& run) {
        FilledRun<Record>& out = filled[i];
        // The numbers this run's fields could not hold, on whichever thread fills it.
        CXMLReadNotes notes;
        ReadRecords<Record>(
            run, section, out.found, read, [&](std::unique_ptr<Record> record) { out.records.push_back(std::move(record)); },
            out.dropped);
        out.notes = notes.Notes();
        for (const uint32_t pos : run.UnvisitedElements()) {
            std::string path = run.GetElementPath(pos);
            if (!IsKnownUnread(path))
                out.unread.push_back(UnreadElementText(path));
        }
    });
    if (!parsed)
        return false;
    CXMLReadNotes* const readNotes = CXMLReadNotes::Current();
    size_t before = 0;
    for (FilledRun<Record>& run : filled) {
        for (std::unique_ptr<Record>& record : run.records)
            list.AddTail(record.release());
        for (const DroppedEntry& dropped : run.dropped)
            NoteDropped(section, dropped, before, problems);
        before += run.found;
        if (readNotes)
            for (std::string& note : run.notes)
                readNotes->Add(std::move(note));
        unread.insert(unread.end(), std::make_move_iterator(run.unread.begin()), std::make_move_iterator(run.unread.end()));
    }
    return true;
}

} // namespace

void CVRKXMLDocumentSerializer::AttachData(CObject* object) {
    m_pData = nullptr;
    m_bInitialized = false;
    m_strError.clear();
    if (object && object->GetRuntimeClass() == &CVRKDocSerializeData::classInfo) {
        m_pData = static_cast<CVRKDocSerializeData*>(object);
        m_bInitialized = true;
    }
}

bool CVRKXMLDocumentSerializer::Fail(const std::string& text) {
    m_strError = text;
    return false;
}

bool CVRKXMLDocumentSerializer::SaveToFile(const std::string& path, const vrk::CSavedFile* expected,
                                           vrk::CSavedFile* written) {
    if (path.empty())
        return Fail("Filename cannot be empty.");
    // The text goes to a temporary file as it is written (a large project is never held whole)
    // and replaces the old file only once it is complete, so a failed save leaves the old
    // project as it was, mode included. The new file takes the old one's permission bits; a
    // read-only project is replaced like any other and its owner may write it afterwards. The
    // text goes out in the form the project was read in.
    CDeclaredEncoding declared;
    std::string refusal;
    const ETextForm form = m_textForm.kind;
    if (form == ETextForm::Declared && !declared.Find(m_textForm.encoding, refusal))
        return Fail("The project cannot be saved in the encoding it was opened in. " + refusal);
    vrk::CAtomicFile file;
    int err = file.Open(path, expected);
    // A file saved over a read-only one is the user's to change again.
    file.MakeOwnerWritable();
    if (!err && form == ETextForm::Utf8WithMark)
        err = file.Write("\xEF\xBB\xBF");
    if (!err && form == ETextForm::Utf16LE)
        err = file.Write("\xFF\xFE");
    if (!err) {
        // Each byte of the text is one character, so pieces convert on their own.
        std::string encoded;
        CXMLTextWriter writer([&file, &declared, &encoded, form](std::string_view piece) {
            if (form == ETextForm::Utf16LE) {
                encoded.clear();
                AppendTextAsUTF16LE(piece, encoded);
                return file.Write(encoded) == 0;
            }
            if (form == ETextForm::Utf8 || form == ETextForm::Utf8WithMark)
                return file.Write(ANSIToUTF8(piece)) == 0;
            if (form == ETextForm::Declared) {
                encoded.clear();
                declared.Encode(piece, encoded);
                return file.Write(encoded) == 0;
            }
            return file.Write(piece) == 0;
        });
        // Stored projects hold 1252's bytes in names: they keep them.
        writer.SetReferencedBytes(ReferencedBytes(form, declared), form != ETextForm::Bytes);
        writer.SetTextFilter(m_textFilter);
        const bool written = WriteDocument(writer);
        if (!writer.GetUnwritableName().empty())
            return Fail("The project cannot be saved in the encoding it was opened in, " + EncodingName(m_textForm) +
                        ": " + writer.GetUnwritableName() +
                        ", which that encoding can write only as a character reference, and a name cannot be "
                        "one. Nothing was saved.");
        if (!written)
            return false;
        writer.Finish();
        err = file.Commit();
        m_controlPlaces = writer.GetControlCharacterPlaces();
    }
    if (err && !file.Refusal().empty())
        return Fail("XML save to file failed.\r\n" + file.Refusal());
    if (err && !file.RefusingFolder().empty())
        return Fail("XML save to file failed.\r\n" + path + ": the folder " +
                    file.RefusingFolder() + " refuses the replacement of the file (" +
                    std::strerror(err) + ")");
    if (err)
        return Fail("XML save to file failed.\r\n" + path + ": " + std::strerror(err));
    if (written)
        *written = file.Written();
    return true;
}

bool CVRKXMLDocumentSerializer::LoadFromFile(const std::string& path) {
    m_textForm = {};
    if (path.empty())
        return Fail("Filename cannot be empty.");
    // The file is found whatever the letter case of its name, and read under its real name.
    const std::string real = ResolveCase(path);
    if (!FileExists(real))
        return Fail("File not found.");
    // What a killed save of this project left beside it goes now that it is opened again.
    vrk::RemoveAbandonedSaves(real);
    // The project is read through one open, from its first byte to its last, so that what is read
    // is one version of it: another program's save that renames a new file over it leaves this
    // open reading the old one; one that writes it in place is seen, and what was read refused.
    auto file = std::make_shared<COpenedFile>();
    std::string reason;
    if (!file->Open(real, reason))
        return Fail("Invalid XML file.\r\n" + real + ": " + reason);
    const bool read = LoadOpened(file);
    if (!file->IsUnchanged())
        return Fail(file->ChangedWhileReadText());
    return read;
}

bool CVRKXMLDocumentSerializer::LoadOpened(const std::shared_ptr<const COpenedFile>& file) {
    const std::string& real = file->Path();
    std::string reason;
    // The form comes from the mark and the declaration, as every XML reader takes it.
    std::string head;
    if (!ReadFileHead(*file, head, reason))
        return Fail("Invalid XML file.\r\n" + real + ": " + reason);
    std::string bytes;
    if (!UnreadUnicodeForm(head).empty()) {
        // A Unicode form not read: the full reader refuses it, naming it.
        m_textForm.kind = ETextForm::Utf8;
        return LoadWhole(*file, std::string());
    }
    if (head.starts_with("\xFF\xFE")) {
        m_textForm.kind = ETextForm::Utf16LE;
        // The declaration keeps its spelling where it names a UTF-16 form.
        std::string declaration;
        for (size_t i = 2; i + 1 < std::min(head.size(), kXMLDeclarationBound) && head[i + 1] == '\0' && uint8_t(head[i]) < 0x80;
             i += 2)
            declaration += head[i];
        bool declared = false;
        std::string encoding;
        if (!ReadXMLDeclaration(declaration, declared, encoding, reason))
            return Fail("Invalid XML file.\r\n" + real + ": " + reason);
        if (UnicodeFormOfEncoding(encoding) == EUnicodeForm::Utf16)
            m_textForm.encoding = encoding;
    } else {
        const bool mark = head.starts_with("\xEF\xBB\xBF");
        std::string_view text = std::string_view(head).substr(mark ? 3 : 0);
        // ISO-2022-KR announces itself before the declaration, and shifts between character
        // sets with bytes that are ASCII's controls: read as UTF-8 its Korean would be those.
        constexpr std::string_view kIso2022KrAnnouncement = "\x1B$)C";
        const bool announced = text.starts_with(kIso2022KrAnnouncement);
        if (announced)
            text.remove_prefix(kIso2022KrAnnouncement.size());
        bool declared = false;
        std::string encoding;
        if (!ReadXMLDeclaration(text, declared, encoding, reason))
            return Fail("Invalid XML file.\r\n" + real + ": " + reason);
        if (announced)
            return Fail("Invalid XML file.\r\n" + real + ": " +
                        (encoding.empty() ? std::string("The file starts with ESC $ ) C, which announces ISO-2022-KR")
                                          : "The file declares the encoding \"" + encoding + "\"") +
                        ", which shifts between character sets, so the file is not read.");
        if (declared) {
            CDeclaredEncoding declaredEncoding;
            if (!FormOfDeclared(encoding, mark, m_textForm, declaredEncoding, reason))
                return Fail("Invalid XML file.\r\n" + real + ": " + reason);
        } else if (mark) {
            m_textForm.kind = ETextForm::Utf8WithMark;
        } else {
            // Without a declaration XML is UTF-8; a file that is not is the program's own text,
            // whose bytes are taken unchanged.
            if (!file->ReadRest(0, bytes, reason))
                return Fail("Invalid XML file.\r\n" + real + ": " + reason);
            m_textForm.kind = IsWellFormedUtf8(bytes) ? ETextForm::Utf8 : ETextForm::Bytes;
            if (m_textForm.kind == ETextForm::Utf8)
                bytes.clear();
            else
                return LoadWhole(*file, std::move(bytes));
        }
    }
    bool done = false;
    const bool read = LoadByRuns(file, done);
    return done ? read : LoadWhole(*file, std::string());
}

bool CVRKXMLDocumentSerializer::LoadByRuns(const std::shared_ptr<const COpenedFile>& file, bool& done) {
    done = false;
    const std::string& path = file->Path();
    // A plain file is read in pieces: its file lists a run at a time.
    CDeclaredEncoding declared;
    std::string refusal;
    CXMLListRuns::Encoding encoding;
    switch (m_textForm.kind) {
    case ETextForm::Bytes:
    case ETextForm::Windows1252:
    case ETextForm::Ascii:
        break;
    case ETextForm::Declared:
        if (!declared.Find(m_textForm.encoding, refusal))
            return false;
        encoding.transcode = [&declared](std::string& text, size_t from) { return declared.Decode(text, from); };
        break;
    case ETextForm::Utf16LE:
        encoding = {2, 2, UTF16LEToText, {}};
        break;
    case ETextForm::Utf8:
    case ETextForm::Utf8WithMark:
        encoding.skip = m_textForm.kind == ETextForm::Utf8WithMark ? 3 : 0;
        encoding.transcode = [](std::string& text, size_t from) {
            std::string message;
            return UTF8ToTextInPlace(text, from, 0, message);
        };
        break;
    }
    CXMLListRuns runs;
    // A file that does not parse is refused with its first problem, found a block at a time:
    // read whole, a large file would take several times the memory of its good load for it.
    // It is told as the whole file's reader tells it, after what that reader says of the file.
    auto refuseIllFormed = [&] {
        const std::string problem = runs.FirstProblem();
        done = !problem.empty();
        if (!done)
            return false;
        std::string summary;
        if (m_textForm.kind != ETextForm::Declared) {
            uint32_t flags = 0;
            if (m_textForm.kind == ETextForm::Utf16LE)
                flags = CQNXMLDocument::MDF_UTF16LEFILE;
            else if (m_textForm.kind == ETextForm::Utf8WithMark)
                flags = CQNXMLDocument::MDF_UTF8PREAMBLE;
            summary = XMLFileReadSummary(flags, size_t(runs.TextLength()), size_t(runs.TextLength())) + ", ";
        }
        return Fail("Invalid XML file.\r\n" + path + ": " + summary + problem);
    };
    if (!runs.Scan(file, {{"ArchiveFiles", "FileData"}, {"ExternalFiles", "FileData"}}, kRunBytes, std::move(encoding)))
        return false;
    CQNXMLDocument rest;
    std::string remaining = runs.RemainingText();
    size_t referenceLength = 0;
    char32_t character = 0;
    // A reference to a character the text cannot hold is refused by the whole file's reader.
    if (FindUnheldReference(remaining, referenceLength, character) != std::string::npos)
        return false;
    if (!rest.SetDocument(std::move(remaining)) || !rest.IsWellFormed())
        return refuseIllFormed();
    rest.ResetToTop();
    if (!rest.FindNextNode(CQNXMLDocument::MNT_PROCESSING_INSTRUCTION))
        return false;
    rest.ResetToTop();
    const bool read = ReadDocument(rest, &runs);
    if (m_bReadWhole)
        return refuseIllFormed();
    done = true;
    return read;
}

bool CVRKXMLDocumentSerializer::LoadWhole(const COpenedFile& file, std::string bytes) {
    const std::string& path = file.Path();
    CQNXMLDocument doc;
    std::string message;
    if (m_textForm.kind == ETextForm::Declared || !bytes.empty()) {
        // The converter's meaning of a declared encoding, or the program's own bytes unchanged.
        size_t mark = 0;
        if (bytes.empty() && !file.ReadRest(0, bytes, message))
            return Fail("Invalid XML file.\r\n" + path + ": " + message);
        if (m_textForm.kind == ETextForm::Declared) {
            CDeclaredEncoding declared;
            mark = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
            bytes.erase(0, mark);
            if (!declared.Find(m_textForm.encoding, message) || !declared.Decode(bytes, mark, message))
                return Fail("Invalid XML file.\r\n" + path + ": " + message);
        }
        // Its places are the text's, which are the file's only where each character is a byte.
        if (RefusesUnheldReference(bytes, 0, 1, false, message))
            return Fail("Invalid XML file.\r\n" + path + ": " +
                        ErrorAtFilePlaces(message, bytes, file, m_textForm, true));
        if (!doc.SetDocument(std::move(bytes)) || !doc.IsWellFormed())
            return Fail("Invalid XML file.\r\n" + path + ": " +
                        ErrorAtFilePlaces(doc.GetError(), doc.GetDoc(), file, m_textForm));
    } else {
        // The file's mark and form as the XML document reads a file, through this open.
        std::string text, summary;
        uint32_t flags = 0;
        if (!ReadXMLTextOfOpenedFile(file, text, summary, flags))
            return Fail("Invalid XML file.\r\n" + path + ": " + ErrorAtFilePlaces(summary, std::string(), file, m_textForm));
        doc.SetDocFlags(flags);
        if (!doc.SwapDocument(text) || !doc.IsWellFormed())
            return Fail("Invalid XML file.\r\n" + path + ": " +
                        ErrorAtFilePlaces(doc.GetError().empty() ? summary : summary + ", " + doc.GetError(),
                                          doc.GetDoc(), file, m_textForm));
    }
    doc.ResetToTop();
    return ReadDocument(doc, nullptr);
}

void CVRKXMLDocumentSerializer::NoteUnreadElements(const CQNXMLDocument& doc, const UnreadInRuns& inRuns,
                                                   XMLReadProblems& problems) const {
    // The elements of a section read in runs come in the document's order, where its
    // wrapper stands.
    std::vector<std::pair<uint32_t, const std::vector<std::string>*>> sections;
    for (const auto& [wrapper, unread] : inRuns)
        sections.emplace_back(wrapper, &unread);
    std::sort(sections.begin(), sections.end());
    auto section = sections.begin();
    auto notePrecedingRuns = [&](uint32_t pos) {
        for (; section != sections.end() && section->first < pos; ++section)
            problems.insert(problems.end(), section->second->begin(), section->second->end());
    };
    for (const uint32_t pos : doc.UnvisitedElements()) {
        notePrecedingRuns(pos);
        const std::string path = doc.GetElementPath(pos);
        if (!IsKnownUnread(path))
            problems.push_back(UnreadElementText(path));
    }
    notePrecedingRuns(UINT32_MAX);
}

bool CVRKXMLDocumentSerializer::WriteHeader(CXMLTextWriter& writer) {
    const bool ok = writer.AddChildElement("ProductID", kProductID) &&
                    writer.AddChildElement("ProductVersion", m_pData->m_strProgramVersion) &&
                    writer.AddChildElement("ProductType", "");
    return ok || Fail("Failed to add main document headers.");
}

// The file is written in one pass, in order.
bool CVRKXMLDocumentSerializer::WriteDocument(CXMLTextWriter& writer) {
    if (!m_bInitialized || !m_pData)
        return Fail("Class has not been initialized");
    if (!writer.AddProcessingInstruction(Declaration(m_textForm)) || !writer.AddRootElement(kRootName))
        return Fail("Failed to create empty XML document.");
    if (!WriteHeader(writer))
        return false;
    return WriteSections(writer);
}

bool CVRKXMLDocumentSerializer::WriteSections(CXMLOutput out) {
    CVRKDocSerializeData& d = *m_pData;
    if (!d.m_pArchiveFiles)
        return Fail(kBadFileList);
    auto writeFile = [&](const CSetupFileData& file) { return file.WriteXML(out); };
    if (!WriteList(out, "ArchiveFiles", *d.m_pArchiveFiles, writeFile))
        return false;
    if (!d.m_pExternalFiles)
        return Fail(kBadFileList);
    if (!WriteList(out, "ExternalFiles", *d.m_pExternalFiles, writeFile))
        return false;
    if (!d.m_pBeforeScreens)
        return Fail("Invalid screen list pointer.");
    WriteXMLScreenList(out, *d.m_pBeforeScreens, "BeforeInstallingScreens");
    if (!d.m_pDuringScreens)
        return Fail("Invalid during install screens list pointer.");
    if (!d.m_pDuringScreens->WriteXML(out))
        return false;
    if (!d.m_pAfterScreens)
        return Fail("Invalid screen list pointer.");
    WriteXMLScreenList(out, *d.m_pAfterScreens, "AfterInstallingScreens");
    if (!d.m_pPackages)
        return Fail("Invalid package list pointer.");
    if (!WriteList(out, "Packages", *d.m_pPackages, [&](const CVRKPackage& package) { return package.WriteXML(out); }))
        return false;
    if (!d.m_pUninstallData)
        return Fail("Invalid uninstall data pointer.");
    if (!d.m_pUninstallData->WriteXML(out))
        return false;
    if (!d.m_pProjectData)
        return Fail("Invalid project data pointer.");
    if (!d.m_pProjectData->WriteXML(out))
        return false;
    if (!d.m_pLanguages)
        return Fail("Invalid language list pointer.");
    if (!WriteList(out, "LangSettings", *d.m_pLanguages,
                   [&](const CVRKLanguageMap& language) { return language.WriteXML(out); }))
        return false;
    if (!d.m_pSessionVars)
        return Fail("Invalid session var manager pointer.");
    if (!d.m_pSessionVars->WriteXML(out))
        return false;
    if (!d.m_pBuildConfigs)
        return Fail("Invalid build config manager pointer.");
    if (!d.m_pBuildConfigs->WriteXML(out))
        return false;
    if (!d.m_pIncludes)
        return Fail("Invalid includes list pointer.");
    return WriteList(out, "GlobalScriptIncludes", d.m_pIncludes->GetFiles(),
                     [&](const CGlobalIncludeLuaFile& include) { return include.WriteXML(out) != 0; });
}

bool CVRKXMLDocumentSerializer::ReadHeader(CQNXMLDocument& doc) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement("ProductID"))
        return Fail("Failed to find ProductID tag.");
    const std::string id = doc.GetChildElementText();
    bool known = false;
    for (const char* accepted : kAcceptedIDs)
        known = known || id == accepted;
    if (!known)
        return Fail("Not a Varkona 9 project file.");
    m_strProductVersion.clear();
    doc.ResetChildPosition();
    if (doc.FindChildElement("ProductVersion"))
        m_strProductVersion = doc.GetChildElementText();
    return true;
}

bool CVRKXMLDocumentSerializer::ReadDocument(CQNXMLDocument& doc, const CXMLListRuns* runs) {
    m_problems.clear();
    m_bReadWhole = false;
    if (!m_bInitialized || !m_pData)
        return Fail("Class has not been initialized");
    doc.TrackVisits();
    doc.ResetToTop();
    if (!doc.FindElement(kRootName))
        return Fail("Failed to find main document element.");
    if (!ReadHeader(doc))
        return false;

    CVRKDocSerializeData& d = *m_pData;
    if (!d.m_pProjectData)
        return Fail("Invalid project data pointer.");
    XMLReadProblems problems;
    // What the readers keep other than the file says, and the elements none of them reads, are
    // lost at the next save: both are noted while the sections are read.
    CXMLReadNotes notes;
    const std::string version = m_strProductVersion;
    if (!d.m_pProjectData->ReadXML(doc, {version, d.m_pInstalledPlugins, &problems}))
        return Fail(problems.empty() ? "Failed to read the project data." : problems.back());
    doc.ResetToTop();
    doc.FindElement(kRootName);

    if (!d.m_pArchiveFiles || !d.m_pExternalFiles)
        return Fail(kBadFileList);
    auto readFile = [&](CQNXMLDocument& from, CSetupFileData& file) { return file.ReadXML(from, version); };
    UnreadInRuns unreadInRuns;
    for (const auto& [wrapper, list] : {std::pair{"ArchiveFiles", d.m_pArchiveFiles}, {"ExternalFiles", d.m_pExternalFiles}}) {
        const ListSection section{wrapper, "FileData", "FileName", {}};
        if (!runs) {
            ReadList(doc, section, *list, problems, readFile);
            continue;
        }
        std::vector<std::string> unread;
        if (!ReadListRuns(doc, *runs, section, *list, problems, unread, readFile)) {
            m_bReadWhole = true;
            return false;
        }
        doc.ResetChildPosition();
        if (doc.FindChildElement(wrapper))
            unreadInRuns.emplace_back(doc.GetChildPosition(), std::move(unread));
    }

    // A screen list holding a screen type this program cannot make is refused whole: dropping
    // the screen would lose it at the next save.
    if (!d.m_pBeforeScreens || !d.m_pAfterScreens)
        return Fail("Invalid screen list pointer.");
    if (!ReadXMLScreenList(doc, *d.m_pBeforeScreens, "BeforeInstallingScreens", false, &problems))
        return Fail(problems.back());
    if (!d.m_pDuringScreens)
        return Fail("Invalid during install screens list pointer.");
    d.m_pDuringScreens->Reset();
    doc.ResetChildPosition();
    if (!d.m_pDuringScreens->ReadXML(doc, &problems))
        return Fail(d.m_pDuringScreens->GetErrorText());
    if (!ReadXMLScreenList(doc, *d.m_pAfterScreens, "AfterInstallingScreens", false, &problems))
        return Fail(problems.back());

    if (!d.m_pPackages)
        return Fail("Invalid package list pointer.");
    ReadList(doc, {"Packages", "Package", "ID", {"ID"}}, *d.m_pPackages, problems,
             [&](CQNXMLDocument&, CVRKPackage& package) { return package.ReadXML(doc); });

    if (!d.m_pUninstallData)
        return Fail("Invalid uninstall data pointer.");
    if (!d.m_pUninstallData->ReadXML(doc, &problems))
        return Fail(problems.empty() ? "Failed to read the uninstall data." : problems.back());

    if (!d.m_pLanguages)
        return Fail("Invalid language list pointer.");
    ReadList(doc, {"LangSettings", "Language", "Name", {"Name", "Primary"}}, *d.m_pLanguages, problems,
             [&](CQNXMLDocument&, CVRKLanguageMap& language) { return language.ReadXML(doc); });

    if (!d.m_pSessionVars)
        return Fail("Invalid session var manager pointer.");
    doc.ResetChildPosition();
    if (!d.m_pSessionVars->ReadXML(doc, true))
        return Fail(MissingSection("VRK7SessionVars"));
    d.m_pSessionVars->SetDesignTimeValues();

    if (!d.m_pBuildConfigs)
        return Fail("Invalid build config manager pointer.");
    doc.ResetChildPosition();
    if (!d.m_pBuildConfigs->ReadXML(doc, d.m_pCodeSigningNotices))
        return Fail(MissingSection("BuildConfigurations"));

    if (!d.m_pIncludes)
        return Fail("Invalid includes list pointer.");
    ReadList(doc, {"GlobalScriptIncludes", "GlobalIncludeScriptFile", "Filename", {}}, d.m_pIncludes->GetFiles(),
             problems, [&](CQNXMLDocument&, CGlobalIncludeLuaFile& include) { return include.ReadXML(doc) != 0; });
    problems.insert(problems.end(), notes.Notes().begin(), notes.Notes().end());
    NoteUnreadElements(doc, unreadInRuns, problems);
    m_problems = std::move(problems);
    return true;
}
