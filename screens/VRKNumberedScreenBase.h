// The engine of the screens whose elements are numbered slots (Buttons, Check Boxes, Combo
// Boxes, Edit Fields, Radio Buttons). Every slot's controls exist for the screen's life,
// between the top (203) and the bottom (204) instruction texts; an index list names the slots
// in use, in display order, and only those are laid out and keep their messages when the
// screen is written. The engine makes the controls, keeps the slots' messages, stores the list
// in both forms, takes slots out of use and runs the steps every layout shares; a screen type
// says what a slot holds, stores its own options and places its slots.
#pragma once

#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenNavigateBtnsBase.h"

#include <string>
#include <vector>

class CVRKCtrlStaticText;

class CVRKNumberedScreenBase : public CVRKScreenNavigateBtnsBase {
public:
    static constexpr int kTopTextID = 203;
    static constexpr int kBottomTextID = 204;

    // One message of every slot: the formats of its ID and of its default text, filled with
    // the slot + 1.
    struct CSlotMessage {
        const char* format;
        const char* defaultText;
        // The default when the message is added back to a table that lacks it.
        const char* restoredText;
    };

    // What a screen type says about its slots.
    struct CSlotSpec {
        int type;
        int capacity;
        // The XML form of the index list: the count's element and the entries' name format.
        const char* countElement;
        const char* entryFormat;
        const char* topDefault;
        const char* bottomDefault;
        // The top text keeps tab order 0 to itself, so that the slots start at 1; otherwise
        // the first slot shares it.
        bool topTextOwnsTab;
        // A layout gives the listed slots their texts and tab orders before it looks for the
        // bottom text, so that they get them even when the bottom text is missing.
        bool slotsBeforeBottomText;
        std::vector<CSlotMessage> messages;
    };

    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;
    void RemoveUnusedMessages() override;
    void AddMissingTypeMessages() override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;

    CScreenIndexList& GetIndexes() { return m_indexes; }
    // The ID of the slot's message at place WHICH of the type's message list.
    std::string GetSlotMessageID(int slot, size_t which) const;

protected:
    explicit CVRKNumberedScreenBase(const CSlotSpec& spec) : m_spec(spec), m_indexes(spec.capacity) {}

    bool IsSlotUsed(int slot) const { return m_indexes.IsUsed(slot); }
    bool AddSlot(int slot) { return m_indexes.Add(slot); }
    void ClearSlots() { m_indexes.ClearEntries(); }
    // Resets a listed slot's controls and takes the slot out of use, closing the gap; a slot
    // that is not listed changes nothing, and a listed number beyond the capacity (read from
    // a file) has no controls and is only taken out of the list.
    void RemoveSlot(int slot);

    // Appends the slot's controls, hidden, each taking the next tab order.
    virtual void AddSlotControls(int slot) = 0;
    // Gives the controls of a slot taken out of use their first settings.
    virtual void ResetSlotControls(int slot) = 0;
    // At every layout, for each listed slot in order: texts and the next tab orders.
    virtual void RefreshSlot(int slot) = 0;
    // Places the listed slots and both instruction texts, whose texts are set.
    virtual void LayOutSlots(CScreenCanvas* canvas, CVRKCtrlStaticText& top, CVRKCtrlStaticText& bottom) = 0;
    // The type's own fields after the index list, in the XML and in the archive form.
    virtual void WriteOptionsXML(CXMLOutput) {}
    virtual void ReadOptionsXML(CQNXMLDocument&) {}
    virtual void SerializeOptions(CArchive&) {}

    // The control FIRSTID + SLOT as a T; none for a slot outside the capacity.
    template <class T> T* SlotControl(int firstID, int slot) const {
        return slot >= 0 && slot < m_spec.capacity ? dynamic_cast<T*>(FindControl(firstID + slot)) : nullptr;
    }
    int NextTabOrder() { return m_nTabCounter++; }
    // A new control of the slot: ID FIRSTID + SLOT, the text of the slot's message WHICH,
    // hidden and disabled, taking the next tab order; the caller adds it once it is set up.
    template <class T> T* NewSlotControl(int firstID, int slot, size_t which) {
        auto* control = new T;
        control->SetID(firstID + slot);
        control->SetText(GetSlotText(slot, which));
        control->SetVisible(0);
        control->SetEnabled(0);
        control->SetTabOrder(NextTabOrder());
        return control;
    }
    // A control of a slot taken out of use: the text of the slot's message WHICH, shown and
    // enabled; nothing for none.
    void ShowSlotControl(CVRKCtrlBase* control, int slot, size_t which) const;
    // The slot's message text, variables expanded.
    std::string GetSlotText(int slot, size_t which) const { return GetExpandedMessage(GetSlotMessageID(slot, which)); }

    // The height an instruction text needs across the control area, prefixes shown as typed.
    int MeasureInstructions(CScreenCanvas* canvas, CVRKCtrlStaticText& text);
    // Lifts the top text's bottom to GAP above the slots' ROWSHEIGHT at the foot of the
    // control area when it reaches within MARGIN of them, never above its top; whether it did.
    bool FitTopText(CRect& topRect, int rowsHeight, int margin, int gap) const;
    // Stands the bottom text at the foot of the control area. With no slot placed it stays
    // below the top text; when a placed slot does not fit it hides; otherwise it goes 5 below
    // LOWEST when its top lies above LOWEST + CLEARANCE.
    void PlaceBottomText(CVRKCtrlStaticText& bottom, int height, const CRect& topRect, bool anyPlaced, bool allFit,
                         int lowest, int clearance) const;
    // When no slot shows: the top text takes the height it needs and LABEL stands under it.
    void ShowTopTextAlone(CVRKCtrlStaticText& top, CRect topRect, int topHeight, CVRKCtrlBase* label) const;

    const CSlotSpec& m_spec;
    CScreenIndexList m_indexes;

private:
    void AddInstructions(int id, const char* messageID, int tabOrder);

    int m_nTabCounter = 0;
};
