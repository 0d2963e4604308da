/*
 * Shows a screen's categories and packages as check items in a preview window, and keeps the
 * control's category numbers in the archive and in XML. CreatePreviewWindow copies the screen's
 * tree into m_items through InsertNodes and then fills the window from there. Clicks and
 * expansions change m_items, not the screen's tree. When the window goes outside the editor,
 * OnWindowDestroying builds a new tree from m_items and puts it in place of the screen's old one.
 * So m_items must stay filled until the window is gone.
 */
#include "screens/VRKCtrlSelectPackageTree.h"

#include "common/QNXMLDocument.h"
#include "model/base/StaticLanguageManager.h"
#include "platform/NumberText.h"
#include "screens/QNTreeNode.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenPackages.h"
#include "screens/ScreenProject.h"
#include "screens/VRKScreenBase.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenCustomProgress.h"
#include "screens/VRKScreenSelectPackages.h"

#include <algorithm>
#include <cstdio>
#include <memory>

VRK_IMPLEMENT_SERIAL(CVRKCtrlSelectPackageTree, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

constexpr const char* kCtrlIDListElement = "CtrlIDList";

// Tests the stored type, while GetPackageTree and GiveTreeToScreen test the class by dynamic_cast.
// A further kind of screen with a package tree would have to be added in all three.
bool ShowsPackageTree(const CVRKScreenBase* screen) {
    const int type = screen ? screen->GetType() : 0;
    return type == SCREEN_TYPE_SELECTPACKAGES || type == SCREEN_TYPE_CUSTOM || type == SCREEN_TYPE_CUSTOM_PROGRESS;
}

// The check state of an entry as it is first shown.
int InitialState(const CPackageTreeData& record) {
    // States 1 and 2 are for enabled entries, 4 and 5 for disabled ones, the higher of each pair
    // meaning install. The mixed states 3 and 6 are not given here, since they depend on the
    // children and InsertNodes sets them later.
    if (record.Enabled)
        return record.Install ? 2 : 1;
    return record.Install ? 5 : 4;
}

} // namespace

CVRKCtrlSelectPackageTree::CVRKCtrlSelectPackageTree() : CVRKCtrlBase(CTRL_TYPE_PACKAGETREE) {}

// The window goes here, before the members are destroyed, because OnWindowDestroying still reads
// m_items. The class name in the call shows that no derived override can be reached from a
// destructor.
CVRKCtrlSelectPackageTree::~CVRKCtrlSelectPackageTree() { CVRKCtrlSelectPackageTree::DestroyPreviewWindow(); }

void CVRKCtrlSelectPackageTree::Serialize(CArchive& ar) {
    CVRKCtrlBase::Serialize(ar);
    if (ar.IsStoring()) {
        // The order is version, count, numbers, and loading reads it back the same way: a list
        // holding 0 and 3 is stored as version 1, count 2, then 0 and 3.
        ar << int32_t(1);
        ar.WriteCount(uint32_t(m_ctrlIDs.size()));
        for (int32_t number : m_ctrlIDs)
            ar << number;
        return;
    }
    int32_t version = 0;
    ar >> version;
    // Each number is read before it is kept, so a count the data cannot hold costs nothing
    // before the archive runs out.
    for (uint32_t count = ar.ReadCount(); count > 0; --count) {
        int32_t number = 0;
        ar >> number;
        m_ctrlIDs.push_back(number);
    }
}

