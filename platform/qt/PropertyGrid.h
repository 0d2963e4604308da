// A property grid: rows of caption and value under expandable categories, a description panel
// below them, and an in-place editor on the selected row. A row's value is text; what the user
// may do with it (type, pick from a drop-down list, press a browse button, step it with spin
// arrows) is given by its flags. Rows derive from CPropertyGridItem to show or edit their value
// in their own way; every change the user makes reaches the row through OnValueChanged.
#pragma once

#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class CPropertyGrid;
class QLabel;
class QLineEdit;
class QPainter;
class QRect;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// What the user may do with a row's value.
enum : unsigned {
    kItemHasEdit = 0x1,         // the value can be typed
    kItemHasExpandButton = 0x2, // a browse ("...") button
    kItemHasComboButton = 0x4,  // a drop-down list of the row's constraints
    kItemHasSpinButtons = 0x8,  // up and down arrows that step the value
};

class CPropertyGridItem {
public:
    explicit CPropertyGridItem(std::string caption, std::string value = {}, std::string* bound = nullptr);
    virtual ~CPropertyGridItem();
    CPropertyGridItem(const CPropertyGridItem&) = delete;
    CPropertyGridItem& operator=(const CPropertyGridItem&) = delete;

    const std::string& GetCaption() const { return m_caption; }
    const std::string& GetValue() const { return m_value; }
    // Sets the value (and the bound text) without telling the grid's owner.
    virtual void SetValue(const std::string& value);
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(const std::string& description);

    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned flags);
    // A read-only row shows its value but neither edits it nor offers its buttons.
    bool GetReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    // The entries of the drop-down list, in order.
    const std::vector<std::string>& GetConstraints() const { return m_constraints; }
    void AddConstraint(const std::string& entry);

    virtual bool IsCategory() const { return false; }
    // Adds a child row (owned) at the end and returns it.
    template <class Item>
    Item* AddChildItem(std::unique_ptr<Item> child) {
        Item* raw = child.get();
        AdoptChild(std::move(child));
        return raw;
    }
    const std::vector<std::unique_ptr<CPropertyGridItem>>& GetChilds() const { return m_children; }
    CPropertyGridItem* GetParentItem() const { return m_parent; }
    CPropertyGrid* GetGrid() const { return m_grid; }
    void Expand();
    bool IsExpanded() const;
    bool IsSelected() const;

    // A change the user made: sets the value through SetValue, then tells the grid's owner.
    void OnValueChanged(const std::string& value);

    // The browse button was pressed (the typed text has already reached the row).
    virtual void OnInplaceButtonDown() {}
    // A spin arrow was pressed: +1 up, -1 down.
    virtual void OnSpin(int) {}
    // The row became the selected one, or stopped being it.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Draws the value into the rectangle; false lets the grid draw the value text.
    virtual bool OnDrawItemValue(QPainter&, const QRect&) { return false; }
    // Pixels left free before the value text (a swatch drawn by OnDrawItemValue, say).
    virtual int GetValueIndent() const { return 0; }
    // The edit the row is typed into; null lets the grid make a plain one. A row that returns
    // its own keeps it: the grid borrows it while the row is edited and gives it back after.
    virtual QLineEdit* GetInplaceEdit() { return nullptr; }

private:
    friend class CPropertyGrid;
    void AdoptChild(std::unique_ptr<CPropertyGridItem> child);
    void Attach(CPropertyGrid* grid, QTreeWidgetItem* row);
    void Refresh();

    std::string m_caption;
    std::string m_value;
    std::string* m_bound = nullptr;
    std::string m_description;
    unsigned m_flags = kItemHasEdit;
    bool m_readOnly = false;
    std::vector<std::string> m_constraints;
    std::vector<std::unique_ptr<CPropertyGridItem>> m_children;
    CPropertyGridItem* m_parent = nullptr;
    CPropertyGrid* m_grid = nullptr;
    QTreeWidgetItem* m_row = nullptr;
};

// A heading row that groups the rows below it; it has no value of its own.
class CPropertyGridCategory : public CPropertyGridItem {
public:
    explicit CPropertyGridCategory(std::string caption);
    bool IsCategory() const override { return true; }
};

