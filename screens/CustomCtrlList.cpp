/*
 * Keeps an ordered list of entries and carries their rectangles and package trees to and from the
 * controls that the screen holds. An entry and its control are tied by ID alone, so the control
 * must have its final ID before its entry is made. The reordering methods move entries and leave
 * the controls untouched; Layout then turns list order into tab order. Reset prepares the
 * constants document that Add and Remove pass to the screen.
 */
#include "screens/CustomCtrlList.h"

#include "common/DirectoryManager.h"
#include "screens/ScreenProject.h"
#include "screens/VRKCtrlRadioButton.h"
#include "screens/VRKScreenBase.h"

#include <cstdint>

namespace {

// File id of the control-IDs constants document in the program's Data folder.
constexpr int kControlIDsFile = 19;
// The range of radio button IDs that the placed radio buttons form one group in.
constexpr int kFirstRadioID = 604;
constexpr int kLastRadioID = 635;

} // namespace

void CCustomCtrlList::Reset() {
    Clear();
    m_nTabCounter = 0;
    // The old document is replaced first, so that none of its constants remain when no path is
    // found.
    m_constants = CQNXMLDocument();
    const std::string path = GetProgramFile(kControlIDsFile);
    if (!path.empty())
        m_constants.LoadFile(path);
}

// The result counts from the head in both directions; fromTail just decides which entry wins when
// an ID occurs twice. With five entries a tail search looks at index 4 first.
long CCustomCtrlList::IndexOf(int id, bool fromTail) const {
    const long count = long(m_entries.GetCount());
    for (long k = 0; k < count; ++k) {
        const long i = fromTail ? count - 1 - k : k;
        if (m_entries[size_t(i)]->GetID() == id)
            return i;
    }
    return -1;
}

CCustomCtrlInfo* CCustomCtrlList::Find(int id) const {
    const long i = IndexOf(id);
    return i < 0 ? nullptr : m_entries[size_t(i)];
}

void CCustomCtrlList::Add(CVRKScreenBase& screen, CVRKCtrlBase* control) {
    if (!control)
        return;
    if (control->GetID() == 0) {
        // The screen is asked, not this list, so IDs of controls without an entry are skipped too.
        // If the type starts at 604 and 604 and 605 are taken, the control gets 606.
        int id = control->GetFirstID();
        while (screen.FindControl(id))
            ++id;
        control->SetID(id);
    }
    control->InitMessages(&screen);
    const CRect& r = control->GetRect();
    // The entry takes the rectangle as it is now; later changes to the control reach it through
    // UpdateRect.
    m_entries.AddTail(new CCustomCtrlInfo(control->GetID(), r.left, r.top, r.right, r.bottom));
    screen.AddControl(control);
    screen.AddControlConstant(control, m_constants);
}

void CCustomCtrlList::Remove(CVRKScreenBase& screen, CVRKCtrlBase* control) {
    if (!control)
        return;
    control->RemoveMessages(&screen);
    const long i = IndexOf(control->GetID());
    if (i >= 0)
        m_entries.RemoveAt(size_t(i));
    screen.RemoveControlConstant(control, m_constants);
}

void CCustomCtrlList::UpdateRect(const CVRKCtrlBase* control) {
    if (!control)
        return;
    if (CCustomCtrlInfo* entry = Find(control->GetID()))
        entry->SetRect(control->GetRect());
}

CQNTreeNode* CCustomCtrlList::GetPackageTree(int id) const {
    const CCustomCtrlInfo* entry = Find(id);
    return entry ? entry->GetPackageTree() : nullptr;
}

void CCustomCtrlList::SetPackageTree(int id, CQNTreeNode* root) {
    if (CCustomCtrlInfo* entry = Find(id))
        entry->SetPackageTree(root);
}

void CCustomCtrlList::ClearPackageTree(int id) {
    if (CCustomCtrlInfo* entry = Find(id))
        entry->ClearPackageTree();
}

// The target index applies to the list after the entry is taken out. Moving 1 to 2 in A B C D
// leaves A C D, then gives A C B D.
void CCustomCtrlList::Move(long from, long to) {
    CCustomCtrlInfo* entry = m_entries.Detach(size_t(from));
    m_entries.InsertAt(size_t(to), entry);
}