// A failure in the base returns 0 and leaves the old numbers in place. After a success the
// control's element is still entered, which is why the last LeaveElement has no EnterElement of
// its own here.
int CVRKCtrlSelectPackageTree::ReadXML(CQNXMLDocument& doc) {
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    m_ctrlIDs.clear();
    // FindChildElement searches onward from the current child, and the base has already moved that
    // position, so the search has to start again from the first child.
    doc.ResetChildPosition();
    // The list and its entries share one element name. The first search finds the list; once
    // inside it, the same search finds one entry per pass until none is left.
    if (doc.FindChildElement(kCtrlIDListElement) && doc.EnterElement()) {
        while (doc.FindChildElement(kCtrlIDListElement))
            m_ctrlIDs.push_back(TextToInt32(doc.GetChildElementText()));
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlSelectPackageTree::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    // Writing nothing for an empty list still reads back correctly, because ReadXML clears the
    // numbers before it looks for the element.
    if (!m_ctrlIDs.empty() && out.Open(kCtrlIDListElement)) {
        for (int32_t number : m_ctrlIDs)
            out.AddNumber(kCtrlIDListElement, number);
        out.Close();
    }
    // Closes the control's element, which the base's WriteXML leaves open so that the list can be
    // written inside it.
    out.Close();
    return 1;
}

void CVRKCtrlSelectPackageTree::RemoveMessages(CVRKScreenBase* screen) {
    CVRKCtrlBase::RemoveMessages(screen);
    if (!screen)
        return;
    // On a custom screen these IDs contain GetIndex(), so the messages must be removed while the
    // control still has the index they were made with.
    for (int32_t number : m_ctrlIDs) {
        screen->RemoveMessageFromAllLanguages(GetCategoryNameID(number));
        screen->RemoveMessageFromAllLanguages(GetCategoryDescriptionID(number));
    }
}

// A dynamic_cast of a null m_pScreen gives null, so a control without a screen falls through to
// the last return. On custom screens m_nID picks this control's tree among several.
CQNTreeNode* CVRKCtrlSelectPackageTree::GetPackageTree() const {
    if (auto* packages = dynamic_cast<CVRKScreenSelectPackages*>(m_pScreen))
        return packages->GetPackageTree();
    if (auto* custom = dynamic_cast<CVRKScreenCustom*>(m_pScreen))
        return custom->GetCtrlPackageTree(m_nID);
    if (auto* progress = dynamic_cast<CVRKScreenCustomProgress*>(m_pScreen))
        return progress->GetCtrlPackageTree(m_nID);
    return nullptr;
}

// Takes over root in every case: a screen receives it or it is freed here, so the caller must not
// use it afterwards. The screen's old tree is cleared before the new one is set.
void CVRKCtrlSelectPackageTree::GiveTreeToScreen(CQNTreeNode* root) {
    if (auto* packages = dynamic_cast<CVRKScreenSelectPackages*>(m_pScreen)) {
        packages->ClearPackageTree();
        packages->SetPackageTree(root);
    } else if (auto* custom = dynamic_cast<CVRKScreenCustom*>(m_pScreen); custom && custom->FindCustomCtrlInfo(m_nID)) {
        custom->ClearCtrlPackageTree(m_nID);
        custom->SetCtrlPackageTree(m_nID, root);
    } else if (auto* progress = dynamic_cast<CVRKScreenCustomProgress*>(m_pScreen);
               progress && progress->FindCustomCtrlInfo(m_nID)) {
        progress->ClearCtrlPackageTree(m_nID);
        progress->SetCtrlPackageTree(m_nID, root);
    } else {
        // Reached without a fitting screen, and also on a custom screen that has no entry for this
        // control's ID. Without this call the tree would leak.
        FreeTreeNodes(root);
    }
}

// The number counts from 0 but the ID from 1. Number 11 gives IDS_CTRL_CATEGORY_NAME_012, and with
// index 3 on a custom screen IDS_CTRL_CATEGORY_NAME_03_012.
std::string CVRKCtrlSelectPackageTree::GetCategoryNameID(int number) const {
    char id[64];
    if (IsOnCustomScreen())
        std::snprintf(id, sizeof id, "IDS_CTRL_CATEGORY_NAME_%02d_%.3d", GetIndex(), number + 1);
    else
        std::snprintf(id, sizeof id, "IDS_CTRL_CATEGORY_NAME_%.3d", number + 1);
    return id;
}

std::string CVRKCtrlSelectPackageTree::GetCategoryDescriptionID(int number) const {
    // The fixed part has 30 characters; two 32-bit numbers of at most 11 characters each and the
    // underscore between them make 53, so 64 bytes hold the longest ID and its end mark.
    char id[64];
    if (IsOnCustomScreen())
        std::snprintf(id, sizeof id, "IDS_CTRL_CATEGORY_DESCRIPTION_%02d_%.3d", GetIndex(), number + 1);
    else
        std::snprintf(id, sizeof id, "IDS_CTRL_CATEGORY_DESCRIPTION_%.3d", number + 1);
    return id;
}

void CVRKCtrlSelectPackageTree::GetCtrlIDList(std::vector<int32_t>& dest, bool clear) const {
    if (clear)
        dest.clear();
    dest.insert(dest.end(), m_ctrlIDs.begin(), m_ctrlIDs.end());
}

void CVRKCtrlSelectPackageTree::SetCtrlIDList(const std::vector<int32_t>& source) { m_ctrlIDs = source; }

// The font is made from the first screen passed and then kept. A call with another screen gets the
// same font until DestroyPreviewWindow drops it.
const CFontSpec& CVRKCtrlSelectPackageTree::GetFont(const CVRKScreenBase* screen) {
    if (!m_font)
        m_font = MakeStyleFont(screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

void CVRKCtrlSelectPackageTree::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin,
                                                    CPoint offset) {
    // Screen and origin are stored even when no window is made, since GetPackageTree and
    // SendItemMessage depend on m_pScreen.
    SetScreen(screen);
    SetOrigin(origin);
    if (!host || !ShowsPackageTree(screen))
        return;
    // An earlier window must go before the tree is read below: outside the editor its end replaces
    // the screen's tree, and a pointer fetched sooner would be out of date.
    DestroyPreviewWindow();
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pWindow = factory ? factory->CreateCheckTree(*host, GetScreenRect(offset), m_nID, m_nRightToLeft != 0,
                                                   m_nDesignMode != 0)
                        : nullptr;
    if (!m_pWindow) {
        DestroyPreviewWindow();
        return;
    }
    m_pWindow->SetOwner(this);
    const CStyleData& look = screen->GetStyle();
    if (look.m_nCustomColors) {
        const COLORREF text = look.m_colors[STYLE_CLR_CTRL_TEXT], background = look.m_colors[STYLE_CLR_CTRL_BG];
        m_pWindow->SetTreeColors(&text, &background);
    } else {
        m_pWindow->SetTreeColors(nullptr, nullptr);
    }
    m_pWindow->SetWindowFont(GetFont(screen));
    if (!m_nEnabled)
        m_pWindow->EnableWindow(false);
    // The items are completed before Fill passes them to the window, because InsertNodes still
    // changes a parent's state after its children have been added.
    m_items.Clear();
    if (const CQNTreeNode* root = GetPackageTree())
        InsertNodes(CPackageTreeItems::kNone, root);
    m_pWindow->Fill(m_items);
    if (m_items.GetFirstItem() != CPackageTreeItems::kNone)
        m_pWindow->SelectItem(m_items.GetFirstItem());
}

// Goes through siblings in a loop and through children by recursion, so an item gets its final
// state after everything below it is in place. A return ends this chain only; the levels above
// carry on with their own siblings.
void CVRKCtrlSelectPackageTree::InsertNodes(int parent, const CQNTreeNode* node) {
    for (; node; node = node->m_pNextSibling) {
        const CPackageTreeData* data = node->GetData();
        // An entry without a record ends what is shown of its chain.
        if (!data || !m_pScreen)
            return;
        auto record = std::make_unique<CPackageTreeData>();
        record->type = data->type;
        const CStaticLanguageManager& languages = m_pScreen->GetLanguageManager();
        std::string text;
        if (data->IsCategory()) {
            text = ExpandProjectVariables(languages.GetMessage(GetCategoryNameID(data->nCtrlID)));
            record->m_strDescription = languages.GetMessage(GetCategoryDescriptionID(data->nCtrlID));
            record->m_strDisplayName = text;
            // The shift by kPreviewCategoryIDBase exists in the preview's record only, and
            // SendItemMessage takes it off again to find the description. Message IDs are built
            // from the unshifted number.
            record->nCtrlID = data->nCtrlID + kPreviewCategoryIDBase;
            record->Install = data->Install;
            record->Enabled = data->Enabled;
            record->Expanded = data->Expanded;
        } else {
            record->CtrlID = data->CtrlID;
            // The package's name and description are read in this language, so without one the
            // rest of the chain is not shown.
            const CVRKLanguageFile* language = languages.GetSelectedLanguage();
            if (!language)
                return;
            // A package no longer in the project is left out, with everything below it.
            CScreenPackage* package = FindProjectPackage(data->CtrlID);
            if (!package)
                continue;
            package->SelectLanguage(language->m_language);
            // A package's flags come from the project's package rather than from the tree's
            // record, while a category's come from the tree.
            record->Install = package->GetInstall();
            record->Enabled = package->GetEnabled();
            record->m_strDescription = ExpandProjectVariables(package->GetPackageMessage("IDS_PACKAGE_DESCRIPTION"));
            record->m_strDisplayName = ExpandProjectVariables(package->GetPackageMessage("IDS_PACKAGE_NAME"));
            text = record->m_strDisplayName;
            // SendItemMessage reads size and description through this pointer, so the package has
            // to live as long as the item.
            record->m_pPackage = package;
            record->m_nSize = package->GetAddSpace();
        }
        // State and enabled flag are taken now because record is moved into m_items below and must
        // not be used after that.
        const int state = InitialState(*record);
        const bool enabled = record->Enabled != 0;
        const bool expand = data->IsCategory() && data->Expanded;
        const int item = m_items.InsertItem(parent, text, std::move(record));
        m_items.SetStateBits(item, state);
        if (node->m_pFirstChild)
            InsertNodes(item, node->m_pFirstChild);
        // A category shows its children's state when they all share one, else mixed.
        int common = -1;
        // Starts from mixed. An enabled category with one child at 2 and another at 1 has no
        // common state and stays at 3; a disabled one stays at 6.
        int shown = enabled ? 3 : 6;
        if (m_items.GetCommonCheckState(item, common)) {
            const int first = m_items.GetFirstChild(item);
            // When the children agree, the first stands for all; an item without children uses its
            // own state from InitialState. Whether the enabled or disabled form is shown depends
            // on the item itself, not on the child.
            const int image = m_items.GetCheckState(first != CPackageTreeItems::kNone ? first : item);
            shown = enabled ? CPackageTreeItems::ToEnabled(image) : CPackageTreeItems::ToDisabled(image);
        }
        m_items.SetStateBits(item, shown);
        m_items.GetRecord(item)->m_nStateImage = shown;
        if (expand)
            m_items.SetExpanded(item, true);
    }
}

void CVRKCtrlSelectPackageTree::DestroyPreviewWindow() {
    CPreviewWindow* window = m_pWindow;
    // Cleared before the window is destroyed, so HasWindow is already false for callbacks that
    // arrive meanwhile. The items are cleared only afterwards, since OnWindowDestroying builds the
    // screen's tree from them.
    m_pWindow = nullptr;
    DestroyControlWindow(window);
    m_items.Clear();
    m_font.reset();
}

void CVRKCtrlSelectPackageTree::SendItemMessage(int item, int messageID) {
    const CPackageTreeData* record = m_items.GetRecord(item);
    if (!m_pScreen || !record)
        return;
    CScreenCtrlMsg message(m_nID, messageID);
    message.AddNumber("Type", record->type);
    message.AddNumber("nCtrlID", record->nCtrlID);
    message.AddText("strCtrlID", record->CtrlID);
    message.AddNumber("State", m_items.GetCheckState(item));
    int64_t size = 0;
    std::string description;
    if (record->IsCategory()) {
        description = m_pScreen->GetLanguageManager().GetMessage(
            GetCategoryDescriptionID(record->nCtrlID - kPreviewCategoryIDBase));
    } else if (record->m_pPackage) {
        // The add space is widened before it is multiplied, as 2097152 times 1024 already exceeds
        // a signed 32-bit number. An add space of 5 and a size figure of 300 give 5420. Categories
        // report 0.
        size = int64_t(record->m_pPackage->GetAddSpace()) * 1024 + record->m_pPackage->GetSizeFigure();
        description = record->m_pPackage->GetPackageMessage("IDS_PACKAGE_DESCRIPTION");
    }
    message.m_details.emplace_back(CTRLMSG_DETAIL_NUMBER, "Size", std::to_string(size));
    message.AddText("Description", ExpandProjectVariables(description));
    message.AddBool("Expanded", record->IsCategory() && record->Expanded);
    const auto* packages = dynamic_cast<const CVRKScreenSelectPackages*>(m_pScreen);
    message.AddBool("TotalSizeVisible", packages && packages->GetTotalSize());
    SendMessageToScreen(message);
}

void CVRKCtrlSelectPackageTree::OnWindowTab(CPreviewWindow* window, bool previous) {
    if (m_pScreen)
        m_pScreen->FocusNextTabItem(previous, window);
}

void CVRKCtrlSelectPackageTree::OnWindowSelectionChanged(CPreviewWindow*) {
    if (HasWindow())
        SendItemMessage(m_pWindow->GetSelectedItem(), CTRLMSG_SELECTION_CHANGED);
}

bool CVRKCtrlSelectPackageTree::OnWindowItemCheckClicked(CPreviewWindow*, int item) {
    // The click is applied to m_items first, so the State sent to the screen is the new one. A
    // disabled box sends no message and returns false.
    if (m_items.ClickBox(item) == EBoxClick::Disabled)
        return false;
    SendItemMessage(item, CTRLMSG_TREE_CHECK_CHANGED);
    // Asked after the message has been sent, so that a window closed in response to it is not
    // touched.
    if (HasWindow())
        m_pWindow->RedrawItems();
    return true;
}

void CVRKCtrlSelectPackageTree::OnWindowItemExpanded(CPreviewWindow*, int item, bool expanded) {
    m_items.SetExpanded(item, expanded);
}

void CVRKCtrlSelectPackageTree::OnWindowDestroying(CPreviewWindow* window) {
    if (auto* tree = dynamic_cast<CCheckTreeWindow*>(window))
        tree->ResetContent();
    // In the editor the screen's tree is left as it was. Without a screen no tree is built, so
    // there is none to free.
    if (!m_nDesignMode && m_pScreen)
        GiveTreeToScreen(m_items.BuildTree());
    m_items.Clear();
}

// Tries each number in turn, so the list need not be sorted: 3, 0, 1 gives 2, and an empty list
// gives 0.
int FindFirstFreeID(const std::vector<int32_t>& list) {
    int number = 0;
    while (std::find(list.begin(), list.end(), number) != list.end())
        ++number;
    return number;
}

void RemoveIDFromList(std::vector<int32_t>& list, int number) {
    // The other numbers keep their order, and later duplicates stay: removing 2 from 2, 5, 2
    // leaves 5, 2.
    const auto found = std::find(list.begin(), list.end(), number);
    if (found != list.end())
        list.erase(found);
}