// A whole number, shown as its decimal text; typed text is read as a decimal integer.
class CPropertyGridItemNumber : public CPropertyGridItem {
public:
    CPropertyGridItemNumber(std::string caption, int number = 0, int* bound = nullptr);
    int GetNumber() const { return m_number; }
    virtual void SetNumber(int number);
    void SetValue(const std::string& value) override;

private:
    int m_number = 0;
    int* m_boundNumber = nullptr;
};

// A yes/no choice: "True" or "False" from the drop-down list.
class CPropertyGridItemBool : public CPropertyGridItem {
public:
    CPropertyGridItemBool(std::string caption, bool value = false, bool* bound = nullptr);
    bool GetBool() const { return m_bool; }
    void SetBool(bool value);
    void SetValue(const std::string& value) override;

private:
    bool m_bool = false;
    bool* m_boundBool = nullptr;
};

class CPropertyGrid : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyGrid(QWidget* parent = nullptr);
    ~CPropertyGrid() override;

    // Adds a category at the end and returns it.
    CPropertyGridCategory* AddCategory(const std::string& caption);
    // Removes every row.
    void ResetContent();
    const std::vector<std::unique_ptr<CPropertyGridItem>>& GetCategories() const { return m_categories; }
    // The first row with the caption (letter case counts), categories included, depth first.
    CPropertyGridItem* FindItem(const std::string& caption) const;

    CPropertyGridItem* GetSelectedItem() const { return m_selected; }
    void SelectItem(CPropertyGridItem* item);

    // The share of the width that the caption column takes (0.5 at first).
    void SetViewDivider(double fraction);
    double GetViewDivider() const { return m_divider; }
    // Divides the width between the two columns in the ratio of what the rows' captions and
    // values need, and asks for the width both need, so that no caption is cut (call once the
    // rows are in and expanded).
    void FitColumnsToContents();
    // The description panel below the rows: shown or hidden, and its height in pixels.
    void ShowHelp(bool shown);
    bool IsHelpShown() const;
    void SetHelpHeight(int pixels);

    // Hands the text being typed to the selected row now (as leaving the row would).
    void CommitInplaceEdit();
    // The editor on the selected row: its edit, browse button, drop-down button and spin arrows
    // (null when the row has none or nothing is selected).
    QLineEdit* GetInplaceEdit() const { return m_edit; }
    QToolButton* GetBrowseButton() const { return m_browse; }
    QToolButton* GetComboButton() const { return m_combo; }
    QToolButton* GetSpinButton(bool up) const { return up ? m_spinUp : m_spinDown; }
    // The drop-down list while it is open, else null.
    QListWidget* GetDropDownList() const;
    // The description panel's caption and text.
    QLabel* GetHelpCaption() const { return m_helpCaption; }
    QLabel* GetHelpText() const { return m_helpText; }
    QTreeWidget* GetView() const { return m_view; }

signals:
    // The selection moved to the row (null: none).
    void SelectionChanged(CPropertyGridItem* item);
    // The user changed the row's value.
    void ValueChanged(CPropertyGridItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CPropertyGridItem;
    class ValueDelegate;
    void AttachTree(CPropertyGridItem* item, QTreeWidgetItem* parentRow);
    CPropertyGridItem* ItemOfRow(QTreeWidgetItem* row) const;
    void OnCurrentRowChanged(QTreeWidgetItem* row);
    void OpenEditor();
    void CloseEditor();
    void RefreshEditor();
    void ShowDropDown();
    void CloseDropDown();
    void UpdateHelp();
    void LayoutColumns();
    void Forget(CPropertyGridItem* item);

    QTreeWidget* m_view;
    QWidget* m_helpPanel;
    QLabel* m_helpCaption;
    QLabel* m_helpText;
    std::vector<std::unique_ptr<CPropertyGridItem>> m_categories;
    CPropertyGridItem* m_selected = nullptr;
    double m_divider = 0.5;

    // The editor on the selected row.
    QWidget* m_editor = nullptr;
    QLineEdit* m_edit = nullptr;
    bool m_borrowedEdit = false;
    QToolButton* m_browse = nullptr;
    QToolButton* m_combo = nullptr;
    QToolButton* m_spinUp = nullptr;
    QToolButton* m_spinDown = nullptr;
    QPointer<QListWidget> m_dropDown;
    bool m_resetting = false;
};
