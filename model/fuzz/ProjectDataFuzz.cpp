// Hostile project data through the project data's readers. The first byte chooses the form: "x"
// reads the rest as a project file's XML, anything else as the archive form (undo snapshots,
// the build copy). Whatever was read must write back in both forms.
#include "common/QNXMLDocument.h"
#include "model/ProjectData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    CProjectData project;
    if (data[0] == 'x') {
        CQNXMLDocument doc(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
        if (!doc.FindElement())
            return 0;
        XMLReadProblems problems;
        ProjectDataReadContext context;
        context.projectFileVersion = "7.0.0.0";
        context.problems = &problems;
        project.ReadXML(doc, context);
        std::vector<std::string> schemes;
        ParseSkinColorSchemes(project.ProjFileNotes, schemes);
    } else {
        std::vector<uint8_t> buffer(data + 1, data + size);
        try {
            CArchive ar(buffer, CArchive::load);
            project.Serialize(ar);
        } catch (const CArchiveException&) {
            return 0;
        }
    }
    CQNXMLDocument out("<Out/>");
    out.FindElement();
    project.WriteXML(out);
    std::vector<uint8_t> again;
    CArchive ar(again, CArchive::store);
    project.Serialize(ar);
    return 0;
}
