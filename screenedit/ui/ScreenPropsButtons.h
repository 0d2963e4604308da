// The type page of a Buttons screen: its instruction texts, the size all its buttons share,
// and the buttons in use (at most six) with their captions, descriptions and states.
#pragma once

#include "screenedit/ui/ElementListPageOf.h"
#include "screens/VRKScreenButtons.h"

class QSpinBox;

class CScreenPropsButtons : public CElementListPageOf<CButtonTextInfo> {
    Q_OBJECT
public:
    explicit CScreenPropsButtons(CVRKScreenButtons* screen);

    QSpinBox* HeightBox() const { return m_height; }
    QSpinBox* WidthBox() const { return m_width; }

protected:
    CScreenIndexList& Indexes() const override;
    int IndexOf(const CButtonTextInfo& record) const override { return record.m_nID; }
    void Renumber(CButtonTextInfo& record, int index) const override;
    std::unique_ptr<CButtonTextInfo> RecordFromScreen(int index) const override;
    void RecordToScreen(const CButtonTextInfo& record) override;
    std::unique_ptr<CButtonTextInfo> RunAddDialog(int index) override;
    bool RunEditDialog(CButtonTextInfo& record) override;
    void RemoveFromScreen(int index) override;
    void ExchangeScreenValues(bool save) override;
    void ExchangeOptions(CDataExchange& dx) override;

private:
    CVRKScreenButtons* m_pButtons;
    QSpinBox* m_height;
    QSpinBox* m_width;
    int m_nButtonHeight = 16;
    int m_nButtonWidth = 16;
};
