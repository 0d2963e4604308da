// Which files in the output folder are the old setup's: what the old setup reads, as its own
// head says. A setup file's head says whether it has segments; a segmented setup's first file
// is as long as every segment but the last (the setup size field holds that length once the
// setup is signed), and its configuration gives the bytes of its data region. So the old set is
// known from the old setup alone, whatever else stands beside it: a user's file of a segment's
// name past the set, or of another size than the segment the setup wrote there, is none of it;
// a file at the setup's name that this writer did not make has no segments at all; and a
// segment deleted by hand does not make the later ones strangers.
#include "builder/SetupArchive.h"

#include "builder/SetupBuilderBase.h"
#include "builder/SetupHeadLayout.h"
#include "builder/TargetNames.h"
#include "common/PEImage.h"
#include "platform/Archive.h"
#include "platform/ByteOrder.h"
#include "platform/FileDescriptor.h"

#include <lzma.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <new>

namespace {

// The most a configuration of an old setup may decompress to, and the most of its launcher
// read to find where the launcher ends.
constexpr uint64_t kConfigurationLimit = uint64_t(1) << 30;
constexpr size_t kLauncherHeadersRead = size_t(1) << 20;

bool ReadAt(int fd, uint64_t at, uint8_t* bytes, size_t count) {
    return ReadFullAt(fd, bytes, count, at) == ssize_t(count);
}

// The configuration entry's bytes decompressed by the head's compression type: the LZMA form
// with its 13-byte header for types 0 and 1, the LZMA2 form with its 9-byte header for 2 and 3.
bool Decompress(const std::vector<uint8_t>& stored, uint8_t type, std::vector<uint8_t>& out) {
    const bool lzma2 = type == 2 || type == 3;
    const size_t headerSize = lzma2 ? 9 : 13;
    if (type > 3 || stored.size() < headerSize)
        return false;
    const uint64_t declared = ReadLE<uint64_t>(stored.data() + headerSize - 8);
    if (declared > kConfigurationLimit)
        return false;
    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_options_lzma options{};
    lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    const uint8_t* in = stored.data();
    size_t inSize = stored.size();
    if (lzma2) {
        const uint8_t code = stored[0];
        if (code > 40 || lzma_lzma_preset(&options, 0))
            return false;
        const uint64_t dictionary =
            code == 40 ? 0xFFFFFFFFu : uint64_t(2 | (code & 1)) << (code / 2 + 11);
        if (dictionary > kConfigurationLimit)
            return false;
        options.dict_size = uint32_t(std::max<uint64_t>(dictionary, LZMA_DICT_SIZE_MIN));
        if (lzma_raw_decoder(&stream, filters) != LZMA_OK)
            return false;
        in += headerSize;
        inSize -= headerSize;
    } else if (lzma_alone_decoder(&stream, kConfigurationLimit + (uint64_t(64) << 20)) != LZMA_OK) {
        return false;
    }
    out.assign(size_t(declared), 0);
    stream.next_in = in;
    stream.avail_in = inSize;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    const bool whole =
        (result == LZMA_STREAM_END || result == LZMA_OK || result == LZMA_BUF_ERROR) &&
        stream.avail_out == 0;
    lzma_end(&stream);
    return whole;
}

// The bytes of the data region the configuration describes: the dependency modules' files, then
// every archive file's data, read back in the order the build wrote them.
std::optional<uint64_t> DataRegionSize(std::vector<uint8_t>& configuration) {
    try {
        CArchive ar(configuration, CArchive::load);
        CGlobalIncludeLuaFileManager includes;
        includes.Serialize(ar);
        CObjectList<CSetupFileData> archiveFiles, externalFiles;
        archiveFiles.Serialize(ar);
        externalFiles.Serialize(ar);
        CObjectList<CVRKScreenBase> before, after;
        CDuringInstallingScreenData during;
        before.Serialize(ar);
        during.Serialize(ar);
        after.Serialize(ar);
        CDTSessionVarMgr variables;
        variables.Serialize(ar);
        CObjectList<CVRKPackage> packages;
        packages.Serialize(ar);
        CUninstallData uninstall;
        uninstall.Serialize(ar);
        CProjectData project;
        project.Serialize(ar);
        uint64_t size = 0;
        for (const auto& module : project.DependencyModules)
            for (const auto& file : module->SupportFiles)
                size += file->Size;
        for (const auto& file : archiveFiles)
            size += file->CompSize;
        return size;
    } catch (const std::exception&) { // cut short, damaged, or of a class this program lacks
        return std::nullopt;
    }
}

} // namespace

