// The Buttons screen: up to six push buttons one below the other, each with a describing text
// to its right, between the top and the bottom instructions. All six buttons and labels exist
// as controls for the screen's life (button 121 + k, label 211 + k); the index list names the
// ones in use, in display order.
#pragma once

#include "screens/VRKNumberedScreenBase.h"

#include <string>

template <class R> class CFieldTable;

// One button as the screen's property page and the clipboard describe it.
class CButtonTextInfo : public CObject {
    VRK_DECLARE_SERIAL(CButtonTextInfo)
public:
    void Serialize(CArchive& ar) override;
    // A ButtonText child with the fields.
    bool WriteXML(CXMLOutput out) const;
    // Reads the current child when it is a ButtonText element; true either way.
    bool ReadXML(CQNXMLDocument& doc);

    static const CFieldTable<CButtonTextInfo>& Fields();

    // Message IDs of the caption and of the label.
    std::string m_strButtonText;
    std::string m_strStaticText;
    int m_nEnabled = 1;
    int m_nVisible = 1;
    int m_nID = 0;
};

class CVRKCtrlButton;
class CVRKCtrlStaticText;

class CVRKScreenButtons : public CVRKNumberedScreenBase {
    VRK_DECLARE_SERIAL(CVRKScreenButtons)
public:
    static constexpr int kButtons = 6;
    static constexpr int kFirstButtonID = 121;
    static constexpr int kFirstLabelID = 211;

    CVRKScreenButtons();

    void CreateDefaults() override;

    static CVRKScreenBase* Create(bool whileInstalling);

    bool IsButtonIndexUsed(int number) const { return IsSlotUsed(number); }
    bool AddButtonIndex(int number) { return AddSlot(number); }
    void ClearButtonIndexes() { ClearSlots(); }
    // Takes the number out of use; its button gets its default caption, shown and enabled.
    void RemoveButton(int number) { RemoveSlot(number); }
    int GetButtonsHeight(CScreenCanvas* canvas) const;
    int GetMaxLabelHeight(CScreenCanvas* canvas);
    // Lifts the rectangle's bottom a pixel at a time until NEEDED more pixels fit in the
    // control area; whether they fit.
    bool ShrinkTopTextRect(CRect& rect, int needed) const;

    int GetButtonHeight() const { return m_nButtonHeight; }
    void SetButtonHeight(int height) { m_nButtonHeight = height; }
    int GetButtonWidth() const { return m_nButtonWidth; }
    void SetButtonWidth(int width) { m_nButtonWidth = width; }

private:
    void AddSlotControls(int slot) override;
    void ResetSlotControls(int slot) override;
    void RefreshSlot(int slot) override;
    void LayOutSlots(CScreenCanvas* canvas, CVRKCtrlStaticText& top, CVRKCtrlStaticText& bottom) override;
    void WriteOptionsXML(CXMLOutput out) override;
    void ReadOptionsXML(CQNXMLDocument& doc) override;
    void SerializeOptions(CArchive& ar) override;
    CVRKCtrlButton* ButtonOf(int slot) const;
    CVRKCtrlStaticText* LabelOf(int slot) const;
    static const CFieldTable<CVRKScreenButtons>& SizeFields();

    int m_nButtonHeight = 30;
    int m_nButtonWidth = 60;
};
