// The type page of a Combo Boxes screen: its instruction texts and the combo boxes in use (at
// most 4), each with its label, default text, items and the variable that receives the choice.
#pragma once

#include "screenedit/ComboElement.h"
#include "screenedit/ui/ElementListPageOf.h"
#include "screens/VRKScreenComboBoxes.h"

class CVRKCtrlComboBox;

class CScreenPropsComboBoxes : public CElementListPageOf<CComboElement> {
    Q_OBJECT
public:
    explicit CScreenPropsComboBoxes(CVRKScreenComboBoxes* screen);

protected:
    CScreenIndexList& Indexes() const override { return m_pCombos->GetIndexes(); }
    int IndexOf(const CComboElement& record) const override { return record.m_nID; }
    void Renumber(CComboElement& record, int index) const override;
    std::unique_ptr<CComboElement> RecordFromScreen(int index) const override;
    void RecordToScreen(const CComboElement& record) override;
    std::unique_ptr<CComboElement> RunAddDialog(int index) override;
    bool RunEditDialog(CComboElement& record) override;
    void RemoveFromScreen(int index) override { m_pCombos->RemoveComboBox(index); }

private:
    // The combo box of the slot when its label exists too; else null.
    CVRKCtrlComboBox* FindCombo(int index) const;

    CVRKScreenComboBoxes* m_pCombos;
};
