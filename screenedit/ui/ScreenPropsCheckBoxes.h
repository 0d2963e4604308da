// The type page of a Check Boxes screen: its instruction texts, the check boxes in use (at
// most 32) with their labels, variables and states, and how they are laid out.
#pragma once

#include "screenedit/ui/ElementListPageOf.h"
#include "screens/VRKScreenCheckBoxes.h"

class CScreenPropsCheckBoxes : public CElementListPageOf<CCheckBoxInfo> {
    Q_OBJECT
public:
    explicit CScreenPropsCheckBoxes(CVRKScreenCheckBoxes* screen);

protected:
    CScreenIndexList& Indexes() const override { return m_pBoxes->GetIndexes(); }
    int IndexOf(const CCheckBoxInfo& record) const override { return record.m_nID; }
    void Renumber(CCheckBoxInfo& record, int index) const override;
    std::unique_ptr<CCheckBoxInfo> RecordFromScreen(int index) const override;
    void RecordToScreen(const CCheckBoxInfo& record) override;
    std::unique_ptr<CCheckBoxInfo> RunAddDialog(int index) override;
    bool RunEditDialog(CCheckBoxInfo& record) override;
    void RemoveFromScreen(int index) override { m_pBoxes->RemoveCheckBox(index); }
    void ExchangeScreenValues(bool save) override;

private:
    CVRKScreenCheckBoxes* m_pBoxes;
    int m_nCols = 1;
    int m_nDistribute = 0;
};
