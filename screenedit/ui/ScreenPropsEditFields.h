// The type page of an Edit Fields screen: its instruction texts and the edit fields in use (at
// most 32), each a label, a box and an optional button beside it.
#pragma once

#include "screenedit/EditElement.h"
#include "screenedit/ui/ElementListPageOf.h"
#include "screens/VRKScreenEditFields.h"

class CVRKCtrlEditField;

class CScreenPropsEditFields : public CElementListPageOf<CEditElement> {
    Q_OBJECT
public:
    explicit CScreenPropsEditFields(CVRKScreenEditFields* screen);

protected:
    CScreenIndexList& Indexes() const override { return m_pFields->GetIndexes(); }
    int IndexOf(const CEditElement& record) const override { return record.m_nID; }
    void Renumber(CEditElement& record, int index) const override;
    std::unique_ptr<CEditElement> RecordFromScreen(int index) const override;
    void RecordToScreen(const CEditElement& record) override;
    std::unique_ptr<CEditElement> RunAddDialog(int index) override;
    bool RunEditDialog(CEditElement& record) override;
    void RemoveFromScreen(int index) override { m_pFields->RemoveEditField(index); }

private:
    // The field's box when its label and button exist too; else null.
    CVRKCtrlEditField* FindField(int index) const;

    CVRKScreenEditFields* m_pFields;
};
