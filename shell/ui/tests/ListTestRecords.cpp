/*
 * Stores a small test record as archive bytes and as XML, and supplies the list controls that
 * show, delete, copy and paste such records. The base-list control keeps its records in a list of
 * its own and gives each row a plain pointer into it, so adding and deleting must change both
 * together. Copying writes a count and then the records, and pasting reads the same form back.
 */
#include "shell/ui/tests/ListTestRecords.h"

#include "model/base/XMLValues.h"

VRK_IMPLEMENT_SERIAL(CListTestRecord, 1)

void CListTestRecord::Serialize(CArchive& ar) {
    // The fields are written without names, so both branches must keep the same order.
    if (ar.IsStoring())
        ar << m_name << m_size << m_note;
    else
        ar >> m_name >> m_size >> m_note;
}

bool CListTestRecord::WriteXML(CXMLOutput out) const {
    out.Open("Record");
    WriteXMLString(out, "Name", m_name);
    WriteXMLInt(out, "Size", m_size);
    WriteXMLString(out, "Note", m_note);
    out.Close();
    return true;
}

bool CListTestRecord::ReadXML(CQNXMLDocument& doc) {
    if (!FindXMLElement(doc, "Record"))
        return false;
    doc.EnterElement();
    // Only the name decides the result. It is kept in a variable so that LeaveElement still runs
    // when the name is missing and the document is back at the parent's level.
    const bool named = ReadXMLString(doc, "Name", m_name);
    ReadXMLInt(doc, "Size", m_size);
    ReadXMLString(doc, "Note", m_note);
    doc.LeaveElement();
    return named;
}

std::vector<uint8_t> RecordBytes(CObject& record) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    record.Serialize(ar);
    return bytes;
}

std::vector<uint8_t> ListBytes(CObjectList<CListTestRecord>& list) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    list.Serialize(ar);
    return bytes;
}

std::string CRecordListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    auto* r = static_cast<CListTestRecord*>(record);
    if (caption == "Name")
        return r->m_name;
    if (caption == "Size")
        return std::to_string(r->m_size);
    if (caption == "Note")
        return r->m_note;
    return {};
}

CRecordListCtrlBase::CRecordListCtrlBase(std::string clipboardElement) {
    m_strClipboardElement = std::move(clipboardElement);
}

void CRecordListCtrlBase::InitColumns() {
    InsertColumn(0, "Name", 120);
    InsertColumn(1, "Note", 15);
}

void CRecordListCtrlBase::Refill() {
    DeleteAllItems();
    for (const auto& record : records)
        InsertObject(record.get());
}

std::string CRecordListCtrlBase::GetSubItemText(int column, CObject* record) const {
    auto* r = static_cast<CListTestRecord*>(record);
    return column == 0 ? r->m_name : r->m_note;
}

std::string CRecordListCtrlBase::GetItemSubItemText(int row, int column, CObject* record) const {
    return std::to_string(row) + ":" + GetSubItemText(column, record);
}

bool CRecordListCtrlBase::DeleteItem(int index) {
    // The pointer is fetched while the row still exists, because the index no longer leads to this
    // record once the base class has removed it. If that removal is refused, the record stays in
    // the list.
    auto* record = static_cast<CListTestRecord*>(GetItemData(index));
    if (!CManagerListCtrlBase::DeleteItem(index))
        return false;
    records.RemoveAt(size_t(records.Find(record)));
    return true;
}

bool CRecordListCtrlBase::AddNew() {
    Add(new CListTestRecord("new", 0));
    return true;
}

bool CRecordListCtrlBase::EditSelected() {
    ++edits;
    return editResult;
}

void CRecordListCtrlBase::Add(CListTestRecord* record) {
    records.AddTail(record);
    InsertObject(record);
}

bool CRecordListCtrlBase::WriteSelectionToXML(CQNXMLDocument& doc) {
    CXMLOutput out(doc);
    out.AddNumber("Count", GetSelectedCount());
    for (int row = GetNextSelected(); row >= 0; row = GetNextSelected(row))
        static_cast<CListTestRecord*>(GetItemData(row))->WriteXML(out);
    return true;
}

bool CRecordListCtrlBase::ReadFromXML(CQNXMLDocument& doc) {
    std::string countText;
    doc.ResetChildPosition();
    if (!doc.FindChildElement("Count"))
        return false;
    countText = doc.GetChildElementText();
    std::vector<std::unique_ptr<CListTestRecord>> read;
    // The search for records starts again at the first child, so they are found on either side of
    // the count.
    doc.ResetChildPosition();
    while (doc.FindChildElement("Record")) {
        auto record = std::make_unique<CListTestRecord>();
        if (!record->ReadXML(doc))
            return false;
        read.push_back(std::move(record));
    }
    // The count is compared as text: with two records "2" matches and "02" does not. A mismatch
    // returns before the control has changed, and the records read so far are freed.
    if (countText != std::to_string(read.size()))
        return false;
    for (auto& record : read)
        Add(record.release());
    return true;
}
