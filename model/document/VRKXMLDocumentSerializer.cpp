#include "model/document/VRKXMLDocumentSerializer.h"

#include "builder/config/BuildConfigManager.h"
#include "common/QNXMLDocument.h"
#include "common/XMLListRuns.h"
#include "common/XMLOutput.h"
#include "common/XMLTextWriter.h"
#include "model/DuringInstallingScreenData.h"
#include "model/ProjectData.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/XMLLeftOut.h"
#include "model/base/XMLReadNotes.h"
#include "model/SetupFileData.h"
#include "model/UninstallData.h"
#include "model/document/VRKDocSerializeData.h"
#include "model/base/VRKLanguageMap.h"
#include "model/VRKPackage.h"
#include "model/XMLRecordLists.h"
#include "platform/AtomicWrite.h"
#include "platform/FileFind.h"
#include "platform/ProcessorCount.h"
#include "settings/GlobalIncludeLuaFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr const char* kRootName = "DocumentData";
constexpr const char* kDeclaration = "xml version=\"1.0\" encoding=\"iso-8859-1\"";
constexpr const char* kAcceptedIDs[] = {CVRKXMLDocumentSerializer::kProductID,
                                        "{C81040FA-F9D0-4DDB-AB0B-F2696E33974F}",
                                        "{70A2EE35-89A0-4c85-931E-9B04B00EB038}"};
constexpr const char* kBadFileList = "Invalid pointer to file data.";
// The text of a file list read at a time: its element table is about as large again.
constexpr size_t kRunBytes = 256 * 1024;
// Elements that the program writes and knows, and that nothing reads back.
constexpr const char* kKnownUnread[] = {"/DocumentData/ProductType", "/DocumentData/ProjectData/Launcher"};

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

// Describes the record at the child position that its reader refused.
std::string DroppedRecord(CQNXMLDocument& doc, const ListSection& section, size_t index) {
    bool found = false;
    const std::string name = RecordChildText(doc, section.nameElement, found);
    std::string why = "it could not be read";
    for (const char* required : section.required) {
        RecordChildText(doc, required, found);
        if (!found) {
            why = std::string("it has no ") + required;
            break;
        }
    }
    return DroppedRecordText(section.element, index, name, section.wrapper, why);
}

