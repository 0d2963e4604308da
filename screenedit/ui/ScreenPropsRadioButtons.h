// The type page of a Radio Buttons screen: its instruction texts, the radio buttons in use (at
// most 32) with their labels, their layout, the button selected at first and the session
// variable that receives the choice. The first-selected choices follow the list: a removed
// button's choice goes, and when it was the selection "NONE" takes its place.
#pragma once

#include "screenedit/RadioElement.h"
#include "screenedit/ui/ElementListPageOf.h"
#include "screens/VRKScreenRadioButtons.h"

class CVRKEdit;
class QComboBox;

class CScreenPropsRadioButtons : public CElementListPageOf<CRadioElement> {
    Q_OBJECT
public:
    static constexpr int kNoSelection = -99;

    explicit CScreenPropsRadioButtons(CVRKScreenRadioButtons* screen);

    QComboBox* DefaultSelectionBox() const { return m_default; }
    // The control ID of the button selected at first, or kNoSelection.
    int GetDefaultSelection() const { return m_nDefault; }

protected:
    CScreenIndexList& Indexes() const override { return m_pRadios->GetIndexes(); }
    int IndexOf(const CRadioElement& record) const override { return record.m_nID; }
    void Renumber(CRadioElement& record, int index) const override;
    std::unique_ptr<CRadioElement> RecordFromScreen(int index) const override;
    void RecordToScreen(const CRadioElement& record) override;
    std::unique_ptr<CRadioElement> RunAddDialog(int index) override;
    bool RunEditDialog(CRadioElement& record) override;
    void RemoveFromScreen(int index) override { m_pRadios->RemoveRadioButton(index); }
    void ExchangeScreenValues(bool save) override;
    void ExchangeOptions(CDataExchange& dx) override;
    void OnRowsRebuilt() override { RebuildChoices(); }
    void OnElementRemoved(int) override { RebuildChoices(); }
    void OnElementAdded(const CRadioElement&) override { RebuildChoices(); }

private:
    // "NONE" first, then one choice per row by its script name; the default stays selected
    // while its button is listed, else "NONE" becomes the default.
    void RebuildChoices();

    CVRKScreenRadioButtons* m_pRadios;
    QComboBox* m_default;
    CVRKEdit* m_variable;
    int m_nCols = 1;
    int m_nDistribute = 0;
    int m_nDefault = kNoSelection;
    std::string m_strVariable;
};
