// The type page of a screen with numbered elements (buttons, check boxes, combo boxes, edit
// fields, radio buttons): the screen's two instruction texts, and the list of the elements in
// use in their screen order. Elements are added, edited in their own dialog, removed,
// reordered, cut, copied and pasted (also between screens, with their texts in every
// language), with undo and redo. The page edits the screen itself; the sheet's snapshot takes
// everything back on Cancel.
//
// Each element takes one of the screen's slots, numbered from 0; its slot decides its control
// IDs and message IDs. The list is the page's working copy: the screen's slot list follows it
// at every save.
#pragma once

#include "platform/qt/PropertySheet.h"
#include "screenedit/ui/ElementListCtrl.h"

#include <string>
#include <vector>

class CLanguageSelectorComboBox;
class CScreenIndexList;
class CVRKEdit;
class CVRKScreenBase;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The commands of the element lists, by their ids.
enum : int {
    ID_ELEMENTS_UNDO = 32906,
    ID_ELEMENTS_REDO = 32907,
    ID_ELEMENTS_CUT = 33055,
    ID_ELEMENTS_COPY = 33056,
    ID_ELEMENTS_PASTE = 33057,
    ID_ELEMENTS_SELECT_ALL = 33058,
    ID_ELEMENTS_DESELECT_ALL = 33059,
    ID_ELEMENTS_ADD = 33060,
    ID_ELEMENTS_REMOVE = 33061,
    ID_ELEMENTS_MOVE_UP = 33062,
    ID_ELEMENTS_MOVE_DOWN = 33063,
    ID_ELEMENTS_PROPERTIES = 33064,
};

// What sets one kind of element list apart.
struct SElementListSpec {
    const char* title;
    int slotCount;
    // The clipboard document's root and the element of one record.
    const char* clipboardRoot;
    const char* recordElement;
    // The message IDs of one element ("%02d" and the like take the number + 1), copied with it.
    std::vector<std::string> messageFormats;
    const char* helpTopic;
    const char* widthsSection;
    std::vector<std::string> columns;
    std::vector<int> columnWidths;
    // Tool tips of Add, Remove, Edit, Up and Down.
    const char* tips[5];
};

class CScreenElementListPage : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kNoIndex = -99;

    CVRKScreenBase* GetScreen() const { return m_pScreen; }
    CElementListCtrl* List() const { return m_list; }
    CLanguageSelectorComboBox* LanguagePicker() const { return m_language; }
    CVRKEdit* TopInstructions() const { return m_top; }
    CVRKEdit* BottomInstructions() const { return m_bottom; }
    QPushButton* Button(int command) const;
    // The layout options of a page that has them; null otherwise.
    QLineEdit* ColumnsEdit() const { return m_columns; }
    QRadioButton* DistributeButton(int choice) const { return m_distribute[choice]; }

    // The smallest slot the screen does not use; kNoIndex when all are used.
    int GetFreeIndex() const;
    // Whether the slot exists and the screen does not use it.
    bool IsIndexFree(int index) const;

    bool IsCommandEnabled(int command) const;
    void OnCommand(int command);
    // The selected rows, in row order; selecting replaces the selection.
    std::vector<int> GetSelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    // Recomputes which buttons can be used.
    void UpdateButtons();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void ShowHelp() override;

protected:
    CScreenElementListPage(const SElementListSpec& spec, CElementListCtrl* list, CVRKScreenBase* screen);

    // Where the page's own settings go; the group shows only when something is added to it.
    QFormLayout* Options();
    // The number of columns (1 to 4) and the direction (0 vertical, 1 horizontal) of a screen
    // that lays its elements out in columns, exchanged with these members.
    void AddColumnOptions(int& columns, int& distribute);
    // The screen's list of the slots in use.
    virtual CScreenIndexList& Indexes() const = 0;

    // The typed record list (see CElementListPageOf).
    virtual int RecordCount() const = 0;
    virtual int RecordIndex(int row) const = 0;
    // Screen to list: a record per slot in use whose controls exist, then the rows.
    virtual void FillList() = 0;
    // List to screen: the slots in use in list order, each record into its controls.
    virtual void StoreListIntoScreen() = 0;
    virtual void Add() = 0;
    virtual void Edit() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    // The screen's side of a removed element: its slot freed, its controls back to defaults.
    virtual void RemoveFromScreen(int index) = 0;

    // The page's own values between screen and members (before and after the controls).
    virtual void ExchangeScreenValues(bool) {}
    // The page's own controls.
    virtual void ExchangeOptions(CDataExchange&) {}
    // After Undo or Redo rebuilt the rows, before the page is stored into the screen.
    virtual void OnRowsRebuilt() {}
    // After Remove took the element with this slot away.
    virtual void OnElementRemoved(int) {}

    // The document's current editing language, in the picker and in the screen's tables.
    void SelectCurrentLanguage();
    // The screen's archive form, for an element dialog whose Cancel must undo its texts.
    std::vector<uint8_t> StoreScreen() const;
    void RestoreScreen(std::vector<uint8_t> snapshot);
    // The row is the only one selected, focused and in view; the list gets the focus.
    void SelectOnly(int row);

    void DoDataExchange(CDataExchange& dx) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const SElementListSpec& m_spec;
    CVRKScreenBase* m_pScreen;
    CElementListCtrl* m_list;

private:
    void ExchangeScreen(bool save);
    void ExchangeInstructionTexts(bool save);
    void Remove();
    void Move(bool up);
    void Undo(bool redo);
    void ShowContextMenu(const QPoint& where);

    CVRKEdit* m_top;
    CVRKEdit* m_bottom;
    QGroupBox* m_options;
    QFormLayout* m_optionsLayout;
    CLanguageSelectorComboBox* m_language;
    QPushButton* m_buttons[5];
    std::string m_strTop;
    std::string m_strBottom;
    QLineEdit* m_columns = nullptr;
    QRadioButton* m_distribute[2] = {};
    int* m_pColumns = nullptr;
    int* m_pDistribute = nullptr;
};