// Reads the records of the list section the document stands in (from its child position on)
// into the list, index counting them. A record that cannot be read is dropped, described in
// problems, and the next one read.
template <class Record, class Read>
void ReadRecords(CQNXMLDocument& doc, const ListSection& section, CObjectList<Record>& list,
                 XMLReadProblems& problems, size_t& index, Read read) {
    while (doc.FindChildElement(section.element)) {
        ++index;
        // A reader that refuses its element may leave the document anywhere inside it.
        const uint32_t parent = doc.GetParentPosition(), current = doc.GetPosition(),
                       child = doc.GetChildPosition();
        auto record = std::make_unique<Record>();
        if (read(doc, *record)) {
            list.AddTail(record.release());
            continue;
        }
        doc.SetPositions(parent, current, child);
        problems.push_back(DroppedRecord(doc, section, index));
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
    ReadRecords(doc, section, list, problems, index, read);
    doc.LeaveElement();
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

// Reads the runs of a list section from the file and parses each as a document of its own, a
// few runs ahead of their reader, on another thread when the process may use more than one
// processor (the records are then filled while the next runs are parsed). A run that the other
// thread has not begun when its reader wants it is parsed by the reader itself, so that neither
// waits while the other has work. Only those few runs are held at once.
class CParsedRuns {
public:
    CParsedRuns(const CXMLListRuns& file, const std::vector<CXMLListRuns::Range>& runs, const char* wrapper)
        : m_file(file), m_runs(runs), m_open(std::string("<") + kRootName + "><" + wrapper + ">"),
          m_close(std::string("</") + wrapper + "></" + kRootName + ">"), m_parsed(runs.size()),
          m_failures(runs.size()), m_ready(runs.size(), 0) {
        if (AllowedProcessorCount() > 1 && runs.size() > 1)
            m_parser = std::jthread([this] {
                for (;;) {
                    std::unique_lock lock(m_mutex);
                    m_room.wait(lock, [&] {
                        return m_stop || m_claimed == m_runs.size() || m_claimed < m_taken + kRunsAhead;
                    });
                    if (m_stop || m_claimed == m_runs.size())
                        return;
                    const size_t i = m_claimed++;
                    lock.unlock();
                    std::unique_ptr<CQNXMLDocument> run;
                    std::exception_ptr failure;
                    try {
                        run = Parse(i);
                    } catch (...) {
                        failure = std::current_exception();
                    }
                    lock.lock();
                    m_parsed[i] = std::move(run);
                    m_failures[i] = failure;
                    m_ready[i] = 1;
                    m_done.notify_all();
                }
            });
    }
    ~CParsedRuns() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_room.notify_all();
    }
    CParsedRuns(const CParsedRuns&) = delete;
    CParsedRuns& operator=(const CParsedRuns&) = delete;

    // The next run parsed, in file order; null when it could not be read or does not parse.
    std::unique_ptr<CQNXMLDocument> Next() {
        const size_t i = m_next++;
        if (!m_parser.joinable())
            return Parse(i);
        std::unique_lock lock(m_mutex);
        m_taken = i + 1;
        if (m_claimed == i) {
            m_claimed = i + 1;
            lock.unlock();
            m_room.notify_all();
            return Parse(i);
        }
        m_room.notify_all();
        m_done.wait(lock, [&] { return m_ready[i] != 0; });
        // What went wrong while parsing (memory running out) reaches the reader of that run.
        if (m_failures[i])
            std::rethrow_exception(m_failures[i]);
        return std::move(m_parsed[i]);
    }

private:
    static constexpr size_t kRunsAhead = 3;

    // The run's text is read straight between its frame and parsed where it lies.
    std::unique_ptr<CQNXMLDocument> Parse(size_t i) const {
        std::string text;
        text.reserve(m_open.size() + m_runs[i].length + m_close.size());
        text = m_open;
        if (!m_file.AppendRun(m_runs[i], text))
            return nullptr;
        text += m_close;
        auto run = std::make_unique<CQNXMLDocument>();
        if (!run->SetDocument(std::move(text)) || !run->IsWellFormed())
            return nullptr;
        return run;
    }

    const CXMLListRuns& m_file;
    const std::vector<CXMLListRuns::Range>& m_runs;
    const std::string m_open, m_close;
    std::vector<std::unique_ptr<CQNXMLDocument>> m_parsed;
    std::vector<std::exception_ptr> m_failures;
    std::vector<uint8_t> m_ready;  // of each run: parsed by the other thread
    size_t m_next = 0;
    std::mutex m_mutex;
    std::condition_variable m_done, m_room;
    size_t m_claimed = 0;  // runs begun by either thread
    size_t m_taken = 0;    // runs asked for by the reader
    bool m_stop = false;
    std::jthread m_parser;  // declared last: it starts once everything it uses is made
};

// Reads a list section whose content the file holds in runs, one run parsed at a time, so that
// a large list never lies in memory as text and element table at once. Elements of a run that
// no reader visits are described in unread. False when a run does not parse cleanly on its own:
// the file is then read whole.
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
    std::map<std::string, int, std::less<>> before; // the section's children of each name so far
    size_t index = 0;
    CParsedRuns parsed(file, runs->runs, section.wrapper);
    for (size_t r = 0; r < runs->runs.size(); ++r) {
        const std::unique_ptr<CQNXMLDocument> parsedRun = parsed.Next();
        if (!parsedRun)
            return false;
        CQNXMLDocument& run = *parsedRun;
        run.TrackVisits();
        run.ResetToTop();
        run.FindElement(kRootName);
        EnterSection(run, section.wrapper);
        const uint32_t wrapper = run.GetPosition();
        run.SetSiblingsBeforeRun(wrapper, before);
        ReadRecords(run, section, list, problems, index, read);
        for (const uint32_t pos : run.UnvisitedElements()) {
            const std::string path = run.GetElementPath(pos);
            if (!IsKnownUnread(path))
                unread.push_back(UnreadElementText(path));
        }
        for (uint32_t child = run.ElementAt(wrapper).iElemChild; child;
             child = run.ElementAt(child).iElemNext)
            ++before[run.GetElementNameAt(child)];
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

bool CVRKXMLDocumentSerializer::SaveToFile(const std::string& path) {
    if (path.empty())
        return Fail("Filename cannot be empty.");
    // The text goes to a temporary file as it is written (a large project is never held whole)
    // and replaces the old file only once it is complete, so a failed save leaves the old
    // project as it was, mode included. The new file takes the old one's permission bits; a
    // read-only project is replaced like any other and its owner may write it afterwards. The
    // declared encoding is the 8-bit one the text is held in: its bytes go out unchanged.
    vrk::CAtomicFile file;
    int err = file.Open(path);
    if (!err) {
        CXMLTextWriter writer([&file](std::string_view piece) { return file.Write(piece) == 0; });
        writer.SetTextFilter(m_textFilter);
        if (!WriteDocument(writer))
            return false;
        writer.Finish();
        err = file.Commit();
        m_controlPlaces = writer.GetControlCharacterPlaces();
    }
    if (err)
        return Fail("XML save to file failed.\r\n" + path + ": " + std::strerror(err));
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0)
        chmod(path.c_str(), (st.st_mode | S_IWUSR) & 07777);
    return true;
}

bool CVRKXMLDocumentSerializer::LoadFromFile(const std::string& path) {
    if (path.empty())
        return Fail("Filename cannot be empty.");
    // The file is found whatever the letter case of its name, and read under its real name.
    const std::string real = ResolveCase(path);
    if (!FileExists(real))
        return Fail("File not found.");
    {
        // A plain file is read in pieces: its file lists a run at a time.
        CXMLListRuns runs;
        if (runs.Scan(real, {{"ArchiveFiles", "FileData"}, {"ExternalFiles", "FileData"}}, kRunBytes)) {
            CQNXMLDocument rest;
            if (rest.SetDocument(runs.RemainingText()) && rest.IsWellFormed()) {
                rest.ResetToTop();
                if (rest.FindNextNode(CQNXMLDocument::MNT_PROCESSING_INSTRUCTION)) {
                    rest.ResetToTop();
                    const bool read = ReadDocument(rest, &runs);
                    if (!m_bReadWhole)
                        return read;
                }
            }
        }
    }
    CQNXMLDocument doc;
    if (!doc.LoadFile(real) || !doc.IsWellFormed())
        return Fail("Invalid XML file.\r\n" + real + ": " + doc.GetError());
    doc.ResetToTop();
    if (!doc.FindNextNode(CQNXMLDocument::MNT_PROCESSING_INSTRUCTION)) {
        // Without a declaration the bytes are the program's own single-byte text: they are
        // taken unchanged, never decoded as UTF-8.
        std::ifstream in(real, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            return Fail("Invalid XML file.");
        if (!doc.SetDocument("<?" + std::string(kDeclaration) + "?>\r\n" + bytes) || !doc.IsWellFormed())
            return Fail("Invalid XML file.");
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
    if (!writer.AddProcessingInstruction(kDeclaration) || !writer.AddRootElement(kRootName))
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