void CCustomCtrlList::BringForward(int id) {
    const long i = IndexOf(id);
    if (i >= 0 && i + 1 < long(m_entries.GetCount()))
        Move(i, i + 1);
}

void CCustomCtrlList::BringToFront(int id) {
    const long i = IndexOf(id);
    // With the entry detached, the old count less one is the end of the list.
    if (i >= 0)
        Move(i, long(m_entries.GetCount()) - 1);
}

void CCustomCtrlList::SendToBack(int id) {
    const long i = IndexOf(id);
    if (i >= 0)
        Move(i, 0);
}

void CCustomCtrlList::SendBackward(int id) {
    const long i = IndexOf(id, true);
    if (i > 0)
        Move(i, i - 1);
}

void CCustomCtrlList::Layout(CVRKScreenBase& screen, CPoint offset) {
    m_nTabCounter = 1;
    for (const auto& entry : m_entries) {
        CVRKCtrlBase* control = screen.FindControl(entry->GetID());
        // An entry without a control uses up no tab order: if the second of three is missing, the
        // others get 1 and 2.
        if (!control)
            continue;
        control->SetTabOrder(m_nTabCounter);
        control->LoadText(screen.GetLanguageManager());
        // The offset goes to the control alone; the entry keeps its rectangle, so repeated layouts
        // do not add up.
        control->SetRect(entry->GetRect(), offset);
        std::string id, defaultText;
        if (control->GetMessageIDAndDefault(id, defaultText)) {
            std::string text = ExpandProjectVariables(screen.GetLanguageManager().GetMessage(id));
            // A lookup that gives back the ID itself counts as a missing message.
            if (text == id) {
                screen.AddMessageToAllLanguages(id, defaultText);
                text = defaultText;
            }
            control->SetText(text);
        }
        if (control->GetType() == CTRL_TYPE_RADIOBUTTON)
            static_cast<CVRKCtrlRadioButton*>(control)->SetRange(kFirstRadioID, kLastRadioID);
        ++m_nTabCounter;
    }
}

void CCustomCtrlList::PutDefaultMessages(const CVRKScreenBase& screen, CObjectList<CVRKMessageID>& messages) const {
    for (const auto& entry : m_entries) {
        const CVRKCtrlBase* control = screen.FindControl(entry->GetID());
        std::string id, defaultText;
        if (control && control->GetMessageIDAndDefault(id, defaultText))
            CVRKScreenBase::SetMessageInList(messages, id, defaultText);
    }
}

void CCustomCtrlList::AddMissingMessages(CVRKScreenBase& screen) const {
    for (const auto& entry : m_entries) {
        const CVRKCtrlBase* control = screen.FindControl(entry->GetID());
        std::string id, defaultText;
        if (control && control->GetMessageIDAndDefault(id, defaultText))
            screen.AddMessageToAllLanguages(id, defaultText);
    }
}

bool CCustomCtrlList::ReadXML(CQNXMLDocument& doc, std::string* problem) {
    Clear();
    doc.ResetChildPosition();
    if (!doc.FindChildElement("CustomCtrlList"))
        return true;
    doc.EnterElement();
    bool ok = true;
    while (ok && doc.FindChildElement("CustomCtrlInfo")) {
        // The entry stays with the unique_ptr until it has been read, so a failed one is freed and
        // the entries before it remain. A package tree that is too deep does not end the loop,
        // because the entry still returns true and reports through problem.
        auto entry = std::make_unique<CCustomCtrlInfo>();
        ok = entry->ReadXML(doc, problem);
        if (ok)
            m_entries.AddTail(entry.release());
    }
    // LeaveElement comes first in the condition so that the document returns to the outer element
    // even after a failed entry.
    return doc.LeaveElement() && ok;
}

bool CCustomCtrlList::WriteXML(CXMLOutput out) const {
    if (!out.Open("CustomCtrlList"))
        return false;
    bool ok = true;
    for (const auto& entry : m_entries)
        if (!(ok = entry->WriteXML(out)))
            break;
    // The element is closed after a failed entry as well, which keeps the output balanced.
    out.Close();
    return ok;
}

void CCustomCtrlList::Serialize(CArchive& ar) {
    int32_t version = 1;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version;
    m_entries.Serialize(ar);
}
