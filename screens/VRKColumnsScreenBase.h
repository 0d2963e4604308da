// The numbered screens whose slots are single check boxes or radio buttons laid out in one to
// four columns (Check Boxes, Radio Buttons): Cols and Distribute, the height of the rows and
// the column layout, filled row by row (Distribute 1) or column by column.
#pragma once

#include "screens/VRKNumberedScreenBase.h"

class CVRKCtrlCheckable;
template <class R> class CFieldTable;

class CVRKColumnsScreenBase : public CVRKNumberedScreenBase {
public:
    // The height the rows of listed slots need; 0 without a live canvas, slots or columns.
    int GetRowsHeight(CScreenCanvas* canvas);

    int GetCols() const { return m_nCols; }
    void SetCols(int cols) { m_nCols = cols; }
    int GetDistribute() const { return m_nDistribute; }
    void SetDistribute(int distribute) { m_nDistribute = distribute; }

protected:
    // Where the two types lay out differently.
    struct CColumnRules {
        // The top text is lifted above the rows when it reaches within this of them.
        int topMargin;
        // The bottom text moves below the lowest slot when its top lies above that slot's
        // bottom and this.
        int bottomClearance;
    };

    CVRKColumnsScreenBase(const CSlotSpec& spec, CColumnRules rules) : CVRKNumberedScreenBase(spec), m_rules(rules) {}

    // The slot's control.
    virtual CVRKCtrlCheckable* GetSlotOption(int slot) const = 0;

    void LayOutSlots(CScreenCanvas* canvas, CVRKCtrlStaticText& top, CVRKCtrlStaticText& bottom) override;
    void WriteOptionsXML(CXMLOutput out) override;
    void ReadOptionsXML(CQNXMLDocument& doc) override;
    void SerializeOptions(CArchive& ar) override;

    int m_nCols = 4;
    int m_nDistribute = 1;

private:
    static const CFieldTable<CVRKColumnsScreenBase>& ColumnFields();

    CColumnRules m_rules;
};