std::optional<SetupShape> ReadSetupShape(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    const uint64_t fileSize = uint64_t(st.st_size);
    // The launcher ends where its last section's raw data ends; the data marker follows.
    std::vector<uint8_t> launcher(size_t(std::min<uint64_t>(fileSize, kLauncherHeadersRead)));
    CPEImage image;
    if (!ReadAt(fd, 0, launcher.data(), launcher.size()) ||
        !image.Parse(launcher.data(), launcher.size()))
        return std::nullopt;
    uint64_t at = 0;
    for (const CPEImage::Section& section : image.Sections())
        if (section.rawSize)
            at = std::max<uint64_t>(at, uint64_t(section.rawOffset) + section.rawSize);
    std::array<uint8_t, SetupHead::kEngineAt> fields{};
    if (at == 0 || !ReadAt(fd, at, fields.data(), fields.size()) ||
        !std::equal(SetupHead::kDataMarker.begin(), SetupHead::kDataMarker.end(), fields.begin()))
        return std::nullopt;
    SetupShape shape;
    const uint8_t segmented = fields[SetupHead::kMultiSegmentAt];
    const uint8_t type = fields[SetupHead::kCompressionTypeAt];
    const uint64_t setupSize = ReadLE<uint64_t>(fields.data() + SetupHead::kSetupSizeAt);
    if (segmented > 1)
        return std::nullopt;
    shape.segmented = segmented == 1;
    shape.firstFileSize = setupSize ? setupSize : fileSize;
    if (shape.firstFileSize > fileSize)
        return std::nullopt;
    // The engine and the script library, each after its size; then the entries.
    auto skipSized = [&](uint64_t& from) {
        uint8_t field[SetupHead::kSizeFieldWidth];
        if (!ReadAt(fd, from, field, sizeof field))
            return false;
        const uint64_t size = ReadLE<uint64_t>(field);
        if (size > shape.firstFileSize)
            return false;
        from += sizeof field + size;
        return from <= shape.firstFileSize;
    };
    at += SetupHead::kEngineSizeAt;
    if (!skipSized(at) || !skipSized(at))
        return std::nullopt;
    uint8_t countField[SetupHead::kEntryCountWidth];
    if (!ReadAt(fd, at, countField, sizeof countField))
        return std::nullopt;
    at += sizeof countField;
    std::optional<uint64_t> data;
    for (uint32_t count = ReadLE<uint32_t>(countField), i = 0; i < count; ++i) {
        uint8_t bytes[SetupHead::kEntryHeadSize];
        SetupHead::EntryHead entry;
        if (!ReadAt(fd, at, bytes, sizeof bytes) || !SetupHead::DecodeEntryHead(bytes, entry) ||
            entry.storedSize >
                shape.firstFileSize - std::min(shape.firstFileSize, at + sizeof bytes))
            return std::nullopt;
        at += sizeof bytes;
        if (entry.name == SetupHead::kConfigurationEntry) {
            if (entry.storedSize > kConfigurationLimit)
                return std::nullopt;
            try {
                std::vector<uint8_t> stored(size_t(entry.storedSize)), configuration;
                if (!ReadAt(fd, at, stored.data(), stored.size()) ||
                    !Decompress(stored, type, configuration))
                    return std::nullopt;
                data = DataRegionSize(configuration);
            } catch (const std::bad_alloc&) { // no room to read it: a head the build cannot read
                return std::nullopt;
            }
        }
        at += entry.storedSize;
    }
    if (data)
        shape.total = at + *data;
    return shape;
}

