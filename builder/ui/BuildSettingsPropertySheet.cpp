/*
 * Runs the modal sheet over the document's live build configurations and makes the session
 * undoable as a whole. The pages edit the records directly, so a serialized copy is taken first
 * and read back unless the sheet ends with OK. On OK the recorded name changes are committed, and
 * the active configuration is found again by following its old name through them.
 */
#include "builder/ui/BuildSettingsPropertySheet.h"

#include "builder/ui/BldSettingsSetupFile.h"
#include "builder/ui/BuildSettingsPages.h"
#include "model/document/DesignDoc.h"
#include "platform/Archive.h"

#include <QPushButton>

CBuildSettingsPropertySheet::CBuildSettingsPropertySheet(CBuildSettingsContext& context, QWidget* parent, int firstPage)
    : CQNResizePropSheet("Build Settings", parent, firstPage), m_context(context) {
    SetApplyButton(false);
    GetButton(IDHELP)->show();
    // The list type is spelled out because pointers to different page classes give no common type
    // to deduce. The order here is the order in which the pages are added.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
             new CBldSettingsSetupFile(context), new CBuildSettingsDTConstants(context),
             new CBuildSettingsCodeSigning(context), new CBuildSettingsResources(context),
             new CBuildSettingsPrePostBuild(context)})
        AddPage(page);
}

// The cast is unchecked: it relies on each page added to the sheet being a CBuildSettingsPage.
CBuildSettingsPage* CBuildSettingsPropertySheet::GetSettingsPage(int index) const {
    return static_cast<CBuildSettingsPage*>(GetPage(index));
}

namespace {

// The name a configuration called NAME when the sheet opened has after the recorded renames;
// empty when it was removed.
std::string FollowName(std::string name, const CBuildConfigTransactionManager& transactions) {
    // The two lists are parallel and must be walked in recording order, since a later rename may
    // start from an earlier result. With A to B, then B to C, the name A becomes B and then C. An
    // empty new name ends the walk.
    const auto& oldNames = transactions.GetOldNames();
    const auto& newNames = transactions.GetNewNames();
    for (size_t i = 0; i < oldNames.size() && i < newNames.size() && !name.empty(); ++i)
        if (oldNames[i] == name)
            name = newNames[i];
    return name;
}

} // namespace

int ShowBuildSettings(CDesignDoc& doc, QWidget* parent, const std::function<void()>& afterOK) {
    CBuildConfigManager& manager = doc.m_BuildConfigMgr;
    auto& configs = manager.GetConfigs();
    if (configs.GetCount() == 0) {
        ShowMessage("There are no build configurations in the current project. Your project file may be corrupt.",
                    "Build Configurations Error", MB_OK | MB_ICONINFORMATION);
        return IDCANCEL;
    }
    // Held by name: the record may be removed while the sheet is open.
    CBuildConfig* remembered = nullptr;
    if (!doc.m_strActiveBuildConfig.empty())
        remembered = manager.FindBuildConfig(doc.m_strActiveBuildConfig);
    // The first configuration stands in when no active name is set or it is not found; the count
    // check above guarantees that it exists.
    const std::string rememberedName = (remembered ? remembered : configs[0])->Name;

    std::vector<uint8_t> backup;
    backup.reserve(32768);
    {
        CArchive ar(backup, CArchive::store);
        manager.Serialize(ar);
    }
    doc.m_BuildConfigTransactions.Reset();

    CBuildSettingsContext context;
    context.manager = &manager;
    context.transactions = &doc.m_BuildConfigTransactions;
    context.variables = &doc.m_SessionVarMgr;
    context.help = &doc.m_HelpTopics;
    context.document = &doc;
    int result;
    {
        // The inner block destroys the sheet and its pages before the records they edit can be
        // deleted below.
        CBuildSettingsPropertySheet sheet(context, parent);
        result = sheet.DoModal();
    }
    if (result != IDOK) {
        // Deleting and reloading replaces the records, so a CBuildConfig pointer taken before a
        // Cancel must not be used after it.
        manager.DeleteAll();
        CArchive ar(backup, CArchive::load);
        manager.Serialize(ar);
        return IDCANCEL;
    }
    const std::string current = FollowName(rememberedName, doc.m_BuildConfigTransactions);
    doc.m_BuildConfigTransactions.Commit();
    if (afterOK)
        afterOK();
    doc.SaveUndoState();
    doc.SetModifiedFlag(true);
    // A removed configuration falls back to the first one.
    const CBuildConfig* now = current.empty() ? nullptr : manager.FindBuildConfig(current);
    doc.m_strActiveBuildConfig = now ? now->Name : configs.GetCount() ? configs[0]->Name : std::string();
    return IDOK;
}
