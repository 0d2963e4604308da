// A small record kind and the two list controls over it that the list tests drive: one shows a
// bound project list with undo, the other a list of its own with the clipboard commands.
#pragma once

#include "common/QNXMLDocument.h"
#include "common/XMLOutput.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"
#include "shell/ui/ManagerListCtrl.h"
#include "shell/ui/ManagerListCtrlBase.h"

#include <string>
#include <vector>

class CListTestRecord : public CObject {
    VRK_DECLARE_SERIAL(CListTestRecord)
public:
    CListTestRecord() = default;
    CListTestRecord(std::string name, int size, std::string note = std::string())
        : m_name(std::move(name)), m_size(size), m_note(std::move(note)) {}

    void Serialize(CArchive& ar) override;
    bool WriteXML(CXMLOutput out) const;
    // False when the current child is no "Record" or lacks its name.
    bool ReadXML(CQNXMLDocument& doc);

    std::string m_name;
    int32_t m_size = 0;
    std::string m_note;
};

// The archive bytes of one record, or of a whole list.
std::vector<uint8_t> RecordBytes(CObject& record);
std::vector<uint8_t> ListBytes(CObjectList<CListTestRecord>& list);

// Columns "Name", "Size" and "Note"; the caption picks the field.
class CRecordListCtrl : public CManagerListCtrl {
    Q_OBJECT
public:
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;

    // What the view would show in a cell.
    std::string Shown(int row, int column) const { return GetShownText(row, column); }

    int doubleClicks = 0;
    int selectionChanges = 0;

protected:
    void OnItemDoubleClick(int, CObject*) override { ++doubleClicks; }
    void OnSelectionChanged() override {
        ++selectionChanges;
        emit selectionChangedHere();
    }

signals:
    // A derived list may talk to its page through signals of its own.
    void selectionChangedHere();
};

// Owns its records. Its clipboard form is the list's element holding a "Count" of records and
// that many "Record" elements; a paste is taken whole or not at all.
class CRecordListCtrlBase : public CManagerListCtrlBase {
public:
    explicit CRecordListCtrlBase(std::string clipboardElement = "VRK_TEST_RECORDS");

    void InitColumns() override;
    void Refill() override;
    std::string GetSubItemText(int column, CObject* record) const override;
    std::string GetItemSubItemText(int row, int column, CObject* record) const override;
    bool DeleteItem(int index) override;
    bool AddNew() override;
    bool EditSelected() override;
    bool MoveUp() override { return ++movesUp, true; }
    bool MoveDown() override { return ++movesDown, true; }
    bool WriteSelectionToXML(CQNXMLDocument& doc) override;
    bool ReadFromXML(CQNXMLDocument& doc) override;

    void Add(CListTestRecord* record);

    CObjectList<CListTestRecord> records;
    int edits = 0;
    int movesUp = 0;
    int movesDown = 0;
    bool editResult = true;
};