std::vector<std::string> CSetupArchive::OldSetNames() const {
    std::vector<std::string> names;
    bool regular = false, folder = false;
    if (!m_outFolder.StampOf(m_strSetupFileName, &regular, &folder) || folder)
        return names; // no old setup: nothing beside it is one of its segments
    names.push_back(m_strSetupFileName);
    const FdCloser setup(regular ? m_outFolder.OpenRegularFile(m_strSetupFileName) : -1);
    const std::optional<SetupShape> shape =
        setup.fd < 0 ? std::nullopt : ReadSetupShape(setup.fd);
    // A file at the setup's name whose head this writer did not make (another program, a text,
    // a setup cut short), or whose head does not say how much data it carries, reads no
    // segments: every file beside it is someone else's.
    if (!shape || !shape->total || !shape->segmented || *shape->total <= shape->firstFileSize ||
        shape->firstFileSize == 0)
        return names;
    // Every segment the setup reads and that is still there with the size the head gives it:
    // each but the last exactly as long as the first file, the last the rest of the data. One
    // deleted by hand leaves the later ones the setup's; a file of another size at a segment's
    // name is not the one the setup wrote there.
    const uint64_t segmentSize = shape->firstFileSize;
    const uint64_t rest = *shape->total - segmentSize;
    const uint64_t segments = (rest + segmentSize - 1) / segmentSize;
    for (uint64_t number = 2; number <= segments + 1 && number <= uint64_t(INT32_MAX); ++number) {
        const std::string name = SegmentFileName(m_strSetupFileName, int(number));
        const uint64_t size = number == segments + 1 ? rest - (segments - 1) * segmentSize : segmentSize;
        const std::optional<CFileStamp> stamp = m_outFolder.StampOf(name, &regular);
        if (stamp && regular && uint64_t(stamp->size) == size)
            names.push_back(name);
    }
    return names;
}

bool CSetupArchive::ClearSegmentsWithoutSetup() {
    if (m_outputFiles.empty() || m_outFolder.StampOf(m_strSetupFileName))
        return true; // something stands at the setup's name: its head says what its segments are
    const std::vector<std::string> left = OldSegmentRun(m_strOutputFolder, m_strSetupFileName);
    const bool needed = std::any_of(m_outputFiles.begin(), m_outputFiles.end(), [&](const OutputFile& file) {
        return std::find(left.begin(), left.end(), FileNameOf(file.final)) != left.end();
    });
    if (!needed)
        return true;
    std::vector<std::string> paths;
    std::string list;
    for (const std::string& name : left) {
        paths.push_back(m_strOutputFolder + "/" + name);
        list += (list.empty() ? "" : ", ") + paths.back();
    }
    const std::string setupPath = m_strOutputFolder + "/" + m_strSetupFileName;
    if (m_pBuilder && m_pBuilder->MayRemoveLeftSegments(setupPath, paths)) {
        for (const std::string& name : left)
            if (const int error = m_outFolder.RemoveFile(name); error != 0 && error != ENOENT) {
                m_pBuilder->ReportError("Error adding file to archive: " + m_strOutputFolder + "/" + name +
                                            " (it cannot be removed: " + std::strerror(error) + ")",
                                        kErrAddFile);
                return false;
            }
        return true;
    }
    if (m_pBuilder) {
        const bool one = left.size() == 1;
        m_pBuilder->ReportError(
            "Error adding file to archive: " + list + " (there is no setup at " + setupPath + ", so " +
                (one ? "this file looks like a segment" : "these files look like the segments") +
                " of an earlier setup of that name; " + (one ? "it is" : "they are") + " kept: delete " +
                (one ? "it" : "them") + ", or move " + (one ? "it" : "them") + " out of " + m_strOutputFolder +
                ", and build again)",
            kErrAddFile);
    }
    return false;
}
