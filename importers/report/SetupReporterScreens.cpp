// The Screens and Actions sections: the screens of the install and uninstall phases with their
// types, and the Lua scripts of the project's, every screen's and the uninstall's events.
#include "importers/report/SetupReporter.h"

#include "model/document/DesignDoc.h"

namespace {

// A during-installing screen set is shown only with its progress switch on.
const CObjectList<CVRKScreenBase>* ShownDuring(const CDuringInstallingScreenData& data) {
    // Null makes WriteScreenSet write the "none" paragraph, so a set that is switched off looks
    // the same as an empty one. Otherwise the pointer leads into the document's data and is valid
    // only as long as that is.
    return data.m_nShowProgress ? &data.GetScreens() : nullptr;
}

// One set of screens as a table row, with its members in the order in which WriteScreenSet takes
// them. A new set is added by a new row, and the rows are written in table order.
struct ScreenRow {
    const char* heading;
    int style;
    const char* progress;
    const CObjectList<CVRKScreenBase>* screens; // null: not shown
    const char* none;
};

} // namespace

// The mode passes through unchanged, so one list is written with types for the Screens section and
// with event scripts for the Actions section.
void CSetupReporter::WriteScreenList(const CObjectList<CVRKScreenBase>& screens, ScreenMode mode) {
    for (const auto& screen : screens)
        WriteScreenItem(*screen, mode);
}

// Both modes start with the screen's ID. Type mode adds the type name and ends there; Events mode
// adds each event with its script. A screen without events is therefore just its ID line in the
// Actions section.
void CSetupReporter::WriteScreenItem(CVRKScreenBase& screen, ScreenMode mode) {
    Add("Screen ID:", screen.GetName(), 0);
    if (mode == ScreenMode::Type) {
        Add("Screen type:", CVRKScreenBase::GetTypeName(screen.GetType()), 1);
        return;
    }
    for (const auto& event : screen.GetEvents())
        WriteEventItem(*event);
}

void CSetupReporter::WriteScreenSet(const char* heading, int style, const char* progress,
                                    const CObjectList<CVRKScreenBase>* screens, const char* none, ScreenMode mode) {
    Add("", heading, style);
    ReportStatus(progress);
    // The null test must come first, since a hidden set has no list to count. The choice depends
    // on the number of screens and not on their events, so in Events mode the "none" paragraph
    // means that there are no screens to show.
    if (screens && screens->GetCount())
        WriteScreenList(*screens, mode);
    else
        Add("", none, 4);
}

// Used for the events of the project, the screens and the uninstall alike. Scripts get style 8,
// the style that WriteGlobalFunctions uses too, so all event scripts in the report look the same.
void CSetupReporter::WriteEventItem(const CQNEvent& event) {
    Add("Event ID:", event.m_strName, 0);
    Add("Event action script:", event.m_strScript, 8);
}

// The install phase comes first, in the order before, while and after, then the uninstall phase in
// the same order. The step does not poll for Cancel itself and always returns 1.
int CSetupReporter::WriteScreens() {
    Add("", "Screens", 5);
    // The table is built anew in each call, so ShownDuring reads the progress switch as it stands
    // at this moment.
    const ScreenRow rows[] = {
        {"Before Installing Screens", 6, "Generating before installing screens...", &m_doc.m_BeforeInstallingScreens,
         "No Before Installing Screens."},
        {"While Installing Screen", 6, "Generating while installing screen...",
         ShownDuring(m_doc.m_DuringInstallingScreens), "No While Installing Screen."},
        {"After Installing Screens", 6, "Generating after installing screens...", &m_doc.m_AfterInstallingScreens,
         "No After Installing Screens."},
    };
    for (const ScreenRow& row : rows)
        WriteScreenSet(row.heading, row.style, row.progress, row.screens, row.none, ScreenMode::Type);
    WriteUninstallScreens();
    return 1;
}

