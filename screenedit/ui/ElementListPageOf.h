// The record side of an element-list page for one record class: the page's list of records
// bound to the list control, and the list operations that make, read and write records.
// A concrete page says how a record meets its screen and its dialog.
#pragma once

#include "common/ClipboardText.h"
#include "common/QNXMLDocument.h"
#include "model/VRKMessageDuplicator.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/ObjectList.h"
#include "screenedit/ui/ScreenElementListPage.h"
#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenBase.h"

#include <QApplication>
#include <QCursor>

#include <cstdint>
#include <memory>
#include <vector>

template <class R> class CElementListPageOf : public CScreenElementListPage {
public:
    ~CElementListPageOf() override {
        // The rows point at the records, which go first.
        m_list->DeleteAllItems();
        m_list->SetList<R>(nullptr);
    }

    const CObjectList<R>& Records() const { return m_records; }

protected:
    CElementListPageOf(const SElementListSpec& spec, CElementListCtrl* list, CVRKScreenBase* screen)
        : CScreenElementListPage(spec, list, screen) {
        list->SetList(&m_records);
    }

    virtual int IndexOf(const R& record) const = 0;
    // Gives the record the slot and the message IDs that go with it.
    virtual void Renumber(R& record, int index) const = 0;
    // A record of the element in the slot; null when one of its controls is missing.
    virtual std::unique_ptr<R> RecordFromScreen(int index) const = 0;
    // The record's values into its controls, when they all exist.
    virtual void RecordToScreen(const R& record) = 0;
    // The element dialog for a new element in the slot; the new record after OK, else null
    // (also when the slot's controls are missing).
    virtual std::unique_ptr<R> RunAddDialog(int index) = 0;
    // The element dialog on the record; true, with the record changed, after OK.
    virtual bool RunEditDialog(R& record) = 0;
    // After Add or Paste put the record into the list and the screen.
    virtual void OnElementAdded(const R&) {}

    R* RecordAtRow(int row) const { return dynamic_cast<R*>(m_list->GetItemData(row)); }

    int RecordCount() const override { return int(m_records.GetCount()); }
    int RecordIndex(int row) const override {
        const R* record = RecordAtRow(row);
        return record ? IndexOf(*record) : kNoIndex;
    }

    void FillList() override {
        const std::vector<int> selected = GetSelectedRows();
        m_list->DeleteAllItems();
        m_records.RemoveAll();
        for (int index : Indexes().GetUsed())
            if (std::unique_ptr<R> record = RecordFromScreen(index))
                m_records.AddTail(record.release());
        m_list->FillFromList();
        SelectRows(selected);
    }

    void StoreListIntoScreen() override {
        CScreenIndexList& indexes = Indexes();
        indexes.ClearEntries();
        indexes.SetCount(int(m_records.GetCount()));
        for (size_t i = 0; i < m_records.GetCount(); ++i) {
            indexes.SetEntry(int(i), IndexOf(*m_records[i]));
            RecordToScreen(*m_records[i]);
        }
    }

    void Add() override {
        const int index = GetFreeIndex();
        if (!m_pScreen || index == kNoIndex)
            return;
        std::unique_ptr<R> record = RunAddDialog(index);
        // The dialog has a picker of its own, which may have changed the language.
        SelectCurrentLanguage();
        if (!record)
            return;
        R* added = m_records.AddTail(record.release());
        m_list->InsertObject(added, m_list->GetItemCount());
        Indexes().Add(index);
        OnElementAdded(*added);
        SelectOnly(m_list->GetItemCount() - 1);
        UpdateButtons();
        m_list->SaveUndoState();
    }

    void Edit() override {
        if (!m_pScreen || m_list->GetSelectedCount() != 1)
            return;
        const int row = m_list->GetNextSelected();
        R* record = RecordAtRow(row);
        if (!record)
            return;
        const std::vector<uint8_t> snapshot = StoreScreen();
        if (RunEditDialog(*record)) {
            SelectCurrentLanguage();
            m_list->SaveUndoState();
            m_list->FillFromList();
            SelectOnly(row);
        } else {
            // The dialog stored texts on every language switch: the screen goes back.
            RestoreScreen(snapshot);
            SelectCurrentLanguage();
        }
        UpdateButtons();
    }

    void Copy() override {
        if (!m_pScreen || m_list->GetSelectedCount() == 0)
            return;
        CQNXMLDocument doc;
        doc.AddElement(m_spec.clipboardRoot);
        int written = 0;
        for (int row : GetSelectedRows())
            if (const R* record = RecordAtRow(row)) {
                record->WriteXML(doc);
                ++written;
            }
        if (written == 0)
            return;
        // The texts of every language travel with the elements.
        WriteXMLLanguages(doc, m_pScreen->GetLanguages());
        CopyTextToClipboard(doc.GetDoc());
    }

    void Paste() override {
        if (!m_pScreen)
            return;
        CQNXMLDocument doc;
        if (!doc.SetDocument(GetClipboardText()) || !doc.FindElement(m_spec.clipboardRoot))
            return;
        int insert = m_list->GetInsertIndex();
        m_list->DeselectAll();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        std::vector<int32_t> from, to;
        while (m_list->GetItemCount() < m_spec.slotCount && doc.FindChildElement(m_spec.recordElement)) {
            auto record = std::make_unique<R>();
            if (!record->ReadXML(doc))
                continue;
            const int old = IndexOf(*record);
            int index = old;
            if (!IsIndexFree(index)) {
                index = GetFreeIndex();
                if (index == kNoIndex)
                    break;
                Renumber(*record, index);
            }
            from.push_back(old);
            to.push_back(index);
            R* pasted = m_records.InsertAt(size_t(insert), record.release());
            m_list->InsertObject(pasted, insert);
            Indexes().Add(index);
            OnElementAdded(*pasted);
            m_list->SetItemState(insert, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ++insert;
        }
        CVRKMessageDuplicator().CopyScreenMessages(doc, m_pScreen, int32_t(from.size()), from, to,
                                                   m_spec.messageFormats);
        QApplication::restoreOverrideCursor();
        m_list->EnsureVisible(std::min(insert, m_list->GetItemCount() - 1));
        m_list->SaveUndoState();
        UpdateButtons();
    }

private:
    CObjectList<R> m_records;
};