// Part of the Screens section and not a step of its own, hence no result. The rows mirror those of
// WriteScreens, with the lists taken from the uninstall data.
void CSetupReporter::WriteUninstallScreens() {
    const CUninstallData& u = m_doc.m_UninstallData;
    const ScreenRow rows[] = {
        {"Before Uninstalling Screens", 6, "Generating before uninstalling screens...", &u.BeforeScreens,
         "No Before Uninstalling Screens."},
        {"While Uninstalling Screen", 6, "Generating while uninstalling screen...", ShownDuring(u.DuringScreens),
         "No While Uninstalling Screen."},
        {"After Uninstalling Screens", 6, "Generating after uninstalling screens...", &u.AfterScreens,
         "No After Uninstalling Screens."},
    };
    for (const ScreenRow& row : rows)
        WriteScreenSet(row.heading, row.style, row.progress, row.screens, row.none, ScreenMode::Type);
}

// Writes three groups: the project's events, the screens' events for install and uninstall, and
// the uninstall's own events. Each group has a heading of style 6 and a progress line before its
// items.
int CSetupReporter::WriteActions() {
    Add("", "Actions", 5);
    Add("", "Project Event Actions", 6);
    ReportStatus("Generating project event actions...");
    // The global functions are stored as a project event, but they are no action of one event.
    // They are left out here because WriteGlobalFunctions writes them in the Resources section;
    // without this test the script would appear twice in a full report.
    for (const auto& event : m_doc.m_ProjectData.Events)
        if (event->m_strName != kEventGlobalFunctions)
            WriteEventItem(*event);

    Add("", "Screen Event Actions", 6);
    ReportStatus("Generating screen event actions...");
    WriteScreenActions();
    WriteUninstallScreenActions();

    Add("", "Uninstall Event Actions", 6);
    ReportStatus("Generating uinstall event actions...");
    for (const auto& event : m_doc.m_UninstallData.Events)
        if (event->m_strName != kEventGlobalFunctions)
            WriteEventItem(*event);
    return 1;
}

// Goes through the same three lists as WriteScreens, now for their scripts. Style 7 puts these
// headings one level below the "Screen Event Actions" heading that WriteActions has just written.
void CSetupReporter::WriteScreenActions() {
    const ScreenRow rows[] = {
        {"Before Installing Screen Actions", 7, "Generating before installing screen actions...",
         &m_doc.m_BeforeInstallingScreens, "No Before Installing Screen actions."},
        {"While Installing Screen Actions", 7, "Generating while installing screen actions...",
         ShownDuring(m_doc.m_DuringInstallingScreens), "No While Installing Screen Actions."},
        {"After Installing Screen Actions", 7, "Generating after installing screen actions...",
         &m_doc.m_AfterInstallingScreens, "No After Installing Screen Actions."},
    };
    for (const ScreenRow& row : rows)
        WriteScreenSet(row.heading, row.style, row.progress, row.screens, row.none, ScreenMode::Events);
}

// Must follow WriteScreenActions, as both write under the one heading from WriteActions. The
// during set obeys the uninstall's own progress switch, which is independent of the install's.
void CSetupReporter::WriteUninstallScreenActions() {
    const CUninstallData& u = m_doc.m_UninstallData;
    const ScreenRow rows[] = {
        {"Before Uninstalling Screen Actions", 6, "Generating before uninstalling screen actions...",
         &u.BeforeScreens, "No Before Uninstalling Screen Actions."},
        {"While Uninstalling Screen Actions", 6, "Generating while uninstalling screen actions...",
         ShownDuring(u.DuringScreens), "No While Uninstalling Screen Actions."},
        {"After Uninstalling Screen Actions", 6, "Generating after uninstalling screen actions...", &u.AfterScreens,
         "No After Uninstalling Screens."},
    };
    for (const ScreenRow& row : rows)
        WriteScreenSet(row.heading, row.style, row.progress, row.screens, row.none, ScreenMode::Events);
}
